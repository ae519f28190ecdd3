// The USB tab: connecting the Tamrel board. Only a successful connection shows, on Command1 and in
// the title; a failed attempt or a detached board leaves both as they are. No handler here traps.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::ConnectHID_Click()
{
    // The outcome arrives later as an event; the immediate result says nothing the tab uses.
    static_cast<void>(HIDComm1->Connect());
}

void frmQuillet::HIDComm1_ConnectSuccess(std::int32_t status)
{
    Q_UNUSED(status);
    Command1->setEnabled(true);
    setCaption(QStringLiteral("Tamrel - Connected"));
}

void frmQuillet::clearUSBResults_Click()
{
    lstUSBResults->removeAll();
}

void frmQuillet::Command1_Click()
{
    // The board takes no command from this tab yet: the button only shows that it is connected.
}

} // namespace quillet
