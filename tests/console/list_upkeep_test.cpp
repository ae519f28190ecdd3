// Clearing the console: "Clear All", the totals Clear buttons of the bill and coin panels, the Clear
// button under the raw receive list, and the pairing of the two-column lists.
#include "console_fixture.h"

#include <QTest>

using quillet::testing::ConsoleFixture;
using quillet::testing::rowsOf;

namespace {

// Both coin lists share this row order: the credit 08 51 08 used below counts in row 1, the Dime.
// A credit also rewrites the name in its row, to "Dime received ", so finding these texts again
// shows that the list was rebuilt.
const QStringList coinNames = {QStringLiteral("Nickel"), QStringLiteral("Dime"), QStringLiteral("Quarter"),
                               QStringLiteral("Canadian Dollar"), QStringLiteral("Canadian Two Dollar")};
// A credited bill keeps its name: after 30 82 09, row 2 still reads "$5" and its count shows the
// credit.
const QStringList billNames = {QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$5"), QStringLiteral("$10"),
                               QStringLiteral("$20")};
const QStringList zeros(5, QStringLiteral("0"));

// Coins, bills and status replies, as a session at the bench leaves them.
void busySession(ConsoleFixture &console)
{
    // Later cases lean on this mix: 30 82 09 comes twice, so the $5 row is already counted before
    // a Clear, and the session leaves 1 in row 4 of the coin counts, which clearRawList reads.
    for (const char *chunk : {"08 50 06", "08 52 00", "30 82 09", "30 82 09", "08 07", "08 45 00"})
        console.deliver(chunk);
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table that its
// namesake runs through row by row. Each run builds a fresh ConsoleFixture, so no list, total or
// log carries over.
class ListUpkeepTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearAll_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates);
        // The fixed text, whatever the regional settings.
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany);
    }
    void clearAll()
    {
        QFETCH(QLocale, locale);
        ConsoleFixture::Options options;
        options.locale = locale;
        ConsoleFixture console(options);
        busySession(console);
        console->lstUSBResults->addItem(QStringLiteral("usb row"));
        // Sets up two things that the clearing must leave alone: the command in MDB_output_string
        // and the caption of this button.
        console.press(console->cmdDTRtoggle);
        const QByteArray pending = console->MDB_output_string;
        // Guards the case itself: had the session left the first coin name as it was, the
        // comparison with coinNames below would prove nothing.
        QVERIFY(console->lstCoin->list(0) != coinNames[0]);

        console.press(console->cmdClearAll);
        QCOMPARE(rowsOf(console->lstCoin), coinNames);
        QCOMPARE(rowsOf(console->lstCoinCount), zeros);
        QCOMPARE(rowsOf(console->lstBill), billNames);
        QCOMPARE(rowsOf(console->lstBillCount), zeros);
        QCOMPARE(console.debugValues(), QStringList(3, QStringLiteral(" ")));
        for (quillet::forms::ListBox *list : {console->lstCoin, console->lstCoinCount, console->lstBill,
                                              console->lstBillCount, console->lstDebugging, console->lstDebuggingValue})
            QCOMPARE(list->listIndex(), std::int16_t(0));
        QCOMPARE(console.actionLog(), QStringList());
        QCOMPARE(console.list1(), QStringList());
        QCOMPARE(console.totalLabel(), QStringLiteral("Money Received so far: $0.00"));
        QCOMPARE(console.instruction(), QStringLiteral("Special Instructions:"));
        QCOMPARE(console->total_money_received, std::int64_t(0));
        // What it leaves alone.
        QCOMPARE(rowsOf(console->lstUSBResults), QStringList{QStringLiteral("usb row")});
        QCOMPARE(console->MDB_output_string, pending);
        QCOMPARE(console->cmdDTRtoggle->caption(), QStringLiteral("Disable Escrow"));
        QVERIFY(console->comInterface.portOpen());

        // The next credit counts from 0, in its row and in the total.
        console.deliver("08 51 08");
        QCOMPARE(console->lstCoinCount->list(1), QStringLiteral("1"));
        // The total is held in cents: a dime makes 10 here, not the session's sum plus 10.
        QCOMPARE(console->total_money_received, std::int64_t(10));
    }

    void clearTotals_data()
    {
        QTest::addColumn<bool>("coins");
        QTest::newRow("bill totals") << false;
        QTest::newRow("coin totals") << true;
    }
    // A totals Clear rebuilds its own pair of lists only; the total and the other pair stay.
    void clearTotals()
    {
        QFETCH(bool, coins);
        ConsoleFixture console;
        busySession(console);
        const QString label = console.totalLabel();
        const std::int64_t total = console->total_money_received;
        // One body serves both panels: coins picks the pair to be cleared, and the other pair is
        // held against its earlier rows.
        quillet::forms::ListBox *names = coins ? console->lstCoin : console->lstBill;
        quillet::forms::ListBox *counts = coins ? console->lstCoinCount : console->lstBillCount;
        quillet::forms::ListBox *otherNames = coins ? console->lstBill : console->lstCoin;
        quillet::forms::ListBox *otherCounts = coins ? console->lstBillCount : console->lstCoinCount;
        const QStringList otherNamesBefore = rowsOf(otherNames);
        const QStringList otherCountsBefore = rowsOf(otherCounts);
        const QStringList log = console.actionLog();
        // Row 3 is selected first so that the return to row 0 shows. The pairing takes the counts
        // list to row 3 as well, so both index checks below start from a moved selection.
        names->setListIndex(3);

        console.press(coins ? console->cmdClearCoinTotals : console->cmdClearBillTotals);
        QCOMPARE(rowsOf(names), coins ? coinNames : billNames);
        QCOMPARE(rowsOf(counts), zeros);
        QCOMPARE(names->listIndex(), std::int16_t(0));
        QCOMPARE(counts->listIndex(), std::int16_t(0));
        QCOMPARE(rowsOf(otherNames), otherNamesBefore);
        QCOMPARE(rowsOf(otherCounts), otherCountsBefore);
        QCOMPARE(console.totalLabel(), label);
        QCOMPARE(console->total_money_received, total);
        QCOMPARE(console.actionLog(), log);

        // The next credit of the pair counts 1; the total grows from where it was.
        console.deliver(coins ? "08 51 08" : "30 82 09");
        // Row 1 is the dime, row 2 the $5 bill. The session had already credited two $5 bills, so
        // a 1 in that row means the count started again from 0.
        QCOMPARE(counts->list(coins ? 1 : 2), QStringLiteral("1"));
        QCOMPARE(names->list(coins ? 1 : 2), coins ? QStringLiteral("Dime received ") : QStringLiteral("$5"));
        QCOMPARE(console->total_money_received, total + (coins ? 10 : 500));
    }

    // Command3 empties List1 alone.
    void clearRawList()
    {
        ConsoleFixture console;
        busySession(console);
        const QStringList log = console.actionLog();
        const QStringList debug = console.debugValues();
        console.press(console->Command3);
        QCOMPARE(console.list1(), QStringList());
        QCOMPARE(console.actionLog(), log);
        QCOMPARE(console.debugValues(), debug);
        // The session's count in row 4 is still there, so this button did not rebuild the coin
        // lists.
        QCOMPARE(console->lstCoinCount->list(4), QStringLiteral("1"));
    }

    // A click on either list of a pair selects the same row in its partner, "no row" included.
    void pairing_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<int>("row");
        const auto pair = [](const char *a, const char *b, int row) {
            // The row number belongs in the tag because lstCoin is clicked twice, with row 4 and
            // with row -1, and the two runs must be told apart.
            QTest::addRow("%s row %d", a, row) << QString::fromLatin1(a) << QString::fromLatin1(b) << row;
        };
        pair("lstCoinCount", "lstCoin", 3);
        pair("lstCoin", "lstCoinCount", 4);
        pair("lstBill", "lstBillCount", 2);
        pair("lstBillCount", "lstBill", 1);
        pair("lstDebuggingValue", "lstDebugging", 2);
        pair("lstDebugging", "lstDebuggingValue", 1);
        pair("lstCoin", "lstCoinCount", -1);
    }
    void pairing()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, partner);
        QFETCH(int, row);
        ConsoleFixture console;
        // The table can hold only names, as it is filled before the window of the case exists.
        // findChild looks a list up by object name and gives null if there is none.
        auto *a = console->findChild<quillet::forms::ListBox *>(clicked);
        auto *b = console->findChild<quillet::forms::ListBox *>(partner);
        QVERIFY(a && b);
        a->setListIndex(static_cast<std::int16_t>(row));
        QCOMPARE(b->listIndex(), std::int16_t(row));
        // The partner is paired back to this list, so its own change must not move the row chosen
        // here.
        QCOMPARE(a->listIndex(), std::int16_t(row));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ListUpkeepTest)
#include "list_upkeep_test.moc"
