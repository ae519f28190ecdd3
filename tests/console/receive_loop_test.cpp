// The receive loop: one pass per chunk (echo, selection, lookup, tail), how the reply code is cut from
// a chunk, log.txt, any bytes from the line, reads that fail, and logs that are full.
#include "console_fixture.h"
#include "receive_loop.h"

#include <QTest>

using quillet::testing::ConsoleFixture;
using quillet::testing::fixedStamp;
namespace comm = quillet::serial::comm;

namespace {

const QString communicationsError = QStringLiteral("Communications Error, ");

// A port that plays scripted answers to each call the loop makes.
class FakePort : public quillet::ReceiveSource {
public:
    std::function<std::int16_t()> count = [] { return std::int16_t(0); };
    std::function<QByteArray()> read = [] { return QByteArray(); };
    int reads = 0;
    int counts = 0;

    std::int16_t inBufferCount() override
    {
        ++counts;
        return count();
    }
    QByteArray input() override
    {
        ++reads;
        return read();
    }
    std::int16_t inputLen() override { return 0; }
};

void receive(ConsoleFixture &console, quillet::ReceiveSource &source)
{
    const quillet::Trap trap(communicationsError, [&](const QString &line) { console->appendActionLog(line); });
    quillet::runReceiveLoop(console.w(), source, trap);
}

QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

class ReceiveLoopTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receiveEventWithNothingWaitingChangesNothing()
    {
        ConsoleFixture console;
        QVERIFY(console.board->raise(comm::receive));
        console.settle();
        QCOMPARE(console.list1(), QStringList());
        QCOMPARE(console.debugValues(), QStringList(3, QStringLiteral(" ")));
        QCOMPARE(console.totalLabel(), QStringLiteral("Money Received so far: $0.00"));
        QVERIFY(!QFile::exists(console.logPath()));
    }

    // One pass: the echo, the log's last row selected before the lookup adds its line, the total, the
    // debug rows and one line of log.txt.
    void onePassPerChunk()
    {
        ConsoleFixture console;
        console.deliver("08 50 00");
        QCOMPARE(console.list1(), QStringList{QStringLiteral("08 50 00")});
        QCOMPARE(console.actionLog(), QStringList{QStringLiteral("Received a Nickel, Warning Nickel Tube Low")});
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(-1)); // the log was empty at the selection
        QCOMPARE(console.totalLabel(), QStringLiteral("Total Money Received so far: 0.05"));
        QCOMPARE(console.debugValues(),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("08 50 00")}));
        QCOMPARE(console.logFile(), fixedStamp() + "08 50 00\r\n");

        // A chunk that matches nothing: echo, selection, tail and a line, but no line of its own.
        console.deliver("hello");
        QCOMPARE(console.list1(), (QStringList{QStringLiteral("08 50 00"), QStringLiteral("hello")}));
        QCOMPARE(console.actionLog().size(), 1);
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(0));
        QCOMPARE(console.debugValues().value(2), QStringLiteral("hello"));
        QCOMPARE(console.logFile(), fixedStamp() + "08 50 00\r\n" + fixedStamp() + "hello\r\n");
    }

    void replyCodeIsCut_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QString>("line"); // the action-log line, empty when nothing matches
        const QString nickel = QStringLiteral("Received a Nickel, Warning Nickel Tube Low");
        const QString dispensing = QStringLiteral("Dispensing coin");
        const QString returned = QStringLiteral("Coin Returned - Code (08 01)");
        QTest::newRow("line end beyond the eighth character") << QByteArray("08 50 00\r\n") << nickel;
        QTest::newRow("tab beyond the eighth character") << QByteArray("08 50 00\t") << nickel;
        QTest::newRow("line end within eight characters") << QByteArray("02\r\n") << QString();
        QTest::newRow("tab within eight characters") << QByteArray("08 01\t") << QString();
        QTest::newRow("short code padded with spaces") << QByteArray("02      ") << dispensing;
        QTest::newRow("short code, spaces, then more") << QByteArray("08 01   rest") << returned;
        QTest::newRow("leading spaces cut before trimming") << QByteArray("  08 50 00") << QString();
        QTest::newRow("two replies in one chunk") << QByteArray("08 50 0008 51 08") << nickel;
    }
    void replyCodeIsCut()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(QString, line);
        ConsoleFixture console;
        console.deliver(chunk);
        QCOMPARE(console.actionLog(), line.isEmpty() ? QStringList() : QStringList{line});
        // Whatever matched, the chunk is one echo row and one line of log.txt, exactly as received.
        QCOMPARE(console.list1(), QStringList{QString::fromLatin1(chunk)});
        QCOMPARE(console.logFile(), fixedStamp() + chunk + "\r\n");
        QCOMPARE(console->lstCoinCount->list(1), QStringLiteral("0")); // the second reply is not decoded
    }

    // Every byte value from the line is echoed, shown and logged as it came, one character per byte.
    void anyByteRoundTrips()
    {
        ConsoleFixture console;
        const QByteArray bytes = everyByte();
        console.deliver(bytes);
        QCOMPARE(console.list1().size(), 1);
        QCOMPARE(console.list1().first().size(), 256);
        QCOMPARE(console.list1().first().toLatin1(), bytes);
        QCOMPARE(console.debugValues().value(2).toLatin1(), bytes);
        QCOMPARE(console.logFile(), fixedStamp() + bytes + "\r\n");
        QCOMPARE(console.actionLog(), QStringList());
    }

    // A full receive buffer is one chunk; a flood of chunks gives one row and one line each.
    void fullBufferAndFlood()
    {
        ConsoleFixture console;
        const QByteArray full(1024, 'A');
        console.deliver(full);
        QCOMPARE(console.list1(), QStringList{QString::fromLatin1(full)});
        for (int i = 0; i < 500; ++i)
            console.deliver(QByteArray::number(i).prepend("x"));
        QCOMPARE(console.list1().size(), 501);
        QCOMPARE(console.list1().last(), QStringLiteral("x499"));
        const QByteArray file = console.logFile();
        QCOMPARE(file.count("\r\n"), 501);
        QVERIFY(file.endsWith(fixedStamp() + "x499\r\n"));
        QCOMPARE(console.actionLog(), QStringList());
    }

    // log.txt that cannot be opened (its folder is missing): exactly two error lines per pass, and the
    // rest works as usual.
    void logFileThatCannotBeOpened()
    {
        ConsoleFixture::Options options;
        options.missingFolder = true;
        ConsoleFixture console(options);
        const QStringList errors = {communicationsError + QStringLiteral("Path not found - 76"),
                                    communicationsError + QStringLiteral("Bad file name or number - 52")};
        console.deliver("30 80 09");
        QCOMPARE(console.actionLog(), QStringList{QStringLiteral("Received a One Dollar Bill - ($1)")} + errors);
        QCOMPARE(console.list1(), QStringList{QStringLiteral("30 80 09")});
        QCOMPARE(console->lstBillCount->list(0), QStringLiteral("1"));
        QCOMPARE(console.totalLabel(), QStringLiteral("Total Money Received so far: 1.00"));
        QCOMPARE(console.debugValues().value(2), QStringLiteral("30 80 09"));
        // The error lines leave the selection alone: the next pass selects the last row before its
        // lookup, and nothing after that.
        console.deliver("02");
        QCOMPARE(console.actionLog().size(), 6);
        QCOMPARE(console.actionLog().mid(3), QStringList{QStringLiteral("Dispensing coin")} + errors);
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(2));
        QCOMPARE(console.instruction(), QStringLiteral("Dispensing coin"));
    }

    // A failing count or read ends the loop after its error line: the loop ends even when the port
    // keeps saying that characters wait, and no chunk is decoded twice.
    void failingReadsEndTheLoop_data()
    {
        QTest::addColumn<int>("failure"); // 0: the count fails, 1: the read fails, 2: the read is empty
        QTest::addColumn<QStringList>("errors");
        const QString closed =
            communicationsError + QStringLiteral("Operation valid only when the port is open - 8018");
        // The tail's debug row reads the count too: its error line comes first.
        QTest::newRow("count fails") << 0 << QStringList{closed, closed};
        QTest::newRow("read fails") << 1 << QStringList{closed};
        QTest::newRow("read returns nothing") << 2 << QStringList();
    }
    void failingReadsEndTheLoop()
    {
        QFETCH(int, failure);
        QFETCH(QStringList, errors);
        ConsoleFixture console;
        FakePort port;
        // One good chunk first, then the failure, with characters said to wait for ever.
        port.count = [&] {
            if (failure == 0 && port.reads > 0)
                throw quillet::Error(8018, QStringLiteral("Operation valid only when the port is open"));
            return std::int16_t(8);
        };
        port.read = [&] {
            if (port.reads == 1)
                return QByteArray("08 50 06");
            if (failure == 1)
                throw quillet::Error(8018, QStringLiteral("Operation valid only when the port is open"));
            return QByteArray();
        };
        receive(console, port);
        QCOMPARE(console.actionLog(), QStringList{QStringLiteral("Received a Nickel")} + errors);
        QCOMPARE(console->lstCoinCount->list(0), QStringLiteral("1"));
        QCOMPARE(console->total_money_received, std::int64_t(5));
        QCOMPARE(console.list1(), QStringList{QStringLiteral("08 50 06")});
        QCOMPARE(console.logFile(), fixedStamp() + "08 50 06\r\n");
        QCOMPARE(port.reads, failure == 0 ? 1 : 2);
    }

    // On a window that shows, the newest line of the action log is scrolled into view once the
    // handler has ended.
    void newestLineShows()
    {
        ConsoleFixture console;
        console->show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.w()));
        for (int i = 0; i < 40; ++i)
            console.deliver("08 07");
        console.deliver("08 50 06");
        console.deliver("unknown"); // selects the credit's line
        QCoreApplication::processEvents();
        quillet::forms::ListBox *log = console->lstActionLog;
        QCOMPARE(log->currentRow(), 40);
        QVERIFY(log->viewport()->rect().contains(log->rowRect(40)));
        QVERIFY(!log->viewport()->rect().intersects(log->rowRect(0)));
    }

    // Past 32767 rows the oldest row goes: no error line on any chunk, the newest line is the last
    // row, and selecting the last row still works.
    void fullLogsKeepTheirNewestRows()
    {
        ConsoleFixture console;
        for (int i = 0; i < 32767; ++i) {
            console->lstActionLog->addItem(QStringLiteral("old %1").arg(i));
            console->List1->addItem(QStringLiteral("old %1").arg(i));
        }
        console.deliver("30 81 09");
        console.deliver("08 07");
        console.deliver("unknown");
        QCOMPARE(console->lstActionLog->listCount(), std::int16_t(32767));
        QCOMPARE(console->List1->listCount(), std::int16_t(32767));
        const QStringList log = console.actionLog();
        QCOMPARE(log.mid(log.size() - 3),
                 (QStringList{QStringLiteral("old 32766"), QStringLiteral("Received a Two Dollar Bill - ($2)"),
                              QStringLiteral("Tube Jam - Code (08 07)")}));
        QCOMPARE(log.first(), QStringLiteral("old 2"));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(32766)); // the newest line, selected
        QCOMPARE(console.list1().last(), QStringLiteral("unknown"));
        QCOMPARE(console.list1().first(), QStringLiteral("old 3"));
        QCOMPARE(console.totalLabel(), QStringLiteral("Total Money Received so far: 2.00"));
    }
};

QTEST_MAIN(ReceiveLoopTest)
#include "receive_loop_test.moc"
