// Wiring of the windows, and the concrete back ends that the console runs on.
#include "quillet_app.h"

#include "desktop_opener.h"
#include "hidapi_enumerator.h"
#include "posix_provider.h"

namespace quillet {

QuilletApp::QuilletApp(ConsoleServices services)
    : splash([this] {
          SplashOptions options;
          options.handOverOnKeyOrClick = std::exchange(m_startSplash, false);
          options.showMainWindow = [this] { mainWindow.show(); };
          return new frmSplash(std::move(options));
      }),
      mainWindow([this] { return new frmQuillet(consoleServices()); }), helpScreen([] { return new HelpScreen; }),
      connectorScreen([] { return new frmConnector; }), ledJumpScreen([] { return new frmLEDjump; }),
      tamrelLayoutScreen([] { return new Tamrellayout; }), tamrelConnectorScreen([] { return new Tamrelconnector; }),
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
    ConsoleServices console = m_services;
    console.screens.splash = [this] { splash.show(); };
    console.screens.about = [this] { helpScreen.show(); };
    console.screens.sorvikConnector = [this] { connectorScreen.show(); };
    console.screens.sorvikLedJumpers = [this] { ledJumpScreen.show(); };
    console.screens.tamrelLayout = [this] { tamrelLayoutScreen.show(); };
    console.screens.tamrelConnector = [this] { tamrelConnectorScreen.show(); };
    return console;
}

ConsoleServices systemServices(const QString &programFolder)
{
    ConsoleServices services;
    services.serialDevices = std::make_shared<serial::PosixDeviceProvider>();
    services.hidControl = [] { return std::make_unique<hid::HidControl>(std::make_shared<hid::HidapiEnumerator>()); };
    services.opener = std::make_shared<shell::DesktopOpener>();
    services.programFolder = programFolder;
    return services;
}

} // namespace quillet
