// The Sorvik LEDs and jumpers screen.
#include "frmLEDjump.h"

#include "picture_screen.h"
#include "resource_paths.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QPalette>

namespace quillet {

namespace {
// The old forms' default sans serif where the system has it; elsewhere Arial (or its metric stand-in),
// whose widths are close to it, so that the title keeps within its box. A plain request for the
// missing family would get the system's wider default face instead.
QFont msSansSerif(qreal pointSize)
{
    QFont font = forms::arialFont(pointSize);
    for (const QString &family : {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")}) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    return font;
}
} // namespace

frmLEDjump::frmLEDjump() : forms::Form(QStringLiteral("frmLEDjump"))
{
    setCaption(QStringLiteral("LEDs and Jumper settings"));
    // The menu bar first: the client area's place is below it.
    mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuClose = addMenuItem(mnuFile, QStringLiteral("mnuClose"), QStringLiteral("&Close"), [this] { unload(); });
    setClientArea({1440, 2250, 9510, 6720});

    QPalette white = client()->palette();
    white.setColor(QPalette::Window, Qt::white);
    client()->setPalette(white);
    client()->setAutoFillBackground(true);

    FormPicture = addFormPicture(*this, QString::fromLatin1(resources::sorvikLedsJumpersPicture));
    Label1 = new forms::Label(client(), QStringLiteral("Label1"), {240, 6120, 6375, 615},
                              QStringLiteral("LED and Jumper Functions"));
    Label1->setFont(msSansSerif(24));
    Label1->setTransparent(true);
    Command1 = addCloseButton(*this, QStringLiteral("Command1"), {7080, 6120, 1575, 495});
}

} // namespace quillet
