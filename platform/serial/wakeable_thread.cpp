// The watcher thread and its wake-up signal.
#include "wakeable_thread.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>

namespace quillet::serial {

namespace {

void ignoreWakeUp(int) {}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_handler = ignoreWakeUp;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the blocked call must return EINTR
        sigaction(WakeableThread::wakeSignal(), &action, nullptr);
    });
}

} // namespace

int WakeableThread::wakeSignal()
{
    return SIGRTMIN + 3;
}

void WakeableThread::start(std::function<void()> body)
{
    stopAndJoin();
    installHandler();
    m_done = false;
    m_thread = std::thread([this, body = std::move(body)] {
        // The thread inherits its creator's signal mask; the wake-up must reach it.
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
        body();
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_exited.notify_all();
    });
}

void WakeableThread::stopAndJoin()
{
    if (!m_thread.joinable())
        return;
    {
        // A signal that arrives just before the thread enters its blocking call is lost, so it
        // is sent again until the thread is seen to have returned.
        std::unique_lock lock(m_mutex);
        while (!m_done) {
            pthread_kill(m_thread.native_handle(), wakeSignal());
            m_exited.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
    m_thread.join();
}

} // namespace quillet::serial
