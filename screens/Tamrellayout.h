// The Tamrel layout screen: a drawing of the USB board's layout (connectors, microcontroller, LEDs,
// reset switch, mode-select jumpers) and a Close button.
#pragma once

#include "controls.h"
#include "form.h"

namespace quillet {

class Tamrellayout : public forms::Form {
public:
    Tamrellayout();

    forms::PictureBox *FormPicture = nullptr;
    forms::CommandButton *cmdexitTamrellayout = nullptr;
};

} // namespace quillet
