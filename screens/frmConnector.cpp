// The Sorvik connector screen.
#include "frmConnector.h"

#include "picture_screen.h"
#include "resource_paths.h"

namespace quillet {

// Puts the shared picture and Close button on a placed client area, picture first; the button ends
// at 4800 + 735 = 5535 of the 5760 twips of height.
frmConnector::frmConnector() : forms::Form(QStringLiteral("frmConnector"))
{
    setCaption(QStringLiteral("Connector Information"));
    setClientArea({1320, 2415, 9960, 5760});
    FormPicture = addFormPicture(*this, QString::fromLatin1(resources::sorvikConnectorPicture));
    Command1 = addCloseButton(*this, QStringLiteral("Command1"), {7200, 4800, 2055, 735});
}

} // namespace quillet
