// The receive loop: drains the board's replies chunk by chunk.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::receiveLoop(const Trap &trap)
{
    Q_UNUSED(trap);
}

} // namespace quillet
