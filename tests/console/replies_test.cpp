// The reply table seen from the line: every credit code and every status code delivered by the board,
// checked against this test's own copy of the two tables (typed in here, not taken from the code), and
// the "CC" row with its further read of the port.
#include "console_fixture.h"
#include "receive_loop.h"

#include <QTest>

using quillet::testing::ConsoleFixture;
using quillet::testing::fixedStamp;

namespace {

struct Credit {
    const char *code;
    bool coin; // lstCoin/lstCoinCount, else lstBill/lstBillCount
    int row;
    const char *nameText;
    int cents;
    const char *logLine;
};

// Rows 1 to 17 of the reply table.
const Credit credits[] = {
    {"08 50 00", true, 0, "Nickel (Tube Low)", 5, "Received a Nickel, Warning Nickel Tube Low"},
    {"08 50 06", true, 0, "Nickel received", 5, "Received a Nickel"},
    {"08 40 4C", true, 0, "Nickel received (Tube Full)", 5, "Received a Nickel, Nickel Tube Full"},
    {"08 51 00", true, 1, "Dime (Tube Low)", 10, "Received a Dime, Warning Dime Tube Low"},
    {"08 51 08", true, 1, "Dime received ", 10, "Received a Dime"},
    {"08 41 6B", true, 1, "Dime received (Tube Full)", 10, "Received a Dime, Dime Tube Full"},
    {"08 52 00", true, 2, "Quarter (Tube Low)", 25, "Received a Quarter, Warning Quarter Tube Low"},
    {"08 52 06", true, 2, "Quarter ", 25, "Received a Quarter"},
    {"08 42 4B", true, 2, "Quarter (Tube Full)", 25, "Received a Quarter, Quarter Tube Full"},
    {"08 42 15", true, 2, "Quarter received (Tube Full)", 25, "Received a Quarter, Quarter Tube Full"},
    {"08 44 00", true, 3, "Canadian Dollar ", 100, "Received a Canadian Dollar Coin"},
    {"08 45 00", true, 4, "Canadian Two Dollar", 200, "Received a Canadian Two Dollar Coin"},
    {"30 80 09", false, 0, "$1", 100, "Received a One Dollar Bill - ($1)"},
    {"30 81 09", false, 1, "$2", 200, "Received a Two Dollar Bill - ($2)"},
    {"30 82 09", false, 2, "$5", 500, "Received a Five Dollar Bill - ($5)"},
    {"30 83 09", false, 3, "$10", 1000, "Received a Ten Dollar Bill - ($10)"},
    {"30 84 09", false, 4, "$20", 2000, "Received a Twenty Dollar Bill - ($20)"},
};

struct Status {
    const char *code;
    const char *caption;
    const char *logLine;
};

// Rows 18 to 62 of the reply table, less "CC" (row 42), which has its own tests.
const Status statuses[] = {
    {"02", "Dispensing coin", "Dispensing coin"},
    {"08 90 00", "Dispensing Nickel", "Dispensing Nickel - Code (08 90 00) "},
    {"08 90 06", "Dispensing Nickel", "Dispensing Nickel - Code (08 90 06)"},
    {"08 90 4C", "Dispensing Nickel", "Dispensing Nickel - Code (08 90 4C)"},
    {"08 91 00", "Dispensing Dime", "Dispensing Dime - Code (08 91 00)"},
    {"08 91 08", "Dispensing Dime", "Dispensing Dime - Code (08 91 08)"},
    {"08 91 6B", "Dispensing Dime", "Dispensing Dime - Code (08 91 6B)"},
    {"08 92 00", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 00)"},
    {"08 92 06", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 06)"},
    {"08 92 4B", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 4B)"},
    {"08 92 15", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 15)"},
    {"08 70 00", "Nickel rejected", "Nickel rejected - Code (08 70 00)"},
    {"08 70 06", "Nickel rejected", "Nickel rejected - Code (08 70 06)"},
    {"08 70 4C", "Nickel rejected", "Nickel rejected - Code (08 70 4C)"},
    {"08 71 00", "Dime rejected", "Dime rejected - Code (08 71 00)"},
    {"08 71 08", "Dime rejected", "Dime rejected - Code (08 71 08)"},
    {"08 71 6B", "Dime rejected", "Dime rejected - Code (08 71 6B)"},
    {"08 72 00", "Quarter rejected", "Quarter rejected - Code (08 72 00)"},
    {"08 72 06", "Quarter rejected", "Quarter rejected - Code (08 72 06)"},
    {"08 72 4B", "Quarter rejected", "Quarter rejected - Code (08 72 4B)"},
    {"08 74 00", "Dollar Coin rejected", "Dollar Coin rejected - Code (08 74 00)"},
    {"08 75 00", "Two Dollar Coin rejected", "Two Dollar Coin rejected - Code (08 75 00)"},
    {"08 01", "Coin Returned", "Coin Returned - Code (08 01)"},
    {"08 21", "Bad Coin or Slug", "Coin Returned - Code (08 21)"},
    {"08 03", "No credit", "No credit- Code (08 03)"},
    {"08 04", "Defective sensor", "Defective sensor - Code (08 04)"},
    {"08 05", "Double Arrival", "Double Arrival - Code (08 05)"},
    {"08 06", "Acceptor unplugged", "Acceptor unplugged - Code (08 06)"},
    {"08 07", "Tube Jam", "Tube Jam - Code (08 07)"},
    {"08 08", "Checksum error", "Checksum error - Code (08 08)"},
    {"08 09", "Routing error", "Routing error - Code (08 09)"},
    {"08 0A", "Changer busy", "Changer busy - Code (08 0A)"},
    {"08 0C", "Coin jam", "Coin jam - Code (08 0C)"},
    {"30 01", "Defective motor", "Defective motor - Code (30 01)"},
    {"30 02", "Sensor problem", "Sensor problem - Code (30 02)"},
    {"30 03", "Validator Busy", "Validator Busy - Code (30 03)"},
    {"30 04", "ROM Checksum Error", "ROM Checksum Error - Code (30 04)"},
    {"30 05", "Validator jammed", "Validator jammed - Code (30 05)"},
    {"30 06", "Validator was reset", "Validator was reset - Code (30 06)"},
    {"30 07", "Bill Removed", "Bill Removed - Code (30 07)"},
    {"30 08", "Cash box out of position", "Cash box out of position - Code (30 08)"},
    {"30 0A", "Invalid escrow request", "Invalid escrow request - Code (30 0A)"},
    {"30 0B", "Bill rejected", "Bill rejected - Code (30 0B)"},
    {"30 14", "Bill not accepted", "Bill not accepted - Code (30 14)"},
};

const QStringList coinNames = {QStringLiteral("Nickel"), QStringLiteral("Dime"), QStringLiteral("Quarter"),
                               QStringLiteral("Canadian Dollar"), QStringLiteral("Canadian Two Dollar")};
const QStringList billNames = {QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$5"), QStringLiteral("$10"),
                               QStringLiteral("$20")};
const QStringList zeros(5, QStringLiteral("0"));

QString l1(const char *text)
{
    return QString::fromLatin1(text);
}

QString total(const char *amount)
{
    return QStringLiteral("Total Money Received so far: ") + l1(amount);
}

// A port whose reads are scripted: the chunk that carries "CC", then what the further read finds.
class ScriptedReads : public quillet::ReceiveSource {
public:
    explicit ScriptedReads(QList<QByteArray> reads) : m_reads(std::move(reads)) {}
    std::int16_t inBufferCount() override
    {
        return static_cast<std::int16_t>(m_reads.isEmpty() ? 0 : m_reads.first().size());
    }
    QByteArray input() override { return m_reads.isEmpty() ? QByteArray() : m_reads.takeFirst(); }
    std::int16_t inputLen() override { return 0; }

private:
    QList<QByteArray> m_reads;
};

// Runs the window's receive loop on scripted reads, under the trap that OnComm uses.
void receive(ConsoleFixture &console, QList<QByteArray> reads)
{
    ScriptedReads source(std::move(reads));
    const quillet::Trap trap(QStringLiteral("Communications Error, "),
                             [&](const QString &line) { console->appendActionLog(line); });
    quillet::runReceiveLoop(console.w(), source, trap);
}

} // namespace

class RepliesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void credit_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(credits)); ++i)
            QTest::newRow(credits[i].code) << i;
    }
    // Each credit writes its name row and counts one in the row beside it, adds its amount, logs its
    // line and leaves the status caption alone; a second one counts two and doubles the amount.
    void credit()
    {
        QFETCH(int, index);
        const Credit &c = credits[index];
        ConsoleFixture console;
        quillet::forms::ListBox *names = c.coin ? console->lstCoin : console->lstBill;
        quillet::forms::ListBox *counts = c.coin ? console->lstCoinCount : console->lstBillCount;
        QStringList expectedNames = c.coin ? coinNames : billNames;
        QStringList expectedCounts = zeros;
        const QStringList otherNames = c.coin ? billNames : coinNames;
        quillet::forms::ListBox *otherList = c.coin ? console->lstBill : console->lstCoin;
        quillet::forms::ListBox *otherCounts = c.coin ? console->lstBillCount : console->lstCoinCount;

        console.deliver(QByteArray(c.code));
        expectedNames[c.row] = l1(c.nameText);
        expectedCounts[c.row] = QStringLiteral("1");
        QCOMPARE(quillet::testing::rowsOf(names), expectedNames);
        QCOMPARE(quillet::testing::rowsOf(counts), expectedCounts);
        QCOMPARE(quillet::testing::rowsOf(otherList), otherNames);
        QCOMPARE(quillet::testing::rowsOf(otherCounts), zeros);
        QCOMPARE(console.actionLog(), QStringList{l1(c.logLine)});
        QCOMPARE(console->total_money_received, std::int64_t(c.cents));
        QCOMPARE(console.totalLabel(), QStringLiteral("Total Money Received so far: %1.%2")
                                           .arg(c.cents / 100)
                                           .arg(c.cents % 100, 2, 10, QLatin1Char('0')));
        QCOMPARE(console.instruction(), QStringLiteral("Special Instructions:"));

        console.deliver(QByteArray(c.code));
        expectedCounts[c.row] = QStringLiteral("2");
        QCOMPARE(quillet::testing::rowsOf(counts), expectedCounts);
        QCOMPARE(console->total_money_received, std::int64_t(2 * c.cents));
        QCOMPARE(console.actionLog(), (QStringList{l1(c.logLine), l1(c.logLine)}));
    }

    void status_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(statuses)); ++i)
            QTest::newRow(statuses[i].code) << i;
    }
    // Each status code sets its caption and logs its line; it moves no count and no money.
    void status()
    {
        QFETCH(int, index);
        const Status &s = statuses[index];
        ConsoleFixture console;
        console.deliver(QByteArray(s.code));
        QCOMPARE(console.instruction(), l1(s.caption));
        QCOMPARE(console.actionLog(), QStringList{l1(s.logLine)});
        QCOMPARE(quillet::testing::rowsOf(console->lstCoin), coinNames);
        QCOMPARE(quillet::testing::rowsOf(console->lstBill), billNames);
        QCOMPARE(quillet::testing::rowsOf(console->lstCoinCount), zeros);
        QCOMPARE(quillet::testing::rowsOf(console->lstBillCount), zeros);
        QCOMPARE(console.totalLabel(), total("0.00"));
    }

    void creditsAndStatusesTogether()
    {
        ConsoleFixture console;
        // Three nickels, and a tube report that changes the name text but counts on.
        for (const char *code : {"08 50 00", "08 50 06", "08 50 06"})
            console.deliver(QByteArray(code));
        QCOMPARE(console->lstCoin->list(0), QStringLiteral("Nickel received"));
        QCOMPARE(console->lstCoinCount->list(0), QStringLiteral("3"));
        QCOMPARE(console.totalLabel(), total("0.15"));

        // Two status replies: the label shows the second, the log holds both.
        console.deliver("08 70 00");
        console.deliver("08 70 06");
        QCOMPARE(console.instruction(), QStringLiteral("Nickel rejected"));
        QCOMPARE(console.actionLog().mid(3), (QStringList{QStringLiteral("Nickel rejected - Code (08 70 00)"),
                                                          QStringLiteral("Nickel rejected - Code (08 70 06)")}));
        // A credit after a status reply leaves the status caption.
        console.deliver("30 80 09");
        QCOMPARE(console.instruction(), QStringLiteral("Nickel rejected"));
    }

    // The total is kept in whole cents: thousands of nickels and dimes add up exactly.
    void thousandsOfCoinsAddUpExactly()
    {
        ConsoleFixture console;
        for (int i = 0; i < 2500; ++i) {
            console.deliver("08 50 06");
            console.deliver("08 51 08");
        }
        QCOMPARE(console->lstCoinCount->list(0), QStringLiteral("2500"));
        QCOMPARE(console->lstCoinCount->list(1), QStringLiteral("2500"));
        QCOMPARE(console->total_money_received, std::int64_t(2500 * 15));
        QCOMPARE(console.totalLabel(), total("375.00"));
        // Past a thousand dollars: no digit grouping.
        for (int i = 0; i < 40; ++i)
            console.deliver("30 84 09");
        QCOMPARE(console.totalLabel(), total("1175.00"));
    }

    void totalUsesTheRegionalDecimalSeparator()
    {
        ConsoleFixture::Options options;
        options.locale = QLocale(QLocale::German, QLocale::Germany);
        ConsoleFixture console(options);
        for (int i = 0; i < 45; ++i)
            console.deliver("30 84 09");
        console.deliver("08 52 06");
        QCOMPARE(console.totalLabel(), total("900,25"));
    }

    void countAtItsLimit_data()
    {
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("countAfter");
        // The count overflows: the error line, then the row's own line; the count stays.
        QTest::newRow("32767") << QStringLiteral("32767")
                               << QStringList{QStringLiteral("Communications Error, Overflow - 6"),
                                              QStringLiteral("Received a Nickel")}
                               << QStringLiteral("32767");
        QTest::newRow("32766") << QStringLiteral("32766") << QStringList{QStringLiteral("Received a Nickel")}
                               << QStringLiteral("32767");
        // A count row that holds no number (the console never writes one): counted from nothing.
        QTest::newRow("no number") << QStringLiteral("many")
                                   << QStringList{QStringLiteral("Communications Error, Type mismatch - 13"),
                                                  QStringLiteral("Received a Nickel")}
                                   << QStringLiteral("1");
    }
    void countAtItsLimit()
    {
        QFETCH(QString, countText);
        QFETCH(QStringList, lines);
        QFETCH(QString, countAfter);
        ConsoleFixture console;
        console->lstCoinCount->setList(0, countText);
        console.deliver("08 50 06");
        QCOMPARE(console.actionLog(), lines);
        QCOMPARE(console->lstCoinCount->list(0), countAfter);
        // The amount is added whatever the count did.
        QCOMPARE(console.totalLabel(), total("0.05"));
        QCOMPARE(console->lstCoin->list(0), QStringLiteral("Nickel received"));
    }

    // With nothing more on the line the further read is empty: an empty caption and an empty log row,
    // and no record of its own.
    void ccWithNothingAfterIt()
    {
        ConsoleFixture console;
        console.deliver("CC");
        QCOMPARE(console.instruction(), QString());
        QCOMPARE(console.actionLog(), QStringList{QString()});
        QCOMPARE(console.list1(), QStringList{QStringLiteral("CC")});
        QCOMPARE(console.logFile(), fixedStamp() + "CC\r\n");
    }

    void ccFurtherRead_data()
    {
        QTest::addColumn<QByteArray>("further");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << QByteArray("Hello") << QStringLiteral("Hello");
        // Only the first 17 characters make the caption; the rest is kept in the record.
        QTest::newRow("longer than 17") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                        << QStringLiteral("ABCDEFGHIJKLMNOPQ");
        // Leading spaces count towards the 17 and are then removed.
        QTest::newRow("leading spaces") << QByteArray("    Card 1234567890 ok") << QStringLiteral("Card 12345678");
        // Only spaces are trimmed: a line end stays.
        QTest::newRow("line end") << QByteArray(" Vend OK\r\n") << QStringLiteral("Vend OK\r\n");
    }
    // The caption is the first 17 characters of a further read, trimmed of spaces; the log line is the
    // caption read back; the whole further read is echoed into List1 and written to log.txt as its own
    // line, after the line of the chunk that carried "CC".
    void ccFurtherRead()
    {
        QFETCH(QByteArray, further);
        QFETCH(QString, caption);
        ConsoleFixture console;
        receive(console, {QByteArray("CC"), further});
        QCOMPARE(console.instruction(), caption);
        QCOMPARE(console.actionLog(), QStringList{caption});
        QCOMPARE(console.list1(), (QStringList{QStringLiteral("CC"), QString::fromLatin1(further)}));
        QCOMPARE(console.logFile(), fixedStamp() + "CC\r\n" + fixedStamp() + further + "\r\n");
        // The further read is no chunk of its own: it is not looked up and the debug rows show "CC".
        QCOMPARE(console.debugValues().value(2), QStringLiteral("CC"));
    }

    // A further read that fails: the previous caption is read back and logged after the error line.
    void ccFurtherReadFails()
    {
        class FailingFurtherRead : public quillet::ReceiveSource {
        public:
            std::int16_t inBufferCount() override { return m_done ? 0 : 2; }
            QByteArray input() override
            {
                if (m_read++ == 0)
                    return QByteArrayLiteral("CC");
                m_done = true;
                throw quillet::Error(8018, QStringLiteral("Operation valid only when the port is open"));
            }
            std::int16_t inputLen() override { return 0; }

        private:
            int m_read = 0;
            bool m_done = false;
        };
        ConsoleFixture console;
        console.deliver("08 07");
        FailingFurtherRead source;
        const quillet::Trap trap(QStringLiteral("Communications Error, "),
                                 [&](const QString &line) { console->appendActionLog(line); });
        quillet::runReceiveLoop(console.w(), source, trap);
        QCOMPARE(console.actionLog(),
                 (QStringList{QStringLiteral("Tube Jam - Code (08 07)"),
                              QStringLiteral("Communications Error, Operation valid only when the port is open - 8018"),
                              QStringLiteral("Tube Jam")}));
        QCOMPARE(console.instruction(), QStringLiteral("Tube Jam"));
        QCOMPARE(console.list1(), (QStringList{QStringLiteral("08 07"), QStringLiteral("CC")}));
    }

    // Codes are compared whole and case-sensitively: none of these matches a row.
    void nearMissesMatchNothing_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::newRow("lower-case credit") << QByteArray("08 40 4c");
        QTest::newRow("lower-case status") << QByteArray("08 0a");
        QTest::newRow("lower-case cc") << QByteArray("cc");
        QTest::newRow("third byte after a short code") << QByteArray("08 01 00");
        QTest::newRow("one pair short") << QByteArray("08 50");
        QTest::newRow("empty code") << QByteArray("        ");
    }
    void nearMissesMatchNothing()
    {
        QFETCH(QByteArray, chunk);
        ConsoleFixture console;
        console.deliver(chunk);
        QCOMPARE(console.actionLog(), QStringList());
        QCOMPARE(console.instruction(), QStringLiteral("Special Instructions:"));
        QCOMPARE(console->total_money_received, std::int64_t(0));
        QCOMPARE(console.list1(), QStringList{QString::fromLatin1(chunk)});
    }
};

QTEST_MAIN(RepliesTest)
#include "replies_test.moc"
