// The main window: the whole bus console on one form. It owns every control of the console, the
// serial control, and the console's state; its handlers live in one file per concern
// (layout, hand-shake, commands, receive loop, list upkeep, USB tab, exits, documents).
#pragma once

#include "command_table.h"
#include "controls.h"
#include "form.h"
#include "list_box.h"
#include "serial_control.h"
#include "services.h"
#include "tab_strip.h"
#include "trap.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillet {

class frmQuillet : public forms::Form {
public:
    explicit frmQuillet(ConsoleServices services);
    ~frmQuillet() override;

    void load() override;

    // Public methods of the window.
    void UpdateTotalRecived();
    void InitializeCount();

    // Console state.
    QByteArray MDB_output_string;            // the pending command, raw bus bytes
    std::int64_t total_money_received = 0;   // the money total, in whole cents
    std::int16_t current_tab_index = 0;      // the panel that shows

    // The serial control.
    serial::SerialControl comInterface;
    // The HID control of the USB tab.
    std::unique_ptr<hid::HidControl> HIDComm1;

    // Left column.
    forms::ListBox *List1 = nullptr;
    forms::CommandButton *Command3 = nullptr;
    forms::Frame *fraDebugging = nullptr;
    forms::Label *lblActionLog = nullptr;
    forms::ListBox *lstActionLog = nullptr;
    forms::Label *lblDebugging = nullptr;
    forms::ListBox *lstDebugging = nullptr;
    forms::ListBox *lstDebuggingValue = nullptr;
    forms::CommandButton *cmdClearAll = nullptr;
    forms::Label *lblTotalReceived = nullptr;
    forms::Label *lblSpecialInstruction = nullptr;

    // The tab strip and its six panels.
    forms::TabStrip *TabStrip1 = nullptr;
    std::array<forms::PictureBox *, 6> Pictab{};
    std::array<forms::Label *, 6> panelNumber{}; // Label1 .. Label6

    // Setup panel.
    forms::Frame *Frame2 = nullptr;
    std::array<forms::OptionButton *, 6> Option{}; // Option1 .. Option6
    forms::TextBox *Text1 = nullptr;
    forms::CommandButton *TransHex = nullptr;

    // Device panels: the command buttons of the command table, in its order, and the rest.
    std::vector<forms::CommandButton *> commandButtons;
    forms::CommandButton *cmdDTRtoggle = nullptr;
    forms::CommandButton *cmdBillPDF = nullptr;
    forms::CommandButton *cmdCashlessPDF = nullptr;
    forms::CommandButton *cmdCoinPDF = nullptr;
    forms::Label *lblBill = nullptr;
    forms::ListBox *lstBill = nullptr;
    forms::ListBox *lstBillCount = nullptr;
    forms::CommandButton *cmdClearBillTotals = nullptr;
    forms::Label *lblCoin = nullptr;
    forms::ListBox *lstCoin = nullptr;
    forms::ListBox *lstCoinCount = nullptr;
    forms::CommandButton *cmdClearCoinTotals = nullptr;

    // USB panel.
    forms::ListBox *lstUSBResults = nullptr;
    forms::CommandButton *ConnectHID = nullptr;
    forms::CommandButton *Command1 = nullptr;
    forms::CommandButton *clearUSBResults = nullptr;

    // Other panel.
    forms::CommandButton *cmdShowLEDjump = nullptr;
    forms::CommandButton *cmdshowfrmConnector = nullptr;
    forms::CommandButton *cmdShowTamrellayout = nullptr;
    forms::CommandButton *cmdShowTamrelconnectorscreen = nullptr;
    forms::Label *PLWOnline = nullptr;

    // The Exit button of each panel, by panel index.
    std::array<forms::CommandButton *, 6> exitButtons{};

    // Menus.
    QMenu *mnuFile = nullptr;
    QAction *mnuFileExit = nullptr;
    QMenu *mnuhelp = nullptr;
    QAction *mnuPLWOnline = nullptr;
    QAction *mnuhelpabout = nullptr;

    // The action-log line: append, then select the log's last row.
    void actionLogLine(const QString &line);
    // Append without selecting.
    void appendActionLog(const QString &line);

    const ConsoleServices &services() const { return m_services; }

private:
    // Layout (layout.cpp).
    void buildLeftColumn();
    void buildTabStrip();
    void buildSetupPanel(QWidget *panel);
    void buildDevicePanels();
    void buildUsbPanel(QWidget *panel);
    void buildOtherPanel(QWidget *panel);
    void buildMenus();

    // Tab strip (frmQuillet.cpp).
    void TabStrip1_Click();

    // Port selection and hand-shake (handshake.cpp).
    void Option_Click(int port);
    void comInterface_OnComm();
    void serialDeviceFailed(const Error &error);
    void serialStoredDtrFailed(const Error &error);

    // Command panels (commands.cpp).
    void commandButton_Click(const CommandRow &row);
    void cmdDTRtoggle_Click();

    // The receive loop (receive_loop.cpp).
    void receiveLoop(const Trap &trap);

    // List upkeep (list_upkeep.cpp).
    void cmdClearAll_Click();
    void cmdClearBillTotals_Click();
    void cmdClearCoinTotals_Click();
    void Command3_Click();
    static void pairWith(forms::ListBox *clicked, forms::ListBox *partner);

    // USB tab (usb_tab.cpp).
    void ConnectHID_Click();
    void HIDComm1_ConnectSuccess(std::int32_t status);
    void clearUSBResults_Click();
    void Command1_Click();

    // Exits (exits.cpp).
    void exitClick(int panel);
    void mnuFileExit_Click();

    // Documents, web page and screens (documents.cpp).
    void openDocument(forms::CommandButton *button);
    void openWebPage();

    ConsoleServices m_services;
};

} // namespace quillet
