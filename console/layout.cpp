// The main window's controls: where each stands, its caption, tooltip and enabled state, and which
// handler its events reach.
#include "frmQuillet.h"

#include <quillet/build_info.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QUrl>

namespace quillet {

using forms::CommandButton;
using forms::Label;
using forms::ListBox;
using forms::Twips;

namespace {

// Left, top, width and height, measured inside a panel, so one place serves all six Exit buttons.
// 7320 + 375 = 7695 is the panel height given in buildTabStrip, which puts the button's lower edge
// on the panel's; changing either number moves it off.
constexpr Twips exitPlace{4200, 7320, 1215, 375};

// Indexed by panel, in the same order as tabCaptions and Pictab. A name moved here without its
// caption would give a panel another panel's Exit button name.
const char *const exitNames[6] = {"cmdExitSetup", "cmdExitBillVal", "cmdExitCashless",
                                  "cmdExitChanger", "cmdExitUSB",     "cmdExitother"};
const char *const tabCaptions[6] = {"Setup", "Bill Validator", "Cashless Device", "Coin Changer", "USB", "Other"};

// Reads one character per byte, which suits the plain ASCII literals here. A UTF-8 literal with an
// accented letter would show two wrong characters in its place.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Parents come before their children: the frame has to exist before the lists and labels that
// stand in it, and their places count from the frame's corner, not the window's.
void frmQuillet::buildLeftColumn()
{
    QWidget *c = client();
    List1 = new ListBox(c, s("List1"), {120, 0, 4935, 2370});
    Command3 = new CommandButton(c, s("Command3"), {4200, 2400, 855, 375}, s("Clear"), s("Clear above log"));
    Command3->setOnClick([this] { Command3_Click(); });

    fraDebugging = new forms::Frame(c, s("fraDebugging"), {120, 2760, 4935, 4455}, s("Debugging Information"));
    lblActionLog = new Label(fraDebugging, s("lblActionLog"), {120, 240, 4695, 375}, s("Action Log"),
                             Qt::AlignHCenter, Label::Border::Single);
    lstActionLog = new ListBox(fraDebugging, s("lstActionLog"), {120, 600, 4695, 1530});
    lblDebugging = new Label(fraDebugging, s("lblDebugging"), {120, 2280, 4695, 375},
                             s("Comm Port Property Information"), Qt::AlignHCenter, Label::Border::Single);
    lstDebugging = new ListBox(fraDebugging, s("lstDebugging"), {120, 2640, 2055, 1740});
    // Starts at 2160 although its neighbour ends at 120 + 2055 = 2175. The overlap of 15 twips,
    // one pixel at 96 dpi, makes the two lists look like one table.
    lstDebuggingValue = new ListBox(fraDebugging, s("lstDebuggingValue"), {2160, 2640, 2655, 1740});

    cmdClearAll = new CommandButton(c, s("cmdClearAll"), {240, 7320, 1695, 375}, s("Clear All"), s("Clear above logs"));
    cmdClearAll->setOnClick([this] { cmdClearAll_Click(); });
    lblTotalReceived = new Label(c, s("lblTotalReceived"), {2160, 7320, 2895, 375}, s("Total Money Received:"),
                                 Qt::AlignLeft, Label::Border::Single);
    lblSpecialInstruction = new Label(c, s("lblSpecialInstruction"), {120, 7800, 4935, 375},
                                      s("Special Instructions:"), Qt::AlignLeft, Label::Border::Single);

    // The logs keep their newest rows once full; see ListBox::WhenFull.
    List1->setWhenFull(ListBox::WhenFull::DropOldest);
    // Only the two logs may drop rows. The receive loop writes the debug values and the totals by
    // fixed row number, and losing the oldest row there would shift every later one.
    lstActionLog->setWhenFull(ListBox::WhenFull::DropOldest);

    // Wired in both directions, so that a click in either column marks the whole name and value
    // pair.
    lstDebugging->setOnClick([this] { pairWith(lstDebugging, lstDebuggingValue); });
    lstDebuggingValue->setOnClick([this] { pairWith(lstDebuggingValue, lstDebugging); });
}

// Builds the strip and the six empty panels first and fills them afterwards, because the panel
// builders take their parents from Pictab. One index, 0 to 5, ties together a tab's caption, its
// panel and its Exit button.
void frmQuillet::buildTabStrip()
{
    QWidget *c = client();
    TabStrip1 = new forms::TabStrip(c, s("TabStrip1"), {5160, 0, 5775, 8295});
    for (const char *caption : tabCaptions)
        TabStrip1->addTab(s(caption));
    TabStrip1->setOnClick([this] { TabStrip1_Click(); });

    for (int i = 0; i < 6; ++i) {
        // The stored places of the panels play no part: Load lays them over the strip.
        Pictab[i] = new forms::PictureBox(c, QStringLiteral("Pictab_%1").arg(i), {5280, 480, 5535, 7695});
        // Counts from 0, whereas the label made next shows the same panel as 1 to 6.
        Pictab[i]->setProperty("index", i);
        panelNumber[i] = new Label(Pictab[i], QStringLiteral("Label%1").arg(i + 1), {0, 0, 255, 255},
                                   QString::number(i + 1));
        exitButtons[i] = new CommandButton(Pictab[i], s(exitNames[i]), exitPlace, s("Exit"), s("Exit Quillet"));
        // Copies i, since the click comes long after the loop has ended; a reference would dangle.
        exitButtons[i]->setOnClick([this, i] { exitClick(i); });
        // Strip and panels are siblings in the client area, and raise() puts a widget above its
        // siblings. After the loop the last panel, index 5, is therefore uppermost.
        Pictab[i]->raise();
    }
    buildSetupPanel(Pictab[0]);
    buildDevicePanels();
    buildUsbPanel(Pictab[4]);
    buildOtherPanel(Pictab[5]);
}

// The first four options stand for serial ports and react to a click; the last two are only shown,
// disabled and without a tooltip.
void frmQuillet::buildSetupPanel(QWidget *panel)
{
    Frame2 = new forms::Frame(panel, s("Frame2"), {240, 240, 1695, 2295}, s("CommPort Selection"));
    const char *const captions[6] = {"Comm1", "Comm2", "Comm3", "Comm4", "USB", "802.11b"};
    for (int i = 0; i < 6; ++i) {
        const QString toolTip = i < 4 ? QStringLiteral("Use Comm Port %1 for communication").arg(i + 1) : QString();
        // Rows are 330 twips apart. The sixth starts at 300 + 330 * 5 = 1950 and ends at 2205,
        // just inside the frame's height of 2295; a seventh would need a taller frame.
        Option[i] = new forms::OptionButton(Frame2, QStringLiteral("Option%1").arg(i + 1),
                                            {120, 300 + 330 * i, 1455, 255}, s(captions[i]), toolTip);
        // Passes the port number, which counts from 1. The third button, i = 2, calls
        // Option_Click(3), which sets comm port 3 and finds its own button again at port - 1.
        if (i < 4)
            Option[i]->setOnClick([this, i] { Option_Click(i + 1); });
        else
            Option[i]->setEnabled(false);
    }
    Text1 = new forms::TextBox(panel, s("Text1"), {240, 7200, 1695, 375}, s("Text1"));
    Text1->setEnabled(false);
    TransHex = new CommandButton(panel, s("TransHex"), {2040, 7200, 1335, 375}, s("Transmit Hex"));
    TransHex->setEnabled(false);
}

// Makes the command buttons from the command table, then adds the escrow toggle, the document
// buttons and the totals blocks that the table doesn't hold.
void frmQuillet::buildDevicePanels()
{
    for (const CommandRow &row : commandTable()) {
        // The row's panel value is used directly as an index into Pictab, so its enumerators must
        // keep the order of the panels.
        auto *button = new CommandButton(Pictab[static_cast<int>(row.panel)], s(row.control), row.place,
                                         s(row.caption), s(row.toolTip));
        // The handler refers to the table's row itself, not to a copy. The rows must therefore
        // outlive the buttons; a table built afresh for each call would leave every handler
        // dangling.
        button->setOnClick([this, &row] { commandButton_Click(row); });
        commandButtons.push_back(button);
    }
    cmdDTRtoggle = new CommandButton(Pictab[1], s(EscrowToggle::control), EscrowToggle::place,
                                     s(EscrowToggle::enableCaption), s(EscrowToggle::toolTip));
    cmdDTRtoggle->setOnClick([this] { cmdDTRtoggle_Click(); });

    cmdBillPDF = new CommandButton(Pictab[1], s("cmdBillPDF"), {240, 2640, 1695, 495}, s("NAMA Bill Validator Specs"),
                                   s("View NAMA specs for Bill Validators"));
    cmdCashlessPDF = new CommandButton(Pictab[2], s("cmdCashlessPDF"), {240, 2520, 1695, 495},
                                       s("NAMA Cashless Device Specs"), s("View NAMA specs for Cashless devices"));
    cmdCoinPDF = new CommandButton(Pictab[3], s("cmdCoinPDF"), {240, 3120, 1695, 495}, s("NAMA Specs for Coin Changer"),
                                   s("Open NAMA Coin Changer PDF File"));
    // One handler serves all three; the button it is given tells it which document is meant.
    for (CommandButton *button : {cmdBillPDF, cmdCashlessPDF, cmdCoinPDF})
        button->setOnClick([this, button] { openDocument(button); });

    // The totals blocks of the Bill Validator and Coin Changer panels.
    auto totals = [](QWidget *panel, const char *label, const char *labelCaption, const char *names,
                         const char *counts, const char *clear, const char *clearTip, Label *&lbl, ListBox *&nameList,
                         ListBox *&countList, CommandButton *&clearButton) {
        // The last four parameters are references to the window's pointers, so these assignments
        // set the members themselves.
        lbl = new Label(panel, s(label), {240, 5520, 3615, 300}, s(labelCaption), Qt::AlignHCenter,
                        Label::Border::Single);
        nameList = new ListBox(panel, s(names), {240, 5880, 1935, 1110});
        countList = new ListBox(panel, s(counts), {2175, 5880, 1680, 1110});
        clearButton = new CommandButton(panel, s(clear), {240, 7080, 855, 375}, s("Clear"), s(clearTip));
        // Copies the two pointers, so the handlers stay valid after this helper returns. They can
        // be wired only once both lists have been created, or the copies would hold no list.
        nameList->setOnClick([nameList, countList] { pairWith(nameList, countList); });
        countList->setOnClick([nameList, countList] { pairWith(countList, nameList); });
    };
    // The lists stay empty here. A credit reads and rewrites its count by row number, so the rows
    // must be filled in before the first coin or bill arrives.
    totals(Pictab[1], "lblBill", "Bill Totals ", "lstBill", "lstBillCount", "cmdClearBillTotals", "Clear Bill Totals",
           lblBill, lstBill, lstBillCount, cmdClearBillTotals);
    totals(Pictab[3], "lblCoin", "Coin Totals", "lstCoin", "lstCoinCount", "cmdClearCoinTotals", "Clear Coin Totals",
           lblCoin, lstCoin, lstCoinCount, cmdClearCoinTotals);
    // Wired outside the helper, which captures nothing and so can't reach the window, and after
    // it, because it is what creates the buttons.
    cmdClearBillTotals->setOnClick([this] { cmdClearBillTotals_Click(); });
    cmdClearCoinTotals->setOnClick([this] { cmdClearCoinTotals_Click(); });

    // Qt passes a tooltip request up to the parent, so this text also appears over controls on the
    // panel that have none of their own.
    Pictab[3]->setToolTip(s("Set Payout Level to 2"));
}

void frmQuillet::buildUsbPanel(QWidget *panel)
{
    lstUSBResults = new ListBox(panel, s("lstUSBResults"), {0, 360, 5535, 1740});
    ConnectHID = new CommandButton(panel, s("ConnectHID"), {240, 2280, 1335, 375}, s("Connect to HID"));
    Command1 = new CommandButton(panel, s("Command1"), {240, 2760, 1335, 375}, s("Command1"));
    // Has its handler attached below all the same; a disabled button just delivers no clicks.
    Command1->setEnabled(false);
    clearUSBResults = new CommandButton(panel, s("clearUSBResults"), {4320, 2280, 1095, 375}, s("Clear"),
                                        s("Clear above log"));
    ConnectHID->setOnClick([this] { ConnectHID_Click(); });
    Command1->setOnClick([this] { Command1_Click(); });
    clearUSBResults->setOnClick([this] { clearUSBResults_Click(); });
}

void frmQuillet::buildOtherPanel(QWidget *panel)
{
    // Keeps only the host name for the tooltips. Without a scheme QUrl reads an address as a path,
    // the host comes out empty and the tooltip ends after "website".
    const QString host = QUrl(QString::fromLatin1(build::webSiteAddress)).host();
    const QString visit = QStringLiteral("Visit our website ") + host;
    panel->setToolTip(visit);

    struct Opener {
        // A reference to the window's pointer, so that the loop's assignment reaches the member
        // and not a copy in the array.
        CommandButton *&button;
        const char *name;
        const char *caption;
        const char *toolTip;
        int top;
        // Names which opener to use without reading it yet; the function itself is fetched at the
        // click.
        std::function<void()> ScreenOpeners::*show;
    };
    const Opener openers[] = {
        {cmdShowLEDjump, "cmdShowLEDjump", "Show Sorvik board layout", "View Sorvik board layout", 360,
         &ScreenOpeners::sorvikLedJumpers},
        {cmdshowfrmConnector, "cmdshowfrmConnector", "Show Sorvik Connector Screen", "View Sorvik connector screen",
         1080, &ScreenOpeners::sorvikConnector},
        {cmdShowTamrellayout, "cmdShowTamrellayout", "Show Tamrel board layout", "View Tamrel board layout", 1800,
         &ScreenOpeners::tamrelLayout},
        {cmdShowTamrelconnectorscreen, "cmdShowTamrelconnectorscreen", "Show Tamrel Connector Screen",
         "Show Tamrel connector screen", 2520, &ScreenOpeners::tamrelConnector},
    };
    for (const Opener &o : openers) {
        o.button = new CommandButton(panel, s(o.name), {240, o.top, 1695, 615}, s(o.caption), s(o.toolTip));
        // Copies the member pointer because the array is gone when this function returns. Looking
        // it up at the click also means that an opener set later still counts.
        o.button->setOnClick([this, show = o.show] {
            // An opener may be unset, and the click then does nothing; calling an empty
            // std::function would throw.
            if (const auto &open = m_services.screens.*show)
                open();
        });
    }

    PLWOnline = new Label(panel, s("PLWOnline"), {2880, 480, 1935, 375}, s("Visit PLW Online"));
    PLWOnline->setFont(forms::arialFont(12, true, false, true));
    // Changes one role in a copy and sets it back, which leaves the label's other colours as they
    // were.
    QPalette palette = PLWOnline->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
    PLWOnline->setPalette(palette);
    PLWOnline->setToolTip(visit + QStringLiteral(" by clicking here"));
    PLWOnline->setOnClick([this] { openWebPage(); });
}

// Fills both menus. The ampersand marks the letter that opens a menu with Alt, and PLW Online
// leads to the same openWebPage as the label on the Other panel.
void frmQuillet::buildMenus()
{
    mnuFile = addMenu(s("mnuFile"), s("&File"));
    mnuFileExit = addMenuItem(mnuFile, s("mnuFileExit"), s("Exit"), [this] { mnuFileExit_Click(); },
                              QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuhelp = addMenu(s("mnuhelp"), s("&Help"));
    mnuPLWOnline = addMenuItem(mnuhelp, s("mnuPLWOnline"), s("PLW Online"), [this] { openWebPage(); });
    mnuhelpabout = addMenuItem(mnuhelp, s("mnuhelpabout"), s("About"), [this] {
        // The same guard as for the screen buttons: with no opener set, About does nothing.
        if (m_services.screens.about)
            m_services.screens.about();
    });
}

} // namespace quillet
