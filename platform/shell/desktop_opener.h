// The desktop's opener, xdg-open: it hands a file or an address to the program that the desktop
// associates with it.
#pragma once

#include "child_process.h"
#include "opener.h"

namespace quillet::shell {

// Opens an absolute file path, or an http:// or https:// address, through xdg-open, and tells how
// xdg-open ended. xdg-open is never waited for: without a desktop session it runs the viewer in the
// foreground and ends only when the viewer closes, or never while the program runs. An opener that
// is destroyed first leaves it running.
class DesktopOpener : public Opener {
public:
    // `program`: the opener to start; a test names a stand-in.
    explicit DesktopOpener(QString program = QStringLiteral("xdg-open"));
    void open(const QString &target, Finished finished) override;

private:
    QString m_program;
    ChildProcesses m_children;
};

} // namespace quillet::shell
