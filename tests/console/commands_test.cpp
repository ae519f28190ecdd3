// The command buttons of the device panels: each button's bytes and log line (from this test's own
// copy of the command table), the queue and DTR, the bill return that leaves the selection, failing
// steps, and the escrow toggle.
#include "console_fixture.h"

#include <QTest>

using quillet::forms::CommandButton;
using quillet::testing::ConsoleFixture;

namespace {

struct Command {
    const char *control;
    const char *caption;
    const char *toolTip;
    const char *bytes; // hex
    const char *logLine;
    const char *errorPrefix;
};

const Command commands[] = {
    {"BV_setup", "Setup", "Setup Bill Validator", "31", "Return Set-up information",
     "Error during Bill Validator Setup, "},
    {"BV_id", "Identify", "Identify the Bill Validator", "37 00", "Identify", "Error identifying Bill Validator, "},
    {"Stack_bill", "Stack Bill", "Stack Bill", "35 01", "Stack Bill", "Error stacking bill, "},
    {"cmdStacker", "Stacker Capacity Level", "Check the number of bills in the stacker", "36", "Stacker capacity level",
     "Error checking if stacker is full, "},
    {"cmdResetVal", "Reset", "Reset Bill Validator", "30", "Bill Validator Reset", "Error reseting Bill Validator, "},
    {"cmdBillReturn", "Return Bill in escrow", "Return bill in escrow position", "35 00", "Bill Returned from Escrow",
     "Error returning bill in escrow, "},
    {"EnableCashless", "Enable", "Enable Cashless Device", "14 01", "Reader Enabled",
     "Error enabling cashless device, "},
    {"DisableCashless", "Disable", "Disable Cashless Device", "14 00", "Reader Disabled",
     "Error disabling cashless device, "},
    {"cmdReadercancel", "Cancel Reader", "Abort payment media activities", "14 02", "Cashless device canceled",
     "Error canceling reader, "},
    {"cmdRevalReq", "Request Revalue", "Revalue Request", "15 00", "Request Revalue", "Error requesting revalue, "},
    {"cmdResetCashless", "Reset", "Reset Cashless Device", "10", "Cashless device reset",
     "Error reseting cashless device, "},
    {"cmdRequestID", "Request ID", "Request ID", "17 00", "Request ID", "Error requesting Cashless Device's ID, "},
    {"cmdVendRequest", "Request Vend", "Request Item Vend", "13 00", "Vend requested", "Error during vend request, "},
    {"Setup", "Setup", "Setup coin changer", "09", "Return Set-up Information", "Error during coin changer setup, "},
    {"ID", "Identify", "Identify Changer", "0F 00", "Identify", "Error identifing changer, "},
    {"Payout", "Payout Level2", "Run Payout Level test", "0F 02", "Payout Test", "Error running payout test, "},
    {"cmdTubeStatus", "Tube Status", "Obtain Tube Status", "0A", "Tube Status", "Error getting tube status, "},
    {"enable_all_coin_types", "Enable All Coin Types", "Signifie coins accepted", "0C FF FF FF FF", "Enable all Coins",
     "Error In Enabling All Coins, "},
    {"cmdResetChanger", "Reset", "Reset coin changer", "08", "Coin Changer Reset", "Error reseting changer, "},
    {"cmdDispenseNickel", "Dispense Nickel", "Dispense Nickel from changer", "0F 02 01", "Dispense Nickel",
     "Error In Dispensing Nickel, "},
    {"cmdDispenseDime", "Dispense Dime", "Dispense Dime from changer", "0D 11", "Dispense Dime",
     "Error In Dispensing Dime, "},
    {"cmdDispenseQuarter", "Dispense Quarter", "Dispense Quarter from changer", "0F 02 05", "Dispense Quarter",
     "Error In Dispensing Quarter, "},
    {"disable_all_coin_types", "Disable All Coin Types", "Disable all coin types", "0C 00 00 00 00",
     "Disable all Coins", "Error In Disabling All Coins, "},
};

const quillet::Error dtrFault(8020, QStringLiteral("  Error reading comm device  "));

CommandButton *button(const ConsoleFixture &console, const char *name)
{
    auto *found = console->findChild<CommandButton *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

QString l1(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void command_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(commands)); ++i)
            QTest::newRow(commands[i].control) << i;
    }
    // A press queues the bytes whole (zero bytes included), raises DTR, logs its line and selects it;
    // the bytes go out at the board's next CTS change.
    void command()
    {
        QFETCH(int, index);
        const Command &c = commands[index];
        const bool billReturn = QByteArray(c.control) == "cmdBillReturn";
        ConsoleFixture console;
        CommandButton *b = button(console, c.control);
        QCOMPARE(b->caption(), l1(c.caption));
        QCOMPARE(b->toolTip(), l1(c.toolTip));
        console->actionLogLine(QStringLiteral("before"));
        console.board->clearJournal();

        console.press(b);
        const QByteArray bytes = QByteArray::fromHex(QByteArray(c.bytes));
        QCOMPARE(console->MDB_output_string, bytes);
        QCOMPARE(console.actionLog(), (QStringList{QStringLiteral("before"), l1(c.logLine)}));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(billReturn ? 0 : 1));
        QCOMPARE(console.board->journalText(), QStringLiteral("dtr on"));

        console.board->toggleCts();
        console.settle();
        QCOMPARE(console.board->written(), bytes);

        // A failing step (here the DTR line) gives its error line with the row's prefix, selected,
        // and the press goes on: the command is queued and its line logged all the same.
        console.board->failSetDtr(dtrFault);
        console->MDB_output_string.clear();
        console.press(b);
        QCOMPARE(console->MDB_output_string, bytes);
        QCOMPARE(console.actionLog().mid(2),
                 (QStringList{l1(c.errorPrefix) + QStringLiteral("Error reading comm device - 8020"), l1(c.logLine)}));
        // The bill return selects its error line but not its own line.
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(billReturn ? 2 : 3));
    }

    // With no port open a press still queues and logs; DTR is kept for the port that opens next.
    void pressWithNoPortOpen()
    {
        ConsoleFixture::Options options;
        options.openCom1 = false;
        ConsoleFixture console(options);
        console.press(button(console, "cmdTubeStatus"));
        QCOMPARE(console->MDB_output_string, QByteArray("\x0A"));
        QCOMPARE(console.actionLog(), QStringList{QStringLiteral("Tube Status")});
        QVERIFY(console->comInterface.dtrEnable());
    }

    // There is no queue: of two presses before a CTS change only the second goes out.
    void secondPressReplacesTheFirst()
    {
        ConsoleFixture console;
        console.press(button(console, "enable_all_coin_types"));
        console.press(button(console, "cmdDispenseDime"));
        console.board->toggleCts();
        console.settle();
        QCOMPARE(console.board->written(), QByteArray("\x0D\x11"));
    }

    // The toggle's caption is its only state: Enable, Disable, Enable; "Clear All" leaves it.
    void escrowToggle()
    {
        ConsoleFixture console;
        CommandButton *toggle = console->cmdDTRtoggle;
        QCOMPARE(toggle->objectName(), QStringLiteral("cmdDTRtoggle"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Enable/Disable Escrow"));
        QCOMPARE(toggle->caption(), QStringLiteral("Enable Escrow"));

        console.press(toggle);
        QCOMPARE(console->MDB_output_string, QByteArray("\x34\x00\x1F\x00\x01", 5));
        QCOMPARE(console.lastLogLine(), QStringLiteral("Escrow Enabled"));
        QCOMPARE(toggle->caption(), QStringLiteral("Disable Escrow"));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(0));

        console.press(console->cmdClearAll);
        QCOMPARE(toggle->caption(), QStringLiteral("Disable Escrow"));

        console.press(toggle);
        QCOMPARE(console->MDB_output_string, QByteArray("\x34\x00\x1F\x00\x00", 5));
        QCOMPARE(console.actionLog(), QStringList{QStringLiteral("Escrow Disabled")});
        QCOMPARE(toggle->caption(), QStringLiteral("Enable Escrow"));

        // Any caption but "Enable Escrow" (case told apart) takes the disable branch.
        toggle->setCaption(QStringLiteral("enable escrow"));
        console.press(toggle);
        QCOMPARE(console.lastLogLine(), QStringLiteral("Escrow Disabled"));
        QCOMPARE(toggle->caption(), QStringLiteral("Enable Escrow"));
        QCOMPARE(console->comInterface.dtrEnable(), true);
    }

    // A failing step of the toggle: its error line, selected, then the rest of the same branch.
    void escrowToggleGoesOnAfterAFailingStep()
    {
        ConsoleFixture console;
        console.board->failSetDtr(dtrFault);
        console.press(console->cmdDTRtoggle);
        QCOMPARE(console.actionLog(),
                 (QStringList{QStringLiteral("Error enabling/disabling escrow, Error reading comm device - 8020"),
                              QStringLiteral("Escrow Enabled")}));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(1));
        QCOMPARE(console->MDB_output_string, QByteArray("\x34\x00\x1F\x00\x01", 5));
        QCOMPARE(console->cmdDTRtoggle->caption(), QStringLiteral("Disable Escrow"));
    }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
