// The main window: its construction, Load, the money total at start, the count and debug rows, and
// the switching of the tab panels.
#include "frmQuillet.h"

#include "count_rows.h"
#include "resource_paths.h"

#include <QIcon>

#include <stdexcept>

namespace quillet {

frmQuillet::frmQuillet(ConsoleServices services)
    : forms::Form(QStringLiteral("frmQuillet")), comInterface(services.serialDevices), m_services(std::move(services))
{
    // A window wired without its devices is a fault of the wiring, not something to make up for.
    if (!m_services.serialDevices || !m_services.hidControl || !m_services.opener)
        throw std::invalid_argument("frmQuillet needs serial devices, an HID control and an opener");
    setCaption(QStringLiteral("Quillet Interface "));
    // A sizable tool window: small title bar with a close box only, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QString::fromLatin1(resources::mainWindowIcon)));
    setFont(forms::arialFont(8.25));

    buildMenus();
    buildLeftColumn();
    buildTabStrip();
    setClientArea({750, 1215, 10920, 8250});

    HIDComm1 = m_services.hidControl();
    if (!HIDComm1)
        throw std::invalid_argument("frmQuillet: the HID control factory made no control");
    HIDComm1->setOnConnectSuccess([this](std::int32_t status) { HIDComm1_ConnectSuccess(status); });

    comInterface.setOnComm([this] { comInterface_OnComm(); });
    comInterface.setOnDeviceFailed([this](const Error &error) { serialDeviceFailed(error); });
    comInterface.setOnStoredDtrFailed([this](const Error &error) { serialStoredDtrFailed(error); });
}

frmQuillet::~frmQuillet() = default;

void frmQuillet::actionLogLine(const QString &line)
{
    lstActionLog->addItem(line);
    lstActionLog->selectLastRow();
}

void frmQuillet::appendActionLog(const QString &line)
{
    lstActionLog->addItem(line);
}

void frmQuillet::load()
{
    const Trap trap(QStringLiteral("Error in form load, "),
                    [this](const QString &line) { dropFailure([&] { actionLogLine(line); }); });

    trap([this] { UpdateTotalRecived(); });
    trap([this] { InitializeCount(); });
    trap([this] {
        if (m_services.screens.splash)
            m_services.screens.splash();
    });
    trap([this] { total_money_received = 0; });
    trap([this] { comInterface.setDTREnable(false); });

    const int upper = static_cast<int>(Pictab.size()) - 1;
    for (int i = 0; i <= upper; ++i) {
        forms::PictureBox *panel = Pictab[i];
        trap([&] { panel->setBorder(forms::PictureBox::Border::None); });
        trap([&] { panel->move(forms::toPixels(static_cast<int>(TabStrip1->clientLeft())), panel->y()); });
        trap([&] { panel->move(panel->x(), forms::toPixels(static_cast<int>(TabStrip1->clientTop()))); });
        trap([&] { panel->resize(forms::toPixels(static_cast<int>(TabStrip1->clientWidth())), panel->height()); });
        trap([&] { panel->resize(panel->width(), forms::toPixels(static_cast<int>(TabStrip1->clientHeight()))); });
        trap([&] { panel->hide(); });
        trap([&] { panel->setEnabled(false); });
    }

    trap([this] { TabStrip1->setSelected(1); });
    trap([this] { Pictab.at(TabStrip1->selectedItemIndex() - 1)->show(); });
    trap([this] { Pictab.at(TabStrip1->selectedItemIndex() - 1)->setEnabled(true); });
}

void frmQuillet::UpdateTotalRecived()
{
    dropFailure([this] {
        // The total is in whole cents: 1235 becomes 12.35 before the locale formats it as
        // currency.
        const double dollars = static_cast<double>(total_money_received) / 100.0;
        lblTotalReceived->setCaption(QStringLiteral("Money Received so far: ") +
                                     m_services.locale.toCurrencyString(dollars));
    });
}

void frmQuillet::InitializeCount()
{
    for (forms::ListBox *list :
         {lstCoin, lstCoinCount, lstBill, lstBillCount, lstActionLog, lstDebugging, lstDebuggingValue, List1})
        dropFailure([list] { list->removeAll(); });
    for (const char *name : coinRows) {
        dropFailure([&] { lstCoin->addItem(QString::fromLatin1(name)); });
        dropFailure([&] { lstCoinCount->addItem(QStringLiteral("0")); });
    }
    for (const char *name : billRows) {
        dropFailure([&] { lstBill->addItem(QString::fromLatin1(name)); });
        dropFailure([&] { lstBillCount->addItem(QStringLiteral("0")); });
    }
    for (const char *name : debugRows)
        dropFailure([&] { lstDebugging->addItem(QString::fromLatin1(name)); });
    for (std::size_t i = 0; i < debugRows.size(); ++i)
        dropFailure([&] { lstDebuggingValue->addItem(QStringLiteral(" ")); });
    dropFailure([this] { lstCoin->setListIndex(0); });
    dropFailure([this] { lstBill->setListIndex(0); });
    dropFailure([this] { lstDebugging->setListIndex(0); });
}

void frmQuillet::TabStrip1_Click()
{
    // Without this return, a click on the current tab would show its panel and then hide it again.
    if (TabStrip1->selectedItemIndex() - 1 == current_tab_index)
        return;
    Pictab.at(TabStrip1->selectedItemIndex() - 1)->show();
    Pictab.at(TabStrip1->selectedItemIndex() - 1)->setEnabled(true);
    Pictab.at(current_tab_index)->hide();
    // Updated last, since the line above still needs the old index. Going from tab 1 to tab 3
    // shows Pictab[2], hides Pictab[0] and stores 2.
    current_tab_index = static_cast<std::int16_t>(TabStrip1->selectedItemIndex() - 1);
}

} // namespace quillet
