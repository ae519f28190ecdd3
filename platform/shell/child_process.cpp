// A child is started with posix_spawn and watched through a process descriptor (pidfd), which
// becomes readable when the child ends: the UI thread's event loop hears of it like of any other
// descriptor, and no thread ever blocks in waitpid. Where the kernel has no process descriptors the
// watch looks at the child now and then instead.
#include "child_process.h"

#include "trap.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace quillet::shell {

namespace {

using namespace std::chrono_literals;

// Through the system call itself: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
int pidfdOpen(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// The spawn's settings, released however the start ends.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int error = 0;

    SpawnSettings()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The child reads nothing of ours and keeps none of our descriptors: a viewer that stays
        // open after the program has ended must not hold the serial port or log.txt.
        step(posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0));
        step(posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1));
        // A signal that this thread blocks or that the process ignores is not passed on, and a
        // session of its own keeps the child out of the terminal's hang-up and job control.
        sigset_t none;
        sigemptyset(&none);
        step(posix_spawnattr_setsigmask(&attributes, &none));
        sigset_t all;
        sigfillset(&all);
        step(posix_spawnattr_setsigdefault(&attributes, &all));
        step(
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID));
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings &) = delete;
    SpawnSettings &operator=(const SpawnSettings &) = delete;

    void step(int result)
    {
        if (error == 0)
            error = result;
    }
};

// One child, from its start until it is seen to end.
class Watch : public QObject {
public:
    // `name` names the child in the event guard's reports.
    Watch(QObject *parent, const QString &name, pid_t pid, ChildProcesses::Ended ended)
        : QObject(parent), m_pid(pid), m_ended(std::move(ended))
    {
        setObjectName(name);
        m_pidfd = pidfdOpen(pid);
        if (m_pidfd >= 0) {
            m_notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &Watch::look);
        } else {
            m_poll = new QTimer(this);
            m_poll->setInterval(250ms);
            connect(m_poll, &QTimer::timeout, this, &Watch::look);
            m_poll->start();
        }
    }
    ~Watch() override
    {
        delete m_notifier; // before its descriptor goes
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

private:
    void look()
    {
        int status = 0;
        const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
        if (reaped == 0 || (reaped < 0 && errno == EINTR))
            return; // still running
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_poll)
            m_poll->stop();
        deleteLater();
        // Anything but our own child's status (someone else reaped it) tells nothing of its end.
        if (reaped != m_pid)
            return;
        ChildEnd end;
        end.signalled = WIFSIGNALED(status);
        end.code = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
        const ChildProcesses::Ended ended = std::move(m_ended);
        if (ended)
            dispatchEvent([&] { ended(end); }, this, "Ended");
    }

    pid_t m_pid;
    int m_pidfd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_poll = nullptr;
    ChildProcesses::Ended m_ended;
};

} // namespace

int ChildProcesses::start(const QString &program, const QStringList &arguments, Ended ended)
{
    std::vector<QByteArray> text{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        text.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &item : text)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    SpawnSettings settings;
    if (settings.error != 0)
        return settings.error;
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(), environ);
    if (error != 0)
        return error;
    new Watch(&m_watches, QFileInfo(program).fileName(), pid, std::move(ended));
    return 0;
}

} // namespace quillet::shell
