// The program: one instance of each window, wired together, and the start-up sequence.
#pragma once

#include "HelpScreen.h"
#include "Tamrelconnector.h"
#include "Tamrellayout.h"
#include "form_slot.h"
#include "frmConnector.h"
#include "frmLEDjump.h"
#include "frmQuillet.h"
#include "frmSplash.h"
#include "services.h"

#include <memory>

namespace quillet {

// The console's services on this system: the POSIX serial ports, the HID devices through hidapi
// and the desktop's opener, with the documents and log.txt in `programFolder`. The screens are
// wired by QuilletApp.
ConsoleServices systemServices(const QString &programFolder);

class QuilletApp {
public:
    // `services`: everything the console needs but its screens, which the program fills in.
    explicit QuilletApp(ConsoleServices services);
    ~QuilletApp();

    // Shows the splash that starts the program.
    void start();

    forms::FormSlot<frmSplash> splash;
    forms::FormSlot<frmQuillet> mainWindow;
    forms::FormSlot<HelpScreen> helpScreen;
    forms::FormSlot<frmConnector> connectorScreen;
    forms::FormSlot<frmLEDjump> ledJumpScreen;
    forms::FormSlot<Tamrellayout> tamrelLayoutScreen;
    forms::FormSlot<Tamrelconnector> tamrelConnectorScreen;

private:
    ConsoleServices consoleServices();

    ConsoleServices m_services;
    bool m_startSplash = false;
};

} // namespace quillet
