// The Sorvik connector screen: a drawing of the board's connector edge (power input, bus connector,
// RS-232 socket) with the pin tables of the power and bus connectors, and a Close button.
#pragma once

#include "controls.h"
#include "form.h"

namespace quillet {

class frmConnector : public forms::Form {
public:
    frmConnector();

    forms::PictureBox *FormPicture = nullptr;
    forms::CommandButton *Command1 = nullptr;
};

} // namespace quillet
