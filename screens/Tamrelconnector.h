// The Tamrel connector screen: a front view of the USB board's connector edge above the pin tables
// of its bus and USB connectors (at the window's first size only the front view shows; a taller
// window reveals the tables), and a Close button.
#pragma once

#include "controls.h"
#include "form.h"

namespace quillet {

class Tamrelconnector : public forms::Form {
public:
    Tamrelconnector();

    forms::PictureBox *FormPicture = nullptr;
    forms::CommandButton *cmdcloseTamrelconnector = nullptr;
};

} // namespace quillet
