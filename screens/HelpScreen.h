// The about screen: a photograph of the Sorvik board, the line on who makes the interfaces, the
// maker's logo and the program's version line. It has no code: it closes only through its title bar
// (close box, system menu, Alt+F4).
#pragma once

#include "controls.h"
#include "form.h"

namespace quillet {

class HelpScreen : public forms::Form {
public:
    HelpScreen();

    forms::PictureBox *Picture1 = nullptr;
    forms::Label *AboutHelp = nullptr;
    forms::PictureBox *Picture2 = nullptr;
    forms::Label *Label2 = nullptr;
};

} // namespace quillet
