// The Tamrel connector screen.
#include "Tamrelconnector.h"

#include "picture_screen.h"
#include "resource_paths.h"

namespace quillet {

// Builds the screen from the shared picture and Close button helpers; the picture goes in first,
// and the button ends at 2400 + 495 = 2895 of the 3090 twips of height.
Tamrelconnector::Tamrelconnector() : forms::Form(QStringLiteral("Tamrelconnector"))
{
    setCaption(QStringLiteral("Tamrel Connectors"));
    setClientSize(11505, 3090);
    FormPicture = addFormPicture(*this, QString::fromLatin1(resources::tamrelConnectorPicture));
    cmdcloseTamrelconnector = addCloseButton(*this, QStringLiteral("cmdcloseTamrelconnector"), {8160, 2400, 1695, 495});
}

} // namespace quillet
