// The serial control over the scripted board: stored settings, DTR, Output and Input, the receive
// buffer, how events reach OnComm (queued, one at a time, never re-entered), reports of a closed
// device, and a device that fails. Modem-line and line-error events, which no pseudo-terminal can
// make, are raised here by the board.
#include "failure_of.h"
#include "scripted_device.h"
#include "serial_control.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

using namespace quillet;
using namespace quillet::serial;
using namespace Qt::StringLiterals;

namespace {

// Lets every queued report reach the control, those queued by handlers included.
void settle()
{
    // Posted events are delivered here, on the calling thread, without waiting for time to pass.
    // The further passes are for reports posted while earlier ones are being handled.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents();
}

QByteArray everyByte()
{
    QByteArray bytes;
    // From 128 up the value may turn negative as a char, but the bits stay: 255 is stored as 0xFF.
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// The board is shared between the test and the provider, so a test can script it and read its
// journal while the control drives it. The OnComm handler captures `this`, so a Bench must stay
// where it was built.
struct Bench {
    std::shared_ptr<ScriptedBoard> board = std::make_shared<ScriptedBoard>();
    SerialControl control{std::make_shared<ScriptedProvider>(board)};
    std::vector<std::int16_t> events; // CommEvent at each OnComm, in order

    Bench()
    {
        control.setOnComm([this] { events.push_back(control.commEvent()); });
    }
    // After this the journal already holds two entries, the open and the DTR setting, for example
    // "open 1, dtr off". Tests that compare the journal have to count them or clear it first.
    void open(std::int16_t port = 1)
    {
        control.setCommPort(port);
        control.setPortOpen(true);
    }
};

} // namespace

class SerialControlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedSettingsAreAppliedOnOpen();
    void dtrWhileClosedIsKeptAndAppliedOnOpen();
    void closedPortOperations();
    void outputSendsEveryByteAsItIs();
    void sendEventAutomaticOrManual();
    void inputTakesWhatWaits();
    void inputLenLimitsOneRead();
    void receiveBufferOverflowKeeps1024();
    void oneReceiveEventWaitsAtATime();
    void eventsAreQueuedAndNeverReentered();
    void eachBoardEventIsRaisedOnce();
    void reportsOfAClosedDeviceAreDropped();
    void portsCloseBeforeTheNextOpens();
    void failedOpenLeavesNoPort();
    void failingDtrKeepsTheOldValue();
    void modemLinesCountOnceTheLineHasSettled();
    void deviceFailureClosesThePortOnce();
    void untrappedHandlerFailuresStopAtTheControl();
};

void SerialControlTest::storedSettingsAreAppliedOnOpen()
{
    Bench bench;
    const LineSettings &s = bench.control.settings();
    QCOMPARE(s.baud, 9600);
    QCOMPARE(s.parity, 'N');
    QCOMPARE(s.dataBits, 8);
    QCOMPARE(s.stopBits, 1);
    QCOMPARE(s.inBufferSize, 1024);
    QCOMPARE(s.parityReplace, '?');
    QCOMPARE(bench.control.inputLen(), std::int16_t(0));

    bench.open(2);
    QVERIFY(bench.control.portOpen());
    // What the board was given at the open, as against `s`, which is what the control stores.
    const LineSettings applied = bench.board->settings();
    QCOMPARE(applied.baud, 9600);
    QCOMPARE(applied.parity, 'N');
    QCOMPARE(applied.dataBits, 8);
    QCOMPARE(applied.stopBits, 1);
    QCOMPARE(bench.board->openPort(), std::int16_t(2));
}

void SerialControlTest::dtrWhileClosedIsKeptAndAppliedOnOpen()
{
    Bench bench;
    QVERIFY(!failureOf([&] { bench.control.setDTREnable(true); }));
    QVERIFY(bench.control.dtrEnable());
    QCOMPARE(bench.board->journalText(), QString());

    // The port opens with DTR low; the kept value is applied once the line has settled.
    bench.open();
    QCOMPARE(bench.board->journalText(), u"open 1, dtr off"_s);
    settle();
    QCOMPARE(bench.board->journalText(), u"open 1, dtr off, dtr on"_s);
    QVERIFY(bench.board->dtr());

    bench.control.setDTREnable(false);
    QCOMPARE(bench.board->journalText(), u"open 1, dtr off, dtr on, dtr off"_s);
}

void SerialControlTest::closedPortOperations()
{
    Bench bench;
    const auto output = failureOf([&] { bench.control.setOutput("A"); });
    QVERIFY(output);
    QCOMPARE(output->number, serialErrors::portNotOpen);
    QVERIFY(!output->description.isEmpty());
    // Reading a closed port throws as writing does, whereas inBufferCount() below answers 0.
    QVERIFY(failureOf([&] { bench.control.input(); }));
    QVERIFY(!failureOf([&] { bench.control.setPortOpen(false); })); // closing a closed port
    QVERIFY(!failureOf([&] { bench.control.setPortOpen(false); }));
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(0));
    QCOMPARE(bench.board->journalText(), QString());
}

void SerialControlTest::outputSendsEveryByteAsItIs()
{
    Bench bench;
    bench.open();
    bench.board->clearJournal();

    bench.control.setOutput(QByteArray());
    // Empty output makes no write at all, not a write of zero bytes.
    QCOMPARE(bench.board->writeCount(), 0);

    const QByteArray bytes = everyByte();
    bench.control.setOutput(bytes);
    QCOMPARE(bench.board->writeCount(), 1);
    QCOMPARE(bench.board->written(), bytes);

    // The length is given because the literal starts with a zero byte: without it the array would
    // end there and be empty.
    const QByteArray withZeros("\x00\x08\x00\xFF", 4);
    bench.control.setOutput(withZeros);
    QCOMPARE(bench.board->journal().back().bytes, withZeros);
}

void SerialControlTest::sendEventAutomaticOrManual()
{
    Bench bench;
    bench.open();
    bench.control.setOutput("\x30");
    QVERIFY(bench.events.empty()); // not raised inside the write
    settle();
    QCOMPARE(bench.events, std::vector<std::int16_t>{comm::send});

    bench.events.clear();
    // In manual mode the write goes out but its send event is held until raiseSend(), so the test
    // decides when the board has finished sending.
    bench.board->setSendMode(ScriptedBoard::SendMode::Manual);
    bench.control.setOutput("\x30");
    settle();
    QVERIFY(bench.events.empty());
    QVERIFY(bench.board->raiseSend());
    settle();
    QCOMPARE(bench.events, std::vector<std::int16_t>{comm::send});
}

void SerialControlTest::inputTakesWhatWaits()
{
    Bench bench;
    bench.open();
    QCOMPARE(bench.control.input(), QByteArray());

    bench.board->deliver("08 50 ");
    bench.board->deliver("00");
    // The bytes wait at once, as in a driver's buffer; the event that announces them comes queued,
    // one for both.
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(8));
    QVERIFY(bench.events.empty());
    settle();
    QCOMPARE(bench.events, std::vector<std::int16_t>{comm::receive});
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(8));
    QCOMPARE(bench.control.input(), QByteArray("08 50 00"));
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(0));
    QCOMPARE(bench.control.input(), QByteArray());
}

void SerialControlTest::inputLenLimitsOneRead()
{
    // InputLen is a stored 0 (all): a read takes everything, however it arrived.
    Bench bench;
    bench.open();
    for (int i = 0; i < 40; ++i)
        bench.board->deliver("0123456789");
    settle();
    QCOMPARE(bench.control.inputLen(), std::int16_t(0));
    // 40 deliveries of 10 characters come back in one read of 400, well under the 1024 the buffer
    // holds.
    QCOMPARE(bench.control.input().size(), 400);
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(0));
}

void SerialControlTest::receiveBufferOverflowKeeps1024()
{
    // The buffer keeps its first 1024 characters; one overflow event per overflow, however many
    // characters are lost, until a read makes room.
    Bench bench;
    bench.open();
    settle();
    const QByteArray first(1000, 'a');
    bench.board->deliver(first);
    bench.board->deliver(QByteArray(100, 'b'));
    bench.board->deliver(QByteArray(100, 'c'));
    settle();
    bench.board->deliver(QByteArray(100, 'd')); // still full: the same overflow
    settle();
    QCOMPARE(bench.events, (std::vector<std::int16_t>{comm::receive, comm::rxOverflow}));
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(1024));
    QCOMPARE(bench.control.input(), first + QByteArray(24, 'b'));

    // Once read, the buffer takes characters again, and a new overflow is raised once more.
    bench.events.clear();
    bench.board->deliver("c");
    settle();
    QCOMPARE(bench.events, std::vector<std::int16_t>{comm::receive});
    QCOMPARE(bench.control.input(), QByteArray("c"));
    bench.board->deliver(QByteArray(1500, 'e'));
    bench.board->deliver(QByteArray(10, 'f'));
    settle();
    QCOMPARE(bench.events, (std::vector<std::int16_t>{comm::receive, comm::receive, comm::rxOverflow}));
    QCOMPARE(bench.control.input(), QByteArray(1024, 'e'));
}

void SerialControlTest::oneReceiveEventWaitsAtATime()
{
    // Characters that arrive while a receive event waits join it: the handler's read takes them
    // all. Every other event is raised once, in its place.
    Bench bench;
    bench.open();
    settle();
    QByteArray read;
    bench.control.setOnComm([&] {
        bench.events.push_back(bench.control.commEvent());
        if (bench.control.commEvent() == comm::receive)
            read += bench.control.input();
    });
    for (int i = 0; i < 50; ++i) {
        bench.board->deliver("08 50 00\r\n");
        if (i % 10 == 0)
            bench.board->toggleCts();
    }
    bench.board->raise(comm::framing);
    QCOMPARE(bench.control.backlog().receive, 1);
    QCOMPARE(bench.control.backlog().reports, 7); // one receive, five CTS changes, one framing error
    settle();
    QCOMPARE(bench.events, (std::vector<std::int16_t>{comm::receive, comm::cts, comm::cts, comm::cts, comm::cts,
                                                      comm::cts, comm::framing}));
    QCOMPARE(read.size(), 500);
    QCOMPARE(bench.control.backlog().reports, 0);

    // Once raised, the next arrival queues the next receive event.
    bench.board->deliver("02");
    QCOMPARE(bench.control.backlog().receive, 1);
    settle();
    QCOMPARE(bench.events.back(), comm::receive);
    QCOMPARE(read.right(2), QByteArray("02"));
}

void SerialControlTest::eventsAreQueuedAndNeverReentered()
{
    Bench bench;
    bench.open();
    int depth = 0, deepest = 0;
    bool onUiThread = true, raisedInside = false;
    std::vector<std::int16_t> seen;
    // This handler records into `seen`, so the checks below use that and not bench.events.
    bench.control.setOnComm([&] {
        ++depth;
        // A handler called from within itself would raise the depth to 2, so a deepest value of 1
        // proves that calls never nest.
        deepest = std::max(deepest, depth);
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.push_back(bench.control.commEvent());
        // Only the first call answers. Otherwise each CTS event would toggle CTS again and the
        // queue would never run dry.
        if (seen.size() == 1) {
            // The board answers at once, from inside the handler: nothing may run before it returns.
            const std::size_t before = seen.size();
            bench.board->toggleCts();
            bench.board->deliver("x");
            bench.board->raise(comm::framing);
            // A report delivered synchronously would have added to `seen` during the three calls
            // above, so its size would no longer be 1.
            raisedInside = seen.size() != before;
        }
        --depth;
    });

    bench.board->toggleCts();
    settle();
    QCOMPARE(deepest, 1);
    QVERIFY(!raisedInside);
    QVERIFY(onUiThread);
    // The first CTS comes from the toggle outside the handler; the other three are those raised
    // inside it, in the order they were raised.
    QCOMPARE(seen, (std::vector<std::int16_t>{comm::cts, comm::cts, comm::receive, comm::framing}));
}

void SerialControlTest::eachBoardEventIsRaisedOnce()
{
    // Every code the board raises reaches OnComm once, in order, as CommEvent.
    const std::vector<std::int16_t> codes{comm::cts, comm::dsr, comm::cd, comm::ring, comm::breakReceived,
                                          comm::ctsTimeout, comm::dsrTimeout, comm::framing, comm::overrun,
                                          comm::rxOverflow, comm::parity, comm::txFull, 7, 1007};
    Bench bench;
    bench.open();
    for (const std::int16_t code : codes)
        QVERIFY(bench.board->raise(code));
    // Two toggles in a row must give two events: equal codes waiting in the queue are not merged.
    bench.board->toggleCts();
    bench.board->toggleCts();
    settle();
    std::vector<std::int16_t> expected = codes;
    expected.push_back(comm::cts);
    expected.push_back(comm::cts);
    QCOMPARE(bench.events, expected);
}

void SerialControlTest::reportsOfAClosedDeviceAreDropped()
{
    Bench bench;
    bench.open(1);
    bench.board->deliver("old");
    bench.board->toggleCts();
    // The port closes with reports still queued, and the same port opens again before settle()
    // runs them. Checking that a port is open, or its number, would therefore not be enough to
    // tell old reports from new ones.
    bench.control.setPortOpen(false);
    bench.open(1);
    settle();
    QVERIFY(bench.events.empty());
    // The three characters of "old" are gone as well, not only the events that announced them.
    QCOMPARE(bench.control.inBufferCount(), std::int16_t(0));

    // A closed port gets nothing, and the board has no one to report to.
    bench.control.setPortOpen(false);
    QVERIFY(!bench.board->toggleCts());
    QVERIFY(!bench.board->deliver("late"));
    settle();
    QVERIFY(bench.events.empty());
}

void SerialControlTest::portsCloseBeforeTheNextOpens()
{
    Bench bench;
    bench.open(2);
    bench.control.setPortOpen(false);
    bench.open(1);
    // Each open is followed by its DTR setting, even when that is off, and closing adds no DTR
    // entry of its own.
    QCOMPARE(bench.board->journalText(), u"open 2, dtr off, close 2, open 1, dtr off"_s);
}

void SerialControlTest::failedOpenLeavesNoPort()
{
    Bench bench;
    // The failure is scripted for port 3 alone, so the same control can open port 4 afterwards.
    // Its number and text must reach the caller unchanged.
    bench.board->failOpen(3, Error(2, u"Cannot open /dev/ttyS2: the device does not exist"_s));
    bench.control.setCommPort(3);
    const auto failure = failureOf([&] { bench.control.setPortOpen(true); });
    QVERIFY(failure);
    QCOMPARE(failure->number, 2);
    QCOMPARE(failure->description, u"Cannot open /dev/ttyS2: the device does not exist"_s);
    QVERIFY(!bench.control.portOpen());
    QVERIFY(!bench.board->isOpen());

    bench.open(4);
    QVERIFY(bench.control.portOpen());
}

void SerialControlTest::failingDtrKeepsTheOldValue()
{
    Bench bench;
    bench.open();
    settle();
    bench.control.setDTREnable(true);
    bench.board->failSetDtr(Error(5, u"Cannot set DTR"_s));
    QVERIFY(failureOf([&] { bench.control.setDTREnable(false); }));
    QVERIFY(bench.control.dtrEnable());
    QVERIFY(bench.board->dtr());

    // A True kept for the next open that the line cannot apply: the open works, and the failure
    // is reported on its own once the line has settled.
    std::vector<Error> failures;
    bench.control.setOnStoredDtrFailed([&](const Error &error) { failures.push_back(error); });
    bench.control.setPortOpen(false);
    QVERIFY(!failureOf([&] { bench.control.setPortOpen(true); }));
    QVERIFY(failures.empty());
    settle();
    QCOMPARE(failures.size(), std::size_t(1));
    QCOMPARE(failures.front().number, 5);
    QVERIFY(bench.control.portOpen());
    QVERIFY(bench.board->isOpen());
    QVERIFY(bench.control.dtrEnable());
}

void SerialControlTest::modemLinesCountOnceTheLineHasSettled()
{
    // Until the device says its line has settled, a change of a modem line answers the system's
    // raise of DTR on open: it is dropped, and DTREnable is only kept. Other events pass.
    Bench bench;
    bench.board->setSettleMode(ScriptedBoard::SettleMode::Manual);
    bench.open();
    bench.board->toggleCts();
    for (const std::int16_t code : {comm::dsr, comm::cd, comm::ring, comm::framing, comm::cts})
        bench.board->raise(code);
    bench.board->deliver("x");
    bench.control.setDTREnable(true);
    settle();
    QCOMPARE(bench.events, (std::vector<std::int16_t>{comm::framing, comm::receive}));
    QCOMPARE(bench.board->journalText(), u"open 1, dtr off"_s);

    bench.events.clear();
    QVERIFY(bench.board->settleLine());
    settle();
    QCOMPARE(bench.board->journalText(), u"open 1, dtr off, dtr on"_s);
    bench.board->toggleCts();
    bench.board->raise(comm::dsr);
    settle();
    QCOMPARE(bench.events, (std::vector<std::int16_t>{comm::cts, comm::dsr}));

    // Each open settles anew.
    bench.events.clear();
    bench.control.setPortOpen(false);
    bench.open();
    bench.board->toggleCts();
    settle();
    QVERIFY(bench.events.empty());
}

void SerialControlTest::deviceFailureClosesThePortOnce()
{
    Bench bench;
    std::vector<Error> failures;
    bench.control.setOnDeviceFailed([&](const Error &error) {
        // A failed check leaves only this lambda, before the error is stored, so the count of
        // failures below would be wrong too.
        QVERIFY(!bench.control.portOpen()); // the port reads closed when the callback runs
        failures.push_back(error);
    });
    bench.open(2);
    QVERIFY(bench.board->unplug(Error(5, u"Lost /dev/ttyUSB0: the device hung up"_s)));
    // Both reports are queued before the control handles either. The first closes the port, and
    // the second then belongs to a device that is no longer current, so "again" never reaches the
    // callback.
    QVERIFY(bench.board->unplug(Error(5, u"again"_s))); // a device reporting twice
    bench.board->deliver("after");
    settle();

    QCOMPARE(failures.size(), std::size_t(1));
    QCOMPARE(failures.front().number, 5);
    QCOMPARE(failures.front().description, u"Lost /dev/ttyUSB0: the device hung up"_s);
    QVERIFY(!bench.control.portOpen());
    QVERIFY(!bench.board->isOpen());
    // The characters delivered after the unplug raise no receive event, since their report comes
    // behind the failure in the queue.
    QVERIFY(bench.events.empty());
    // Closing by hand after the control has closed the port itself is no error.
    QVERIFY(!failureOf([&] { bench.control.setPortOpen(false); }));

    bench.open(1); // the operator can choose a port again
    QVERIFY(bench.control.portOpen());
}

void SerialControlTest::untrappedHandlerFailuresStopAtTheControl()
{
    // A handler that lets a failure escape must not unwind through the event loop: the failure is
    // reported on standard error and the next event is raised as usual.
    Bench bench;
    bench.control.setObjectName(u"comInterface"_s);
    bench.control.setOnComm([&] {
        bench.events.push_back(bench.control.commEvent());
        if (bench.events.size() == 1)
            throw Error(5, u" Invalid procedure call "_s);
        throw std::runtime_error("not an error of ours");
    });
    bench.control.setOnDeviceFailed([](const Error &) { throw 42; });
    bench.open();
    bench.board->toggleCts();
    bench.board->raise(comm::framing);
    QTest::ignoreMessage(QtWarningMsg, "Untrapped error in comInterface OnComm: Invalid procedure call - 5");
    QTest::ignoreMessage(QtWarningMsg, "Untrapped error in comInterface OnComm: not an error of ours - 440");
    settle();
    QCOMPARE(bench.events, (std::vector<std::int16_t>{comm::cts, comm::framing}));

    QTest::ignoreMessage(QtWarningMsg, "Untrapped error in comInterface DeviceFailed: Unexpected error - 440");
    bench.board->unplug();
    settle();
    QVERIFY(!bench.control.portOpen());
}

QTEST_GUILESS_MAIN(SerialControlTest)
#include "tst_serial_control.moc"
