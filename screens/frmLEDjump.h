// The Sorvik LEDs and jumpers screen: a drawing of the board from above with its LEDs, reset switch
// and mode-select jumpers on white, a title over the drawing's lower edge, a Close button and a File
// menu whose Close closes the screen too.
#pragma once

#include "controls.h"
#include "form.h"

class QAction;
class QMenu;

namespace quillet {

class frmLEDjump : public forms::Form {
public:
    frmLEDjump();

    forms::PictureBox *FormPicture = nullptr;
    forms::Label *Label1 = nullptr;
    forms::CommandButton *Command1 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuClose = nullptr;
};

} // namespace quillet
