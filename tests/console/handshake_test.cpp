// Port selection and the hand-shake with the board: the port options and their errors, the pending
// command written at every CTS change, DTR lowered once the line has drained, the line-error lines,
// and the OnComm trap. A scripted board plays the Sorvik board.
#include "console_fixture.h"

#include <QTest>

using quillet::Error;
using quillet::serial::BoardEntry;
using quillet::testing::ConsoleFixture;
namespace comm = quillet::serial::comm;

namespace {

ConsoleFixture::Options closedPort()
{
    ConsoleFixture::Options options;
    options.openCom1 = false;
    return options;
}

// Only the opens and closes of the journal, as text.
QString portHistory(const quillet::serial::ScriptedBoard &board)
{
    QStringList steps;
    for (const BoardEntry &e : board.journal()) {
        if (e.kind == BoardEntry::Kind::Open)
            steps << QStringLiteral("open %1").arg(e.commPort);
        else if (e.kind == BoardEntry::Kind::Close)
            steps << QStringLiteral("close %1").arg(e.commPort);
    }
    return steps.join(QStringLiteral(", "));
}

// Runs the reports that handling reports has queued in turn (the line settles, DTR rises, the
// board answers, the command goes out, the line drains).
void settleAll()
{
    for (int i = 0; i < 5; ++i)
        ConsoleFixture::settle();
}

// The "Dispense Quarter" button of the Coin Changer panel (0F 02 05).
QAbstractButton *dispenseQuarter(const ConsoleFixture &console)
{
    auto *found = console->findChild<QAbstractButton *>(QStringLiteral("cmdDispenseQuarter"));
    if (!found)
        qFatal("no button cmdDispenseQuarter");
    return found;
}

} // namespace

class HandshakeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosingAnotherPortClosesTheFirst()
    {
        ConsoleFixture console(closedPort());
        console->Option[1]->click();
        console->Option[0]->click();
        QCOMPARE(portHistory(*console.board), QStringLiteral("open 2, close 2, open 1"));
        QVERIFY(console->comInterface.portOpen());
        QCOMPARE(console->comInterface.commPort(), std::int16_t(1));
        QVERIFY(console.actionLog().isEmpty()); // nothing is logged when all goes well
        // The line settings the board was opened with.
        const auto settings = console.board->settings();
        QCOMPARE(settings.baud, 9600);
        QCOMPARE(settings.parity, 'N');
        QCOMPARE(settings.dataBits, 8);
        QCOMPARE(settings.stopBits, 1);
        QCOMPARE(settings.inBufferSize, 1024);
        QCOMPARE(settings.parityReplace, '?');
    }

    void aPortThatCannotBeOpened()
    {
        ConsoleFixture console(closedPort());
        console.board->failOpen(3, Error(2, QStringLiteral("Cannot open /dev/ttyS2: No such file or directory ")));
        console->Option[2]->click();
        QCOMPARE(console.actionLog(),
                 QStringList({"Error opening comm 3, Cannot open /dev/ttyS2: No such file or directory - 2"}));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(0));
        QVERIFY(!console->Option[2]->isEnabled());
        QVERIFY(console->Option[2]->isChecked());
        QVERIFY(!console->comInterface.portOpen());
        // The other options still work.
        console->Option[3]->click();
        QVERIFY(console->comInterface.portOpen());
        QCOMPARE(console.board->openPort(), std::int16_t(4));
        QCOMPARE(console.actionLog().size(), 1);
    }

    void theCommandGoesOutAtEveryCtsChange()
    {
        ConsoleFixture console;
        console.board->clearJournal();
        console.board->toggleCts(); // nothing queued yet: nothing goes out
        console.settle();
        QCOMPARE(console.board->writeCount(), 0);

        console->MDB_output_string = QByteArray("\x0F\x02\x01", 3);
        console->comInterface.setDTREnable(true);
        console->MDB_output_string = QByteArray("\x0C\x00\x00\x00\x00", 5); // a second press replaces it
        console.board->toggleCts();
        console.settle();
        console.board->toggleCts();
        console.settle();
        console.settle(); // the send event that the last write raised
        QCOMPARE(console.board->journalText(),
                 QStringLiteral("dtr on, write 0C 00 00 00 00, dtr off, write 0C 00 00 00 00, dtr off"));
        QCOMPARE(console->MDB_output_string, QByteArray("\x0C\x00\x00\x00\x00", 5)); // never cleared
        QVERIFY(console.actionLog().isEmpty());
    }

    void everyByteValueGoesOutAsItIs()
    {
        ConsoleFixture console;
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        console->MDB_output_string = all;
        console.board->clearJournal();
        console.board->toggleCts();
        console.settle();
        QCOMPARE(console.board->written(), all);
    }

    // DTR stays high until the board reports the line drained.
    void dtrDropsOnTheSendEvent()
    {
        ConsoleFixture console;
        console.board->setSendMode(quillet::serial::ScriptedBoard::SendMode::Manual);
        console->MDB_output_string = QByteArray("\x31");
        console->comInterface.setDTREnable(true);
        console.board->toggleCts();
        console.settle();
        QVERIFY(console.board->dtr());
        console.board->raiseSend();
        console.settle();
        QVERIFY(!console.board->dtr());
        QVERIFY(!console->comInterface.dtrEnable());
    }

    void eventCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("break") << 1001 << QString();
        QTest::newRow("CTS time-out") << 1002 << QStringLiteral("CTS Timeout");
        QTest::newRow("DSR time-out") << 1003 << QStringLiteral("DSR Timeout");
        QTest::newRow("framing") << 1004 << QStringLiteral("Framing Error");
        QTest::newRow("overrun") << 1006 << QStringLiteral("Comm overrun, Data Lost");
        QTest::newRow("receive overflow") << 1008 << QStringLiteral("Receive Buffer overflow");
        QTest::newRow("parity") << 1009 << QStringLiteral("Parity Error");
        QTest::newRow("transmit full") << 1010 << QString();
        QTest::newRow("CD") << 5 << QString();
        QTest::newRow("DSR") << 4 << QString();
        QTest::newRow("ring") << 6 << QString();
        QTest::newRow("unknown 7") << 7 << QString();
        QTest::newRow("unknown 1007") << 1007 << QString();
    }
    // Line errors append their line without moving the selection; other codes change nothing.
    void eventCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, line);
        ConsoleFixture console;
        console->actionLogLine(QStringLiteral("before"));
        console->MDB_output_string = QByteArray("\x31");
        console.board->clearJournal();
        console.board->raise(static_cast<std::int16_t>(code));
        console.settle();
        QStringList expected{QStringLiteral("before")};
        if (!line.isEmpty())
            expected << line;
        QCOMPARE(console.actionLog(), expected);
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(0));
        QCOMPARE(console.board->journalText(), QString()); // nothing written, DTR untouched
    }

    void aFailingWriteLeavesDtrAndTheCommand()
    {
        ConsoleFixture console;
        console->actionLogLine(QStringLiteral("before"));
        console->MDB_output_string = QByteArray("\x30");
        console->comInterface.setDTREnable(true);
        console.board->failWrite(Error(1010, QStringLiteral("The transmit buffer is full")));
        console.board->toggleCts();
        console.settle();
        QCOMPARE(console.lastLogLine(), QStringLiteral("Communications Error, The transmit buffer is full - 1010"));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(0));
        QVERIFY(console.board->dtr());
        QCOMPARE(console->MDB_output_string, QByteArray("\x30"));
    }

    void aFailingDtrDropLeavesDtrHigh()
    {
        ConsoleFixture console;
        console.board->setSendMode(quillet::serial::ScriptedBoard::SendMode::Manual);
        console->comInterface.setDTREnable(true);
        console.board->failSetDtr(Error(-5, QStringLiteral("DTR cannot be set")));
        console.board->raiseSend();
        console.settle();
        QCOMPARE(console.actionLog(), QStringList({"Communications Error, DTR cannot be set - -5"}));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(-1));
        QVERIFY(console->comInterface.dtrEnable());
        QVERIFY(console.board->dtr());
    }

    // An unplugged board: one error line that leaves the selection where it was, the port reads as
    // closed, and a port can be chosen again.
    void theBoardIsUnplugged()
    {
        ConsoleFixture console;
        console->actionLogLine(QStringLiteral("before"));
        console.board->unplug(Error(5, QStringLiteral("Input/output error on /dev/ttyUSB0")));
        console.settle();
        QCOMPARE(console.actionLog(),
                 QStringList({"before", "Communications Error, Input/output error on /dev/ttyUSB0 - 5"}));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(0));
        QVERIFY(!console->comInterface.portOpen());
        QVERIFY(!console.board->isOpen());
        console.board->toggleCts(); // nothing listens any more
        console.settle();
        QCOMPARE(console.actionLog().size(), 2);

        console->Option[0]->click(); // the same option again
        QVERIFY(console->comInterface.portOpen());
        QVERIFY(console->Option[0]->isEnabled());
    }

    // A command pressed before any port is open goes out once the port has opened and its line has
    // settled, by the hand-shake. When the line cannot raise DTR, the port opens all the same and
    // the failure has its own line, with the option's prefix, selected; the option stays enabled.
    void aCommandPressedBeforeThePortOpened_data()
    {
        QTest::addColumn<bool>("dtrFails");
        QTest::newRow("the board answers DTR") << false;
        QTest::newRow("the line cannot raise DTR") << true;
    }
    void aCommandPressedBeforeThePortOpened()
    {
        QFETCH(bool, dtrFails);
        ConsoleFixture console(closedPort());
        console.board->answerDtrRise(true);
        if (dtrFails)
            console.board->failSetDtr(
                Error(25, QStringLiteral("Cannot set DTR on /dev/pts/3: the device has no modem lines")));
        console.press(dispenseQuarter(console));
        console->Option[0]->click();
        settleAll();
        QVERIFY(console->comInterface.portOpen());
        QVERIFY(console->Option[0]->isEnabled());
        if (!dtrFails) {
            QCOMPARE(console.board->journalText(), QStringLiteral("open 1, dtr off, dtr on, write 0F 02 05, dtr off"));
            QCOMPARE(console.actionLog(), QStringList({"Dispense Quarter"}));
            return;
        }
        QCOMPARE(
            console.actionLog(),
            QStringList({"Dispense Quarter",
                         "Error opening comm 1, Cannot set DTR on /dev/pts/3: the device has no modem lines - 25"}));
        QCOMPARE(console->lstActionLog->listIndex(), std::int16_t(1));
        QCOMPARE(console.board->journalText(), QStringLiteral("open 1, dtr off"));
        // The hand-shake goes on as before: a change of CTS sends the pending command.
        console.board->toggleCts();
        console.settle();
        QCOMPARE(console.board->written(), QByteArray("\x0F\x02\x05"));
    }

    // Opening a port raises DTR for a moment (the system does), and a board may answer that with a
    // change of CTS. That is no hand-shake: choosing the port again, or another one, after a
    // command went out must not send it a second time.
    void openingAPortSendsNothing()
    {
        ConsoleFixture console;
        console.board->answerDtrRise(true);
        console.press(dispenseQuarter(console));
        settleAll();
        QCOMPARE(console.board->written(), QByteArray("\x0F\x02\x05"));
        QVERIFY(!console.board->dtr());

        console.board->clearJournal();
        console->Option[0]->click(); // the option already chosen
        settleAll();
        console->Option[1]->click();
        settleAll();
        QCOMPARE(console.board->journalText(), QStringLiteral("close 1, open 1, dtr off, close 1, open 2, dtr off"));
        QCOMPARE(console.board->writeCount(), 0);
        QCOMPARE(console.actionLog(), QStringList({"Dispense Quarter"}));
    }

    // While the opened line settles, a change of CTS is dropped and a press only keeps DTREnable;
    // once settled, DTR rises and the board's answer sends the command, once.
    void theLineSettlesBeforeTheHandshake()
    {
        ConsoleFixture console(closedPort());
        console.board->setSettleMode(quillet::serial::ScriptedBoard::SettleMode::Manual);
        console.board->answerDtrRise(true);
        console->Option[0]->click();
        console.press(dispenseQuarter(console));
        console.board->toggleCts();
        console.settle();
        QCOMPARE(console.board->journalText(), QStringLiteral("open 1, dtr off"));

        console.board->settleLine();
        settleAll();
        QCOMPARE(console.board->journalText(), QStringLiteral("open 1, dtr off, dtr on, write 0F 02 05, dtr off"));
    }

    // A write that meets the unplugged board: its error line, and the board's failure adds no second
    // line for the same failure; the port reads as closed.
    void aWriteMeetsTheUnpluggedBoard()
    {
        ConsoleFixture console;
        console->MDB_output_string = QByteArray("\x31");
        console.board->toggleCts();
        console.board->unplug(Error(5, QStringLiteral("Input/output error on /dev/ttyUSB0")));
        console.settle();
        QCOMPARE(console.actionLog(), QStringList({"Communications Error, Input/output error on /dev/ttyUSB0 - 5"}));
        QVERIFY(!console->comInterface.portOpen());
    }
};

QTEST_MAIN(HandshakeTest)
#include "handshake_test.moc"
