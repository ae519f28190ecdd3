// The picture and the Close button of a picture screen.
#include "picture_screen.h"

namespace quillet {

forms::PictureBox *addFormPicture(forms::Form &form, const QString &resource)
{
    const QPixmap picture(resource);
    // A borderless box exactly the picture's size: it never follows the window's size, so nothing
    // can stretch the picture, and the client area clips it like any other child.
    auto *box = new forms::PictureBox(form.client(), QStringLiteral("FormPicture"),
                                      {0, 0, forms::toTwips(picture.width()), forms::toTwips(picture.height())},
                                      forms::PictureBox::Border::None);
    box->setPicture(picture);
    box->lower();
    return box;
}

forms::CommandButton *addCloseButton(forms::Form &form, const QString &name, const forms::Twips &place)
{
    auto *button = new forms::CommandButton(form.client(), name, place, QStringLiteral("Close"));
    // Outside a dialog a push button ignores Enter unless it is auto-default; auto-default here only
    // means "Enter presses the focused button", since a main window has no default button.
    button->setAutoDefault(true);
    button->setFocus();
    button->setOnClick([&form] { form.unload(); });
    return button;
}

} // namespace quillet
