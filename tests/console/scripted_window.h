// The main window on test doubles: a scripted board behind every COM number, a fake list of HID
// devices, a fake opener and a program folder of its own. The window deletes itself when it is
// unloaded, so it is held by a QPointer and let go with letGo().
#pragma once

#include "fake_enumerator.h"
#include "fake_opener.h"
#include "frmQuillet.h"
#include "scripted_device.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace quillet::testing {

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

// Runs the deletions that unloading queued.
inline void letGo()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct ScriptedWindow {
    using MakeControl = std::function<std::unique_ptr<hid::HidControl>(ScriptedWindow &)>;

    // By default the window's HID control is a recording one over the fake device list.
    explicit ScriptedWindow(MakeControl makeControl = {}, std::shared_ptr<shell::Opener> windowOpener = {})
    {
        if (!makeControl)
            makeControl = [](ScriptedWindow &t) {
                return std::make_unique<RecordingControl>(t.enumerator, t.board, t.hidRecord);
            };
        ConsoleServices s;
        s.serialDevices = std::make_shared<serial::ScriptedProvider>(board);
        s.hidControl = [this, makeControl] { return makeControl(*this); };
        s.opener = windowOpener ? std::move(windowOpener) : opener;
        s.programFolder = folder.path();
        window = new frmQuillet(s);
        window->load();
    }
    ~ScriptedWindow()
    {
        delete window.data();
        letGo();
    }
    ScriptedWindow(const ScriptedWindow &) = delete;
    ScriptedWindow &operator=(const ScriptedWindow &) = delete;

    frmQuillet *operator->() const { return window.data(); }

    // Brings the panel that holds `control` to the front: only the panel that shows is enabled.
    void showPanelOf(const QWidget *control)
    {
        for (int i = 0; i < int(window->Pictab.size()); ++i)
            if (window->Pictab[i]->isAncestorOf(control))
                window->TabStrip1->setSelected(i + 1);
    }

    // Clicks a button as the operator does, on its own panel.
    void click(QAbstractButton *button)
    {
        showPanelOf(button);
        button->click();
    }

    // Connects the Tamrel board listed by the fake enumerator, and waits for the device to be held.
    bool connectHid()
    {
        enumerator->setDevices({hid::testing::tamrelBoard()});
        click(window->ConnectHID);
        return QTest::qWaitFor([this] { return enumerator->openHandles() == 1; });
    }

    // Opens COM1 as the operator does, on the scripted board.
    bool openPort()
    {
        click(window->Option[0]);
        return board->isOpen() && window->comInterface.portOpen();
    }

    std::shared_ptr<serial::ScriptedBoard> board = std::make_shared<serial::ScriptedBoard>();
    std::shared_ptr<hid::testing::FakeEnumerator> enumerator = std::make_shared<hid::testing::FakeEnumerator>();
    std::shared_ptr<shell::testing::FakeOpener> opener = std::make_shared<shell::testing::FakeOpener>();
    std::shared_ptr<RecordingControl::Record> hidRecord = std::make_shared<RecordingControl::Record>();
    QTemporaryDir folder;
    QPointer<frmQuillet> window;
};

} // namespace quillet::testing
