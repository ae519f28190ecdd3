// Port selection and the DTR/CTS hand-shake with the board.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::Option_Click(int port)
{
    Q_UNUSED(port);
}

void frmQuillet::comInterface_OnComm()
{
}

void frmQuillet::serialDeviceFailed(const Error &error)
{
    Q_UNUSED(error);
}

} // namespace quillet
