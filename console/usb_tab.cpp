// The USB tab: connecting the Tamrel board.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::ConnectHID_Click()
{
}

void frmQuillet::clearUSBResults_Click()
{
}

void frmQuillet::Command1_Click()
{
}

} // namespace quillet
