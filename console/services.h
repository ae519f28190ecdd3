// What the main window needs from outside: the serial devices, the HID control, the opener of
// documents, the other windows it shows, the program's folder, the clock and the regional settings.
// Only the platform's interfaces are named here: the program wires the real back ends, tests wire
// fakes.
#pragma once

#include "hid_control.h"
#include "opener.h"
#include "serial_device.h"
#include "traffic_log.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

namespace quillet {

struct ScreenOpeners {
    std::function<void()> splash;
    std::function<void()> about;            // HelpScreen
    std::function<void()> sorvikConnector;  // frmConnector
    std::function<void()> sorvikLedJumpers; // frmLEDjump
    std::function<void()> tamrelLayout;     // Tamrellayout
    std::function<void()> tamrelConnector;  // Tamrelconnector
};

// The serial devices, the HID control and the opener are required; the rest has defaults.
struct ConsoleServices {
    std::shared_ptr<serial::DeviceProvider> serialDevices;
    // Makes the HID control that the window holds for its whole life.
    std::function<std::unique_ptr<hid::HidControl>()> hidControl;
    // Opens documents and the web page in the desktop's programs.
    std::shared_ptr<shell::Opener> opener;
    ScreenOpeners screens;
    QString programFolder;     // where log.txt and the documents are
    LogFileCalls logFileCalls; // how log.txt is written and closed: the system's
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system(); // the regional settings
};

} // namespace quillet
