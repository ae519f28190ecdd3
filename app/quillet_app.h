// The program: one instance of each window, wired together, and the start-up sequence.
#pragma once

#include "form_slot.h"
#include "frmQuillet.h"
#include "frmSplash.h"
#include "services.h"

#include <memory>

namespace quillet {

struct AppServices {
    std::shared_ptr<serial::DeviceProvider> serialDevices;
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

private:
    ConsoleServices consoleServices();

    AppServices m_services;
    bool m_startSplash = false;
};

} // namespace quillet
