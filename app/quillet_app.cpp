// Wiring of the windows.
#include "quillet_app.h"

namespace quillet {

QuilletApp::QuilletApp(AppServices services)
    : splash([this] {
          SplashOptions options;
          options.handOverOnKeyOrClick = std::exchange(m_startSplash, false);
          options.showMainWindow = [this] { mainWindow.show(); };
          return new frmSplash(std::move(options));
      }),
      mainWindow([this] { return new frmQuillet(consoleServices()); }),
      m_services(std::move(services))
{
}

QuilletApp::~QuilletApp() = default;

void QuilletApp::start()
{
    m_startSplash = true;
    splash.show();
}

ConsoleServices QuilletApp::consoleServices()
{
    ConsoleServices console;
    console.serialDevices = m_services.serialDevices;
    console.programFolder = m_services.programFolder;
    console.now = m_services.now;
    console.locale = m_services.locale;
    console.screens.splash = [this] { splash.show(); };
    return console;
}

} // namespace quillet
