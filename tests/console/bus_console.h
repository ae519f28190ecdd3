// The main window on the scripted board, for the tests of bus traffic: COM1 is open on the board,
// log.txt goes to a folder of the test's own, the clock stands still and the regional settings are
// chosen by the test. Chunks are delivered as the board sends them and the event loop is run until
// the console has handled them.
#pragma once

#include "frmQuillet.h"
#include "scripted_device.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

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

struct BusConsole {
    struct Options {
        QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
        bool missingFolder = false; // log.txt's folder does not exist
        bool openPort = true;
    };

    BusConsole() : BusConsole(Options{}) {}
    explicit BusConsole(const Options &options)
    {
        ConsoleServices s;
        s.serialDevices = std::make_shared<serial::ScriptedProvider>(board);
        s.programFolder = options.missingFolder ? folder.filePath(QStringLiteral("missing")) : folder.path();
        s.now = fixedClock;
        s.locale = options.locale;
        window = new frmQuillet(s);
        window->load();
        if (options.openPort) {
            window->Option[0]->click();
            settle();
        }
    }
    ~BusConsole()
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    BusConsole(const BusConsole &) = delete;
    BusConsole &operator=(const BusConsole &) = delete;

    frmQuillet *operator->() const { return window.data(); }
    frmQuillet &w() const { return *window; }

    // Presses a button as the operator does: its panel's tab first, since only the panel that shows
    // is enabled.
    void press(QAbstractButton *button) const
    {
        for (QWidget *w = button; w; w = w->parentWidget())
            if (const QVariant index = w->property("index"); index.isValid() && w->parentWidget() == window->client())
                window->TabStrip1->setSelected(index.toInt() + 1);
        if (!button->isEnabled())
            qFatal("%s cannot be pressed", qPrintable(button->objectName()));
        button->click();
    }

    // Runs what the board's reports queued: OnComm for each of them, in order.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    // One chunk from the board, handled by the console before this returns.
    void deliver(const QByteArray &chunk)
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
    // The lines of log.txt, each without its CR LF.
    QList<QByteArray> logLines() const
    {
        QList<QByteArray> lines = logFile().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QByteArray &line : lines)
            line.chop(line.endsWith('\r') ? 1 : 0);
        return lines;
    }

    std::shared_ptr<serial::ScriptedBoard> board = std::make_shared<serial::ScriptedBoard>();
    QTemporaryDir folder;
    QPointer<frmQuillet> window;
};

} // namespace quillet::testing
