// The splash window: the program's title and version over its icon. It closes itself on its timer's
// first tick and then asks for the main window; a character key or a click on its frame closes it
// too, and a splash that starts the program then also goes on to the main window.
#pragma once

#include "controls.h"
#include "form.h"

#include <functional>

namespace quillet {

struct SplashOptions {
    // The splash that starts the program hands over to the main window however it closes, so that
    // an operator who skips it still gets the console.
    bool handOverOnKeyOrClick = false;
    std::function<void()> showMainWindow;
};

class frmSplash : public forms::Form {
public:
    explicit frmSplash(SplashOptions options);

    void load() override;

    forms::Frame *Frame1 = nullptr;
    forms::Image *imgLogo = nullptr;
    forms::Label *lblCompanyProduct = nullptr;
    forms::Label *lblProductName = nullptr;
    forms::Label *lblPlatform = nullptr;
    forms::Label *lblVersion = nullptr;
    forms::Label *lblCopyright = nullptr;
    forms::Label *lblCompany = nullptr;
    forms::Label *lblWarning = nullptr;
    forms::Timer *Timer1 = nullptr;

    static QString versionText();

private:
    void closeSplash(bool showMainWindow);

    SplashOptions m_options;
};

} // namespace quillet
