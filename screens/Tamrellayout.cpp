// The Tamrel layout screen.
#include "Tamrellayout.h"

#include "picture_screen.h"
#include "resource_paths.h"

namespace quillet {

// Sets up a fixed picture and a Close button through the shared helpers, picture first; the button
// ends at 6720 + 375 = 7095 of the 7200 twips of height.
Tamrellayout::Tamrellayout() : forms::Form(QStringLiteral("Tamrellayout"))
{
    setCaption(QStringLiteral("Form1"));
    setClientSize(10905, 7200);
    FormPicture = addFormPicture(*this, QString::fromLatin1(resources::tamrelLayoutPicture));
    cmdexitTamrellayout = addCloseButton(*this, QStringLiteral("cmdexitTamrellayout"), {4665, 6720, 1575, 375});
}

} // namespace quillet
