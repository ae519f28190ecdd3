// The exits: the Exit button of each panel and File > Exit.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::exitClick(int panel)
{
    Q_UNUSED(panel);
}

void frmQuillet::mnuFileExit_Click()
{
}

} // namespace quillet
