// A watcher thread that can be stopped while it blocks in a system call. Closing the descriptor
// does not wake a thread blocked in TIOCMIWAIT (and the port is not released while it waits); a
// signal does. So the thread runs with a no-op handler for one real-time signal, installed without
// SA_RESTART, and stopping sends that signal until the thread has returned, then joins it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quillet::serial {

class WakeableThread {
public:
    WakeableThread() = default;
    ~WakeableThread() { stopAndJoin(); }
    WakeableThread(const WakeableThread &) = delete;
    WakeableThread &operator=(const WakeableThread &) = delete;

    // Runs body on a new thread. Throws std::system_error when no thread can be made.
    void start(std::function<void()> body);

    // The caller has told the body to stop (a flag it reads after every interrupted call). Sends
    // the wake-up signal every few milliseconds until the body returns, then joins. Does nothing
    // when no thread runs.
    void stopAndJoin();

    // The signal that interrupts a blocked call of the thread.
    static int wakeSignal();

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_exited;
    bool m_done = false;
};

} // namespace quillet::serial
