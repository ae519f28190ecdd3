// The main window: its start-up state, where its controls stand, the tab panels, the count lists'
// pairing, and Load going on after a failing step.
#include "fake_services.h"
#include "frmQuillet.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

#include <stdexcept>

using quillet::frmQuillet;
using quillet::forms::Twips;

namespace {

// Starts from the fake back ends and replaces the locale, so the money text a test expects does
// not depend on the machine's settings. The set is returned by value: a test may break one service
// in its own copy without touching the next test's.
quillet::ConsoleServices services(QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
{
    quillet::ConsoleServices s = quillet::testing::fakeServices();
    s.locale = locale;
    return s;
}

// Collects the texts from row 0 up to count() - 1, so that one QCOMPARE against a QStringList
// checks the number of rows, their order and their wording together. An empty list gives an empty
// result.
QStringList rows(const quillet::forms::ListBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->text(i);
    return result;
}

// Looks a control up by its object name. findChild searches all levels below the window, so
// controls inside frames and tab panels are found too; an unknown name gives a null pointer, which
// the caller has to check before use.
QWidget *control(const frmQuillet &w, const QString &name)
{
    return w.findChild<QWidget *>(name);
}

} // namespace

// Drives the real window over fake back ends. Each test builds its own frmQuillet, so no state
// passes from one test to the next, and load() is called explicitly because construction alone is
// not the started-up state.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two locales that differ in the currency symbol, its place and the decimal separator, so a
    // total put together with a fixed "$" or a fixed point fails the second row.
    void startUpState_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("total");
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates)
                                       << QStringLiteral("Money Received so far: $0.00");
        // The German text has a no-break space (U+00A0) before the euro sign (U+20AC). A plain
        // space here looks the same but does not compare equal.
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany)
                                 << QStringLiteral("Money Received so far: 0,00\u00A0\u20AC");
    }
    void startUpState()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, total);
        frmQuillet w(services(locale));
        w.load();

        QCOMPARE(w.caption(), QStringLiteral("Quillet Interface "));
        // The tab strip counts from 1, while current_tab_index and Pictab count from 0: selected
        // tab 1 goes with index 0 and panel Pictab[0].
        QCOMPARE(w.TabStrip1->selectedItemIndex(), 1);
        QCOMPARE(w.current_tab_index, std::int16_t(0));
        for (int i = 0; i < 6; ++i) {
            // The window has not been shown, so isVisible() would be false for every panel.
            // isVisibleTo(&w) tells whether the panel would show once the window does, and
            // isEnabledTo(&w) likewise leaves the window's own state out.
            QCOMPARE(w.Pictab[i]->isVisibleTo(&w), i == 0);
            QCOMPARE(w.Pictab[i]->isEnabledTo(&w), i == 0);
        }
        QCOMPARE(w.lstActionLog->count(), 0);
        QCOMPARE(w.List1->count(), 0);
        QCOMPARE(rows(w.lstCoin), QStringList({"Nickel", "Dime", "Quarter", "Canadian Dollar", "Canadian Two Dollar"}));
        QCOMPARE(rows(w.lstBill), QStringList({"$1", "$2", "$5", "$10", "$20"}));
        // Five rows of "0", one for each coin name above. The pairing works by row number, so a
        // names list and its counts list need the same length.
        QCOMPARE(rows(w.lstCoinCount), QStringList(5, QStringLiteral("0")));
        QCOMPARE(rows(w.lstBillCount), QStringList(5, QStringLiteral("0")));
        QCOMPARE(rows(w.lstDebugging), QStringList({"In Buffer Count", "Input Buffer Lenght", "Buffer Content"}));
        // The empty value is one space, not an empty string, in each of the three rows.
        QCOMPARE(rows(w.lstDebuggingValue), QStringList(3, QStringLiteral(" ")));
        // InitializeCount selects row 0 of three lists; the pairing selects row 0 of their partners.
        for (auto *list : {w.lstCoin, w.lstCoinCount, w.lstBill, w.lstBillCount, w.lstDebugging, w.lstDebuggingValue})
            QCOMPARE(list->listIndex(), std::int16_t(0));
        QCOMPARE(w.lblTotalReceived->caption(), total);
        QCOMPARE(w.lblSpecialInstruction->caption(), QStringLiteral("Special Instructions:"));
        QCOMPARE(w.total_money_received, 0);
        QVERIFY(w.MDB_output_string.isEmpty());
        QVERIFY(!w.comInterface.portOpen());
        QVERIFY(!w.comInterface.dtrEnable());
        QVERIFY(!w.Command1->isEnabled());
        // The first four options (0 to 3) can be chosen; 4 and 5 are there but disabled.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.Option[i]->isEnabled(), i < 4);
        QVERIFY(!w.Text1->isEnabled());
        QVERIFY(!w.TransHex->isEnabled());
    }

    // Every panel lies exactly over the tab strip's client area, without a border.
    void panelsCoverTheClientArea()
    {
        frmQuillet w(services());
        w.load();
        // The hidden panels are measured as well: geometry does not depend on visibility, and a
        // misplaced panel would otherwise be noticed only after its tab is chosen.
        for (auto *panel : w.Pictab) {
            const Twips t = quillet::forms::twipsOf(panel);
            QCOMPARE(t.left, static_cast<int>(w.TabStrip1->clientLeft()));
            QCOMPARE(t.top, static_cast<int>(w.TabStrip1->clientTop()));
            QCOMPARE(t.width, static_cast<int>(w.TabStrip1->clientWidth()));
            QCOMPARE(t.height, static_cast<int>(w.TabStrip1->clientHeight()));
            QCOMPARE(panel->border(), quillet::forms::PictureBox::Border::None);
        }
    }

    // Follows one window through the tabs 1, 1, 2, 5 and, by mouse, the last one. Each step relies
    // on the state the step before it left, so the order matters.
    void tabSwitching()
    {
        frmQuillet w(services());
        w.load();
        w.TabStrip1->setSelected(1); // the tab that shows: nothing changes
        QCOMPARE(w.current_tab_index, std::int16_t(0));
        QVERIFY(w.Pictab[0]->isVisibleTo(&w));

        w.TabStrip1->setSelected(2);
        QCOMPARE(w.current_tab_index, std::int16_t(1));
        // A jump over several tabs: from index 1 to index 5 - 1 = 4. The panel to hide is the one
        // that was showing, Pictab[1], not the neighbour of the new one.
        w.TabStrip1->setSelected(5);
        QVERIFY(w.Pictab[4]->isVisibleTo(&w));
        QVERIFY(w.Pictab[4]->isEnabledTo(&w));
        QVERIFY(!w.Pictab[1]->isVisibleTo(&w));
        QCOMPARE(w.current_tab_index, std::int16_t(4));
        // Counts over all panels, because the checks above look at two of them only and would miss
        // a third one left showing.
        int showing = 0;
        for (auto *panel : w.Pictab)
            showing += panel->isVisibleTo(&w) ? 1 : 0;
        QCOMPARE(showing, 1);

        // The operator's click on a tab does the same.
        w.show();
        // QTabBar counts from 0, unlike setSelected: tabRect(5) is the sixth tab, whereas
        // setSelected(5) above chose the fifth. The click must therefore end at index 5.
        const QRect otherTab = w.TabStrip1->tabBar()->tabRect(5);
        QTest::mouseClick(w.TabStrip1->tabBar(), Qt::LeftButton, {}, otherTab.center());
        QCOMPARE(w.current_tab_index, std::int16_t(5));
        // With the window now shown, isVisible() gives the real state on screen.
        QVERIFY(w.Pictab[5]->isVisible());
        QVERIFY(!w.Pictab[4]->isVisible());
    }

    // Checks the pairing from the counts and values side to the names side, once through a mouse
    // click and once through a selection made by code.
    void pairingFollowsTheOperatorsClick()
    {
        frmQuillet w(services());
        w.load();
        w.show();
        w.TabStrip1->setSelected(4);
        // The click goes to the viewport, since that is the child widget of a scrolling list that
        // receives the mouse. Tab 4 is selected first so that the list is showing when it is
        // clicked.
        QTest::mouseClick(w.lstCoinCount->viewport(), Qt::LeftButton, {}, w.lstCoinCount->rowRect(3).center());
        QCOMPARE(w.lstCoin->listIndex(), std::int16_t(3));
        w.lstDebuggingValue->setListIndex(2);
        QCOMPARE(w.lstDebugging->listIndex(), std::int16_t(2));
    }

    // InitializeCount leaves the USB results and both labels alone.
    void initializeCountLeavesOtherControls()
    {
        frmQuillet w(services());
        w.load();
        // The values are planted after load() and differ from the start-up ones, so a control that
        // InitializeCount wrote to would show it.
        w.lstUSBResults->addItem(QStringLiteral("kept"));
        w.lblTotalReceived->setCaption(QStringLiteral("Total Money Received so far: 3.00"));
        w.lblSpecialInstruction->setCaption(QStringLiteral("Tube Jam"));
        w.List1->addItem(QStringLiteral("08 50 00"));
        w.InitializeCount();
        QCOMPARE(rows(w.lstUSBResults), QStringList({"kept"}));
        QCOMPARE(w.lblTotalReceived->caption(), QStringLiteral("Total Money Received so far: 3.00"));
        QCOMPARE(w.lblSpecialInstruction->caption(), QStringLiteral("Tube Jam"));
        // The counterpart to the checks above: List1 is emptied, which proves that InitializeCount
        // did its work and did not merely leave everything as it was.
        QCOMPARE(w.List1->count(), 0);
    }

    // A failing step of Load adds its error line, selected, and Load goes on with the next step.
    void loadGoesOnAfterAFailingStep()
    {
        auto s = services();
        // The error text has a space at each end. The expected line has a single space before
        // "The" and a single one before the dash, so those spaces must not be doubled. The second
        // minus sign belongs to the number.
        s.screens.splash = [] { throw quillet::Error(-2147024809, QStringLiteral(" The parameter is incorrect. ")); };
        frmQuillet w(s);
        w.load();
        QCOMPARE(rows(w.lstActionLog), QStringList({"Error in form load, The parameter is incorrect. - -2147024809"}));
        QCOMPARE(w.lstActionLog->listIndex(), std::int16_t(0));
        QVERIFY(w.Pictab[0]->isVisibleTo(&w));
        QVERIFY(!w.Pictab[3]->isVisibleTo(&w));
        // The filled coin list and the panel states show that the rest of the start-up took place
        // despite the error.
        QCOMPARE(w.lstCoin->count(), 5);
    }

    // Controls keep fixed positions, so shrinking the window must change neither a label's nor a
    // panel's geometry.
    void resizingMovesNoControl()
    {
        frmQuillet w(services());
        w.load();
        // Shown before resizing because Qt holds back the resize event of a hidden widget; without
        // this, code that reacts to the event would not have run when the geometry is compared.
        w.show();
        const QRect before = w.lblSpecialInstruction->geometry();
        const QRect panel = w.Pictab[0]->geometry();
        w.resize(w.width() - 200, w.height() - 150);
        QCOMPARE(w.lblSpecialInstruction->geometry(), before);
        QCOMPARE(w.Pictab[0]->geometry(), panel);
    }

    // Where the controls stand, as the window's layout gives them (twips, within their container).
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        struct Row {
            const char *name;
            int x, y, width, height;
        };
        // At 15 twips to the pixel, every value here is a multiple of 15 (4935 is 329 pixels).
        // Widgets sit on whole pixels, so a value off that grid could not be matched exactly. The
        // six exit buttons share one position because each is measured within its own container.
        const Row table[] = {
            {"List1", 120, 0, 4935, 2370},
            {"Command3", 4200, 2400, 855, 375},
            {"fraDebugging", 120, 2760, 4935, 4455},
            {"lblActionLog", 120, 240, 4695, 375},
            {"lstActionLog", 120, 600, 4695, 1530},
            {"lblDebugging", 120, 2280, 4695, 375},
            {"lstDebugging", 120, 2640, 2055, 1740},
            {"lstDebuggingValue", 2160, 2640, 2655, 1740},
            {"cmdClearAll", 240, 7320, 1695, 375},
            {"lblTotalReceived", 2160, 7320, 2895, 375},
            {"lblSpecialInstruction", 120, 7800, 4935, 375},
            {"TabStrip1", 5160, 0, 5775, 8295},
            {"Frame2", 240, 240, 1695, 2295},
            {"cmdExitSetup", 4200, 7320, 1215, 375},
            {"cmdExitBillVal", 4200, 7320, 1215, 375},
            {"cmdExitCashless", 4200, 7320, 1215, 375},
            {"cmdExitChanger", 4200, 7320, 1215, 375},
            {"cmdExitUSB", 4200, 7320, 1215, 375},
            {"cmdExitother", 4200, 7320, 1215, 375},
            {"BV_setup", 240, 360, 1695, 375},
            {"BV_id", 240, 840, 1695, 375},
            {"Stack_bill", 240, 1320, 1695, 375},
            {"cmdStacker", 240, 1800, 1695, 495},
            {"cmdResetVal", 2160, 360, 1695, 375},
            {"cmdDTRtoggle", 2160, 840, 1695, 375},
            {"cmdBillReturn", 2160, 1320, 1695, 375},
            {"EnableCashless", 240, 360, 1695, 375},
            {"cmdRevalReq", 240, 1800, 1695, 375},
            {"cmdVendRequest", 2160, 1320, 1695, 375},
            {"Setup", 240, 360, 1695, 375},
            {"enable_all_coin_types", 240, 2280, 1695, 495},
            {"disable_all_coin_types", 2160, 2280, 1695, 495},
            {"cmdDispenseQuarter", 2160, 1800, 1695, 375},
            {"cmdBillPDF", 240, 2640, 1695, 495},
            {"cmdCashlessPDF", 240, 2520, 1695, 495},
            {"cmdCoinPDF", 240, 3120, 1695, 495},
            {"lstUSBResults", 0, 360, 5535, 1740},
            {"ConnectHID", 240, 2280, 1335, 375},
            {"Command1", 240, 2760, 1335, 375},
            {"clearUSBResults", 4320, 2280, 1095, 375},
            {"Label5", 0, 0, 255, 255},
            {"cmdShowLEDjump", 240, 360, 1695, 615},
            {"cmdshowfrmConnector", 240, 1080, 1695, 615},
            {"cmdShowTamrellayout", 240, 1800, 1695, 615},
            {"cmdShowTamrelconnectorscreen", 240, 2520, 1695, 615},
            {"PLWOnline", 2880, 480, 1935, 375},
        };
        // The control's name is also the row's tag, so a failure names the control. A new control
        // needs only a new line in the table.
        for (const Row &r : table)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.x << r.y << r.width << r.height;
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        frmQuillet w(services());
        w.load();
        QWidget *widget = control(w, name);
        // Stops here with the missing name in the message, before the null pointer is used.
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(quillet::forms::twipsOf(widget), (Twips{x, y, width, height}));
    }

    // The Coin Changer panel's tooltip shows over every control of the panel that has none of its
    // own; the others show theirs. Qt asks the widget under the mouse (a list's viewport), which
    // passes the request up to its parent when it has no tooltip.
    void coinPanelToolTip_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("toolTip");
        const QString panel = QStringLiteral("Set Payout Level to 2");
        QTest::newRow("the panel") << QStringLiteral("Pictab_3") << panel;
        QTest::newRow("lstCoin") << QStringLiteral("lstCoin") << panel;
        QTest::newRow("lstCoinCount") << QStringLiteral("lstCoinCount") << panel;
        QTest::newRow("lblCoin") << QStringLiteral("lblCoin") << panel;
        QTest::newRow("Label4") << QStringLiteral("Label4") << panel;
        QTest::newRow("cmdClearCoinTotals")
            << QStringLiteral("cmdClearCoinTotals") << QStringLiteral("Clear Coin Totals");
        QTest::newRow("Payout") << QStringLiteral("Payout") << QStringLiteral("Run Payout Level test");
    }
    void coinPanelToolTip()
    {
        // This local variable hides the helper function control() above, which is why the widget
        // is looked up with findChild directly.
        QFETCH(QString, control);
        QFETCH(QString, toolTip);
        frmQuillet w(services());
        w.load();
        // Tab 4 brings Pictab[3] to the front. widgetAt finds only what is really on screen, so
        // the tab must be chosen and the window exposed before the lookup.
        w.TabStrip1->setSelected(4);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *target = w.findChild<QWidget *>(control);
        QVERIFY(target);
        // A point of the control that no other control covers: the panel's own is its lower right corner.
        const QPoint local =
            target == w.Pictab[3] ? target->rect().bottomRight() - QPoint(4, 4) : target->rect().center();
        const QPoint global = target->mapToGlobal(local);
        QWidget *underMouse = QApplication::widgetAt(global);
        // widgetAt gives the innermost widget, which for a list is its viewport, hence the test
        // for a descendant. A null result, or a point covered by another window, fails here too,
        // before the pointer is used.
        QVERIFY(underMouse == target || target->isAncestorOf(underMouse));

        QToolTip::hideText();
        // The event carries the same point twice, in the receiving widget's coordinates and in the
        // screen's. sendEvent delivers it at once, so the tooltip can be checked without waiting
        // for the hover delay.
        QHelpEvent event(QEvent::ToolTip, underMouse->mapFromGlobal(global), global);
        QCoreApplication::sendEvent(underMouse, &event);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), toolTip);
        QToolTip::hideText();
    }

    // The window is wired whole or not at all: it makes up for no missing back end.
    void refusesIncompleteServices_data()
    {
        // The number only selects a case of the switch in the test; 3 falls to its default.
        QTest::addColumn<int>("missing");
        QTest::newRow("serial devices") << 0;
        QTest::newRow("HID control") << 1;
        QTest::newRow("HID control made") << 2;
        QTest::newRow("opener") << 3;
    }
    void refusesIncompleteServices()
    {
        QFETCH(int, missing);
        auto s = services();
        switch (missing) {
        case 0:
            s.serialDevices.reset();
            break;
        case 1:
            s.hidControl = {};
            break;
        case 2:
            // Unlike the case before, the function exists but yields no control. Checking that the
            // function is set is not enough: its result has to be checked too.
            s.hidControl = [] { return std::unique_ptr<quillet::hid::HidControl>(); };
            break;
        default:
            s.opener.reset();
        }
        // load() is never called, so the exception has to come from the constructor.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, frmQuillet{s});
    }

    void windowAndMenus()
    {
        frmQuillet w(services());
        w.load();
        // 15 twips to the pixel: the client area is 10920 / 15 = 728 pixels wide and 8250 / 15 =
        // 550 high.
        QCOMPARE(w.client()->width() * 15, 10920);
        QCOMPARE(w.client()->height() * 15, 8250);
        QCOMPARE(w.mnuFile->title(), QStringLiteral("&File"));
        QCOMPARE(w.mnuFileExit->text(), QStringLiteral("Exit"));
        QCOMPARE(w.mnuFileExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(w.mnuhelp->title(), QStringLiteral("&Help"));
        QCOMPARE(w.mnuPLWOnline->text(), QStringLiteral("PLW Online"));
        QCOMPARE(w.mnuhelpabout->text(), QStringLiteral("About"));
        QVERIFY(w.windowFlags().testFlag(Qt::Tool));
        const char *const tabs[] = {"Setup", "Bill Validator", "Cashless Device", "Coin Changer", "USB", "Other"};
        // The count is checked first, so the loop asks only for captions of tabs that exist. The
        // strip counts from 1, hence i + 1.
        QCOMPARE(w.TabStrip1->tabCount(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.TabStrip1->tabCaption(i + 1), QString::fromLatin1(tabs[i]));
        QCOMPARE(w.Pictab[3]->toolTip(), QStringLiteral("Set Payout Level to 2"));
        // The options count from 0 and the ports from 1, so Option[2] is port 3.
        QCOMPARE(w.Option[2]->toolTip(), QStringLiteral("Use Comm Port 3 for communication"));
        QCOMPARE(w.Command3->toolTip(), QStringLiteral("Clear above log"));
        QCOMPARE(w.cmdClearAll->toolTip(), QStringLiteral("Clear above logs"));
        // The trailing space is part of the caption; the coin label's has none.
        QCOMPARE(w.lblBill->caption(), QStringLiteral("Bill Totals "));
        QCOMPARE(w.lblCoin->caption(), QStringLiteral("Coin Totals"));
        // QFont::family() returns the family that was asked for, so this does not depend on Arial
        // being installed.
        QCOMPARE(w.font().family(), QStringLiteral("Arial"));
    }
};

// Provides main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
