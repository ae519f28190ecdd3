// The command buttons of the device panels.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::commandButton_Click(const CommandRow &row)
{
    Q_UNUSED(row);
}

void frmQuillet::cmdDTRtoggle_Click()
{
}

} // namespace quillet
