// The exits: the three steps in order for every exit command, what each failure policy does when
// the HID control will not let go, and the title bar's close, which runs none of the steps.
#include "console_fixture.h"

#include <QAction>
#include <QRegularExpression>
#include <QTest>

using quillet::Error;
using quillet::forms::CommandButton;
using quillet::forms::Form;
using quillet::forms::FormRegistry;
using quillet::hid::testing::FailingUninitControl;
using quillet::serial::BoardEntry;
using quillet::testing::letGo;
using quillet::testing::ConsoleFixture;

namespace {

enum class Policy { Stop, CarryOn, EndProgram };

// How an exit command is given: an Exit button by name, the menu entry, or its shortcut.
void runExit(ConsoleFixture &w, const QString &command)
{
    if (command == QLatin1String("mnuFileExit")) {
        w->mnuFileExit->trigger();
    } else if (command == QLatin1String("Ctrl+X")) {
        QTest::keyClick(w.window.data(), Qt::Key_X, Qt::ControlModifier);
    } else {
        auto *button = w->findChild<CommandButton *>(command);
        QVERIFY2(button, qPrintable(command));
        w.press(button);
    }
}

ConsoleFixture::MakeControl uninitFailsWith(Error error)
{
    return [error](ConsoleFixture &t) { return std::make_unique<FailingUninitControl>(t.enumerator, error); };
}

const Error busy(-21, QStringLiteral("  Device is busy  "));
const QString busyLine = QStringLiteral("Error In Exit Command Click Routine, Device is busy - -21");

// Two lines in the log with the first one selected, so that a moved selection shows.
void seedLog(ConsoleFixture &w)
{
    w->actionLogLine(QStringLiteral("first"));
    w->actionLogLine(QStringLiteral("second"));
    w->lstActionLog->setListIndex(0);
}

bool closedCom1Last(const ConsoleFixture &w)
{
    const auto journal = w.board->journal();
    return !journal.empty() && journal.back().kind == BoardEntry::Kind::Close && journal.back().commPort == 1;
}

} // namespace

Q_DECLARE_METATYPE(Policy)

class ExitsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The registry checks for the last form from the event loop: drain those checks here, so that
    // none from one case reaches the handler of the next.
    void cleanup()
    {
        FormRegistry::instance().setOnLastFormGone({});
        letGo();
        QCoreApplication::processEvents();
    }

    // With nothing failing, every exit lets the HID device go, then closes the port, then unloads.
    void stepsInOrder_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"cmdExitSetup", "cmdExitBillVal", "cmdExitCashless", "cmdExitChanger", "cmdExitUSB",
                                    "cmdExitother", "mnuFileExit", "Ctrl+X"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void stepsInOrder()
    {
        QFETCH(QString, command);
        ConsoleFixture w({.openCom1 = false});
        QVERIFY(w.connectHid());
        QVERIFY(w.openPort());
        if (command == QLatin1String("Ctrl+X")) {
            w->show();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window.data()));
        }

        bool unloaded = false;
        bool portOpenAtUnload = true;
        int hidHandlesAtUnload = -1;
        w->setOnUnload([&] {
            unloaded = true;
            portOpenAtUnload = w.board->isOpen();
            hidHandlesAtUnload = w.enumerator->openHandles();
        });
        runExit(w, command);

        QCOMPARE(w.hidRecord->uninitCalls, 1);
        QVERIFY(w.hidRecord->portOpenAtUninit); // Uninit came before the close
        QVERIFY(unloaded);
        QVERIFY(!portOpenAtUnload); // the close came before the unload
        QCOMPARE(hidHandlesAtUnload, 0);
        QVERIFY(closedCom1Last(w));
        QCOMPARE(w->lstActionLog->count(), 0);
        letGo();
        QVERIFY(w.window.isNull());
    }

    // No port open: PortOpen is only read. Writing False to a closed port would leave no trace on
    // the board either, so the check is that the board sees nothing at all.
    void noPortOpen()
    {
        ConsoleFixture w({.openCom1 = false});
        w.board->clearJournal();
        w.press(w->exitButtons[0]);
        QCOMPARE(w.hidRecord->uninitCalls, 1);
        QVERIFY(w->isUnloading());
        QVERIFY(w.board->journal().empty());
    }

    // The Uninit of every exit fails; the table is the policy of each button.
    void failingUninit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Policy>("policy");
        QTest::newRow("Setup") << QStringLiteral("cmdExitSetup") << Policy::Stop;
        QTest::newRow("Bill Validator") << QStringLiteral("cmdExitBillVal") << Policy::CarryOn;
        QTest::newRow("Cashless Device") << QStringLiteral("cmdExitCashless") << Policy::CarryOn;
        QTest::newRow("Coin Changer") << QStringLiteral("cmdExitChanger") << Policy::EndProgram;
        QTest::newRow("USB") << QStringLiteral("cmdExitUSB") << Policy::Stop;
        QTest::newRow("Other") << QStringLiteral("cmdExitother") << Policy::EndProgram;
    }
    void failingUninit()
    {
        QFETCH(QString, button);
        QFETCH(Policy, policy);
        ConsoleFixture w({.openCom1 = false, .hidControl = uninitFailsWith(busy)});
        QVERIFY(w.openPort());
        seedLog(w);

        // Another window of the program, such as a picture screen, is open.
        QPointer<Form> screen = new Form(QStringLiteral("aScreen"));
        screen->show();
        int programEnded = 0;
        FormRegistry::instance().setOnLastFormGone([&] { ++programEnded; });

        runExit(w, button);
        auto *control = static_cast<FailingUninitControl *>(w->HIDComm1.get());
        QCOMPARE(control->uninitCalls(), 1);

        switch (policy) {
        case Policy::Stop:
            QVERIFY(!w->isUnloading());
            QVERIFY(w.board->isOpen());
            QCOMPARE(w->lstActionLog->count(), 3);
            QCOMPARE(w->lstActionLog->list(2), busyLine);
            QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(0));
            QVERIFY(!screen->isUnloading());
            break;
        case Policy::CarryOn:
            QCOMPARE(w->lstActionLog->count(), 3);
            QCOMPARE(w->lstActionLog->list(2), busyLine);
            QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(2));
            QVERIFY(!w.board->isOpen());
            QVERIFY(closedCom1Last(w));
            QVERIFY(w->isUnloading());
            QVERIFY(!screen->isUnloading());
            break;
        case Policy::EndProgram:
            QCOMPARE(w->lstActionLog->count(), 2);
            QVERIFY(w->isUnloading());
            QVERIFY(screen->isUnloading());
            QCOMPARE(programEnded, 1);
            break;
        }
        letGo();
        QCoreApplication::processEvents();
        QCOMPARE(w.window.isNull(), policy != Policy::Stop);
        QCOMPARE(screen.isNull(), policy == Policy::EndProgram);
        QCOMPARE(programEnded, policy == Policy::EndProgram ? 1 : 0);
        if (policy == Policy::EndProgram)
            QVERIFY(!w.board->isOpen()); // the serial control let go in its teardown
        FormRegistry::instance().setOnLastFormGone({});
        delete screen.data();
    }

    // File > Exit has no guard: the failure ends the handler, reaches only standard error, and the
    // window stays with its port.
    void fileExitStopsAtTheFailure()
    {
        ConsoleFixture w({.openCom1 = false, .hidControl = uninitFailsWith(busy)});
        QVERIFY(w.openPort());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("mnuFileExit.*Device is busy - -21")));
        w->mnuFileExit->trigger();
        QVERIFY(!w->isUnloading());
        QVERIFY(w.board->isOpen());
        QCOMPARE(w->lstActionLog->count(), 0);
    }

    // The close box runs no exit step, but the two controls let go of the port and the device as
    // the window is destroyed.
    void titleBarClose()
    {
        ConsoleFixture w({.openCom1 = false});
        QVERIFY(w.connectHid());
        QVERIFY(w.openPort());
        w->show();

        QVERIFY(w->close());
        QCOMPARE(w.hidRecord->uninitCalls, 0);
        QCOMPARE(w->lstActionLog->count(), 0);
        letGo();
        QVERIFY(w.window.isNull());
        QCOMPARE(w.hidRecord->uninitCalls, 0);
        QVERIFY(!w.board->isOpen());
        QVERIFY(closedCom1Last(w));
        QCOMPARE(w.enumerator->openHandles(), 0);
    }
};

QTEST_MAIN(ExitsTest)
#include "exits_test.moc"
