// What the four picture screens share: the picture of the client area and the Close button.
#pragma once

#include "controls.h"
#include "form.h"

namespace quillet {

// Lays a picture under the form's controls (call it before adding them), as the old forms drew a
// form's picture: from the client area's top-left corner at the picture's natural size. The client
// area cuts off whatever does not fit, and resizing the window neither moves nor rescales it. A
// resource that cannot be read leaves the client area bare.
forms::PictureBox *addFormPicture(forms::Form &form, const QString &resource);

// The screen's "Close" button: its Click unloads the form. It is the one control of the screen that
// takes the focus, so it has the focus when the screen opens, and Enter or Space on it closes the
// screen as on the platform the screens were laid out for. It is not the form's default or cancel
// button: Esc does nothing.
forms::CommandButton *addCloseButton(forms::Form &form, const QString &name, const forms::Twips &place);

} // namespace quillet
