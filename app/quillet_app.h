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

struct AppServices {
    std::shared_ptr<serial::DeviceProvider> serialDevices;
    std::function<std::unique_ptr<hid::HidControl>()> hidControl; // the real control when empty
    std::shared_ptr<shell::Opener> opener;                        // the desktop's opener when empty
    QString programFolder;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();
};

class QuilletApp {
public:
    explicit QuilletApp(AppServices services);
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

    AppServices m_services;
    bool m_startSplash = false;
};

} // namespace quillet
