// The main window on test doubles, for the tests of the console: a scripted board behind every COM
// number, a fake list of HID devices, a fake opener, a program folder of the test's own, a clock that
// stands still and regional settings chosen by the test. COM1 is open unless the test asks otherwise.
// Chunks are delivered as the board sends them and the event loop is run until the console has
// handled them. Exits unload the window and it deletes itself, so it is held by a QPointer and let
// go with letGo().
#pragma once

#include "fake_enumerator.h"
#include "fake_opener.h"
#include "frmQuillet.h"
#include "scripted_device.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace quillet::testing {

inline QDateTime fixedClock()
{
    return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3));
}
// The first 18 characters of every line of log.txt with the fixed clock.
inline QByteArray fixedStamp()
{
    return QByteArrayLiteral("03-07-202409:05:03");
}

inline QStringList rowsOf(const forms::ListBox *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->text(i);
    return rows;
}

// Runs the deletions that unloading queued.
inline void letGo()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An HID control that notes every Uninit the console makes, and what the board's line was then.
class RecordingControl : public hid::HidControl {
public:
    struct Record {
        int uninitCalls = 0;
        bool portOpenAtUninit = false;
    };
    RecordingControl(std::shared_ptr<hid::Enumerator> enumerator, std::shared_ptr<serial::ScriptedBoard> board,
                     std::shared_ptr<Record> record)
        : HidControl(std::move(enumerator)), m_board(std::move(board)), m_record(std::move(record))
    {
    }
    void Uninit() override
    {
        ++m_record->uninitCalls;
        m_record->portOpenAtUninit = m_board->isOpen();
        HidControl::Uninit();
    }

private:
    std::shared_ptr<serial::ScriptedBoard> m_board;
    std::shared_ptr<Record> m_record;
};

struct ConsoleFixture {
    using MakeControl = std::function<std::unique_ptr<hid::HidControl>(ConsoleFixture &)>;

    struct Options {
        bool openCom1 = true;
        QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
        bool missingFolder = false; // log.txt's folder does not exist
        // How log.txt is written and closed: the system's unless a test stands in a failing disk.
        LogFileCalls logFileCalls = {};
        // Empty: a RecordingControl over the fake device list.
        MakeControl hidControl = {};
        // Empty: the fixture's FakeOpener.
        std::shared_ptr<shell::Opener> opener = {};
    };

    ConsoleFixture() : ConsoleFixture(Options{}) {}
    explicit ConsoleFixture(Options options)
    {
        if (!options.hidControl)
            options.hidControl = [](ConsoleFixture &t) {
                return std::make_unique<RecordingControl>(t.enumerator, t.board, t.hidRecord);
            };
        ConsoleServices s;
        s.serialDevices = std::make_shared<serial::ScriptedProvider>(board);
        s.hidControl = [this, makeControl = std::move(options.hidControl)] { return makeControl(*this); };
        s.opener = options.opener ? std::move(options.opener) : opener;
        s.programFolder = options.missingFolder ? folder.filePath(QStringLiteral("missing")) : folder.path();
        s.logFileCalls = std::move(options.logFileCalls);
        s.now = fixedClock;
        s.locale = options.locale;
        window = new frmQuillet(s);
        window->load();
        if (options.openCom1) {
            if (!openPort())
                qFatal("COM1 did not open on the scripted board");
            settle();
        }
    }
    // The window may be gone already: an exit unloaded it.
    ~ConsoleFixture()
    {
        delete window.data();
        letGo();
    }
    ConsoleFixture(const ConsoleFixture &) = delete;
    ConsoleFixture &operator=(const ConsoleFixture &) = delete;

    frmQuillet *operator->() const { return window.data(); }
    frmQuillet &w() const { return *window; }

    // Brings the panel that holds `control` to the front: only the panel that shows is enabled.
    void showPanelOf(const QWidget *control) const
    {
        for (int i = 0; i < int(window->Pictab.size()); ++i)
            if (window->Pictab[i]->isAncestorOf(control))
                window->TabStrip1->setSelected(i + 1);
    }

    // Presses a button as the operator does, on its own panel.
    void press(QAbstractButton *button) const
    {
        showPanelOf(button);
        if (!button->isEnabled())
            qFatal("%s cannot be pressed", qPrintable(button->objectName()));
        button->click();
    }

    // Opens COM1 as the operator does, on the scripted board.
    bool openPort() const
    {
        press(window->Option[0]);
        return board->isOpen() && window->comInterface.portOpen();
    }

    // Connects the Tamrel board listed by the fake enumerator, and waits for the device to be held.
    bool connectHid() const
    {
        enumerator->setDevices({hid::testing::tamrelBoard()});
        press(window->ConnectHID);
        return QTest::qWaitFor([this] { return enumerator->openHandles() == 1; });
    }

    // Runs what the board's reports queued: OnComm for each of them, in order.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    // One chunk from the board, handled by the console before this returns.
    void deliver(const QByteArray &chunk) const
    {
        board->deliver(chunk);
        settle();
    }

    QStringList actionLog() const { return rowsOf(window->lstActionLog); }
    QString lastLogLine() const { return actionLog().value(actionLog().size() - 1); }
    QStringList list1() const { return rowsOf(window->List1); }
    QStringList debugValues() const { return rowsOf(window->lstDebuggingValue); }
    QString totalLabel() const { return window->lblTotalReceived->caption(); }
    QString instruction() const { return window->lblSpecialInstruction->caption(); }

    QString logPath() const { return QDir(folder.path()).filePath(QStringLiteral("log.txt")); }
    QByteArray logFile() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::shared_ptr<serial::ScriptedBoard> board = std::make_shared<serial::ScriptedBoard>();
    std::shared_ptr<hid::testing::FakeEnumerator> enumerator = std::make_shared<hid::testing::FakeEnumerator>();
    std::shared_ptr<shell::testing::FakeOpener> opener = std::make_shared<shell::testing::FakeOpener>();
    std::shared_ptr<RecordingControl::Record> hidRecord = std::make_shared<RecordingControl::Record>();
    QTemporaryDir folder;
    QPointer<frmQuillet> window;
};

} // namespace quillet::testing
