// The command buttons of the device panels. A press queues the command's bytes as the pending
// command and raises DTR; the bytes go out at the board's next CTS change (the hand-shake). Each step
// is guarded on its own, so a failing step skips nothing but itself.
#include "frmQuillet.h"

namespace quillet {

namespace {

// A failing step of a button: its error line, then the last row of the log selected. A failure of
// the trap's own two steps is dropped, so the handler still goes on with its next step.
Trap buttonTrap(frmQuillet &window, const char *prefix)
{
    return Trap(QString::fromLatin1(prefix), [&window](const QString &line) {
        dropFailure([&] { window.appendActionLog(line); });
        dropFailure([&] { window.lstActionLog->selectLastRow(); });
    });
}

} // namespace

void frmQuillet::commandButton_Click(const CommandRow &row)
{
    const Trap trap = buttonTrap(*this, row.errorPrefix);
    trap([&] { MDB_output_string = row.bytes; });
    trap([this] { comInterface.setDTREnable(true); });
    trap([&] { appendActionLog(QString::fromLatin1(row.logLine)); });
    // The bill return leaves the log's selection where it was.
    if (row.selectsLastRow)
        trap([this] { lstActionLog->selectLastRow(); });
}

void frmQuillet::cmdDTRtoggle_Click()
{
    // The caption is the toggle's only state. A failing test takes the enable branch.
    const Trap trap = buttonTrap(*this, EscrowToggle::errorPrefix);
    bool enable = true;
    trap([&] { enable = cmdDTRtoggle->caption() == QLatin1String(EscrowToggle::enableCaption); });

    const QByteArray bytes = enable ? EscrowToggle::enableBytes() : EscrowToggle::disableBytes();
    const char *line = enable ? EscrowToggle::enabledLine : EscrowToggle::disabledLine;
    const char *next = enable ? EscrowToggle::disableCaption : EscrowToggle::enableCaption;
    trap([&] { MDB_output_string = bytes; });
    trap([this] { comInterface.setDTREnable(true); });
    trap([&] { appendActionLog(QString::fromLatin1(line)); });
    trap([this] { lstActionLog->selectLastRow(); });
    trap([&] { cmdDTRtoggle->setCaption(QString::fromLatin1(next)); });
}

} // namespace quillet
