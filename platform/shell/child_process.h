// Starting a program without a shell and hearing, on the UI thread, how it ended, without ever
// waiting for it. A child that outlives its watcher is neither killed nor waited for: it runs on in
// a session of its own, and the system reaps it once this process has ended. (QProcess cannot do
// this: its destructor kills a child that still runs, and a detached QProcess tells nothing of its
// end.)
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quillet::shell {

// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
    bool signalled = false;
    int code = 0; // the exit status, or the signal's number
};

class ChildProcesses {
public:
    using Ended = std::function<void(const ChildEnd &end)>;

    ChildProcesses() = default;
    // Stops watching: children that still run go on, and their ends are not reported.
    ~ChildProcesses() = default;
    ChildProcesses(const ChildProcesses &) = delete;
    ChildProcesses &operator=(const ChildProcesses &) = delete;

    // Starts `program` (looked up on PATH when it holds no slash) with `arguments`: no shell, standard
    // input from /dev/null, standard output and error shared with this process and no other
    // descriptor of ours, default signal handling, in a session of its own. `ended` is handed the
    // child's end through the event guard, on this thread, once it has ended. Returns 0, or the
    // errno of a start that failed (nothing then runs and `ended` is never called).
    int start(const QString &program, const QStringList &arguments, Ended ended);

private:
    QObject m_watches; // the parent of one watch per child not yet seen to end
};

} // namespace quillet::shell
