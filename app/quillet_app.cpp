// Wiring of the windows.
#include "quillet_app.h"

namespace quillet {

// Gives each window slot a factory and passes the services on to the main window. The splash and
// main window factories read members declared after the slots, so they may run only once
// construction is done. The splash leads on to the main window, which opens the other screens
// through callbacks into the slots.
QuilletApp::QuilletApp(AppServices services)
    : splash([this] {
          SplashOptions options;
          // The exchange clears the flag, so the first splash made after start() gets true and a
          // later one gets false.
          options.handOverOnKeyOrClick = std::exchange(m_startSplash, false);
          options.showMainWindow = [this] { mainWindow.show(); };
          return new frmSplash(std::move(options));
      }),
      mainWindow([this] { return new frmQuillet(consoleServices()); }),
      helpScreen([] { return new HelpScreen; }),
      connectorScreen([] { return new frmConnector; }),
      ledJumpScreen([] { return new frmLEDjump; }),
      tamrelLayoutScreen([] { return new Tamrellayout; }),
      tamrelConnectorScreen([] { return new Tamrelconnector; }),
      m_services(std::move(services))
{
}

QuilletApp::~QuilletApp() = default;

void QuilletApp::start()
{
    // Set before show(), because the splash factory reads the flag.
    m_startSplash = true;
    splash.show();
}

ConsoleServices QuilletApp::consoleServices()
{
    ConsoleServices console;
    console.serialDevices = m_services.serialDevices;
    console.hidControl = m_services.hidControl;
    console.opener = m_services.opener;
    console.programFolder = m_services.programFolder;
    console.now = m_services.now;
    console.locale = m_services.locale;
    console.screens.splash = [this] { splash.show(); };
    console.screens.about = [this] { helpScreen.show(); };
    console.screens.sorvikConnector = [this] { connectorScreen.show(); };
    console.screens.sorvikLedJumpers = [this] { ledJumpScreen.show(); };
    console.screens.tamrelLayout = [this] { tamrelLayoutScreen.show(); };
    console.screens.tamrelConnector = [this] { tamrelConnectorScreen.show(); };
    return console;
}

} // namespace quillet
