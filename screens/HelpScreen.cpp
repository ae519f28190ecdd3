// The about screen.
#include "HelpScreen.h"

#include "resource_paths.h"

namespace quillet {

using forms::Label;
using forms::PictureBox;

// Builds the whole screen once, in the constructor: two sunken picture boxes and two labels, all
// placed in twips on the client area and kept in public pointers. Nothing here reacts to input or
// changes the controls later.
HelpScreen::HelpScreen() : forms::Form(QStringLiteral("HelpScreen"))
{
    setCaption(QStringLiteral("About Quillet"));
    setFont(forms::arialFont(8.25));
    // The last two numbers are width and height; Label2, the lowest control, ends at 6120 + 255 =
    // 6375 of the 6390.
    setClientArea({3630, 2295, 4995, 6390});

    Picture1 = new PictureBox(client(), QStringLiteral("Picture1"), {630, 240, 3735, 2775}, PictureBox::Border::Sunken);
    Picture1->setPicture(QPixmap(QString::fromLatin1(resources::sorvikPhoto)));

    AboutHelp =
        new Label(client(), QStringLiteral("AboutHelp"), {120, 3120, 4815, 615},
                  QStringLiteral("The Sorvik and Tamrel interfaces are products developed by Pellward Inc. (PLW)"),
                  Qt::AlignLeft);
    AboutHelp->setFont(forms::arialFont(8.25));
    // Lets the sentence run on to further lines within the 615 twips of height.
    AboutHelp->setWordWrap(true);

    Picture2 =
        new PictureBox(client(), QStringLiteral("Picture2"), {1830, 4440, 1335, 1575}, PictureBox::Border::Sunken);
    Picture2->setPicture(QPixmap(QString::fromLatin1(resources::pellwardLogo)));

    // A fixed text, not built from the program's version.
    Label2 = new Label(client(), QStringLiteral("Label2"), {1710, 6120, 1575, 255},
                       QStringLiteral("Quillet Version 3.0"), Qt::AlignHCenter);
    Label2->setFont(forms::arialFont(8.25));
}

} // namespace quillet
