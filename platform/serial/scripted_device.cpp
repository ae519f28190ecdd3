// The scripted board. Reports are handed to the listener under the board's lock, so a device
// being closed on another thread never sees a report after its close() has returned.
#include "scripted_device.h"

#include "serial_control.h"

#include <QStringList>

namespace quillet::serial {

namespace {

// Uses only the fields that belong to the entry's kind; bytes 0x41 0x0D of a write become "write
// 41 0D".
QString entryText(const BoardEntry &entry)
{
    switch (entry.kind) {
    case BoardEntry::Kind::Open:
        return QStringLiteral("open %1").arg(entry.commPort);
    case BoardEntry::Kind::Close:
        return QStringLiteral("close %1").arg(entry.commPort);
    case BoardEntry::Kind::Dtr:
        return entry.level ? QStringLiteral("dtr on") : QStringLiteral("dtr off");
    case BoardEntry::Kind::Write:
        return QStringLiteral("write ") + QString::fromLatin1(entry.bytes.toHex(' ').toUpper());
    }
    return {};
}

} // namespace

std::vector<BoardEntry> ScriptedBoard::journal() const
{
    std::lock_guard lock(m_mutex);
    return m_journal;
}

QString ScriptedBoard::journalText() const
{
    std::lock_guard lock(m_mutex);
    QStringList parts;
    // The entries are read under the lock held since the top, so the text shows one consistent
    // moment even while a device writes on another thread.
    for (const BoardEntry &entry : m_journal)
        parts.append(entryText(entry));
    return parts.join(QStringLiteral(", "));
}

void ScriptedBoard::clearJournal()
{
    std::lock_guard lock(m_mutex);
    m_journal.clear();
}

// Built from the journal's Write entries, so clearJournal() empties it too, and a write that threw
// contributes nothing.
QByteArray ScriptedBoard::written() const
{
    std::lock_guard lock(m_mutex);
    QByteArray all;
    for (const BoardEntry &entry : m_journal)
        if (entry.kind == BoardEntry::Kind::Write)
            all += entry.bytes;
    return all;
}

int ScriptedBoard::writeCount() const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const BoardEntry &entry : m_journal)
        count += entry.kind == BoardEntry::Kind::Write ? 1 : 0;
    return count;
}

bool ScriptedBoard::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_device != nullptr;
}

std::int16_t ScriptedBoard::openPort() const
{
    std::lock_guard lock(m_mutex);
    return m_openPort;
}

bool ScriptedBoard::dtr() const
{
    std::lock_guard lock(m_mutex);
    return m_dtr;
}

LineSettings ScriptedBoard::settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

// A second call for the same number replaces the earlier error; other numbers are unaffected.
void ScriptedBoard::failOpen(std::int16_t commPort, quillet::Error error)
{
    std::lock_guard lock(m_mutex);
    m_openFailures.insert_or_assign(commPort, std::move(error));
}

void ScriptedBoard::allowOpen(std::int16_t commPort)
{
    std::lock_guard lock(m_mutex);
    m_openFailures.erase(commPort);
}

void ScriptedBoard::failWrite(std::optional<quillet::Error> error)
{
    std::lock_guard lock(m_mutex);
    m_writeFailure = std::move(error);
}

void ScriptedBoard::failSetDtr(std::optional<quillet::Error> error)
{
    std::lock_guard lock(m_mutex);
    m_dtrFailure = std::move(error);
}

void ScriptedBoard::setSendMode(SendMode mode)
{
    std::lock_guard lock(m_mutex);
    m_sendMode = mode;
}

bool ScriptedBoard::raiseSend()
{
    // raise() takes m_mutex itself. The mutex is not recursive, so locking here as well would
    // deadlock.
    return raise(comm::send);
}

void ScriptedBoard::setSettleMode(SettleMode mode)
{
    std::lock_guard lock(m_mutex);
    m_settleMode = mode;
}

bool ScriptedBoard::settleLine()
{
    std::lock_guard lock(m_mutex);
    return settleLocked();
}

// The caller must hold m_mutex. Reports at most once per open: m_settled stays true until attach()
// or detach() clears it, and further calls return false.
bool ScriptedBoard::settleLocked()
{
    if (!m_listener || m_settled)
        return false;
    m_settled = true;
    m_listener->lineSettled();
    return true;
}

void ScriptedBoard::answerDtrRise(bool answer)
{
    std::lock_guard lock(m_mutex);
    m_answerDtrRise = answer;
}

bool ScriptedBoard::toggleCts()
{
    std::lock_guard lock(m_mutex);
    // The level flips even with no port open; only the report is skipped then. From low, a call on
    // a closed board returns false, yet cts() is true afterwards.
    m_cts = !m_cts;
    if (!m_listener)
        return false;
    m_listener->eventRaised(comm::cts);
    return true;
}

void ScriptedBoard::driveDtr(bool on)
{
    // The edge has to be worked out before m_dtr is overwritten. With answering on, off to on
    // flips CTS once; a repeated on, or a change to off, leaves CTS alone.
    const bool rise = on && !m_dtr;
    m_dtr = on;
    if (rise && m_answerDtrRise && m_listener) {
        m_cts = !m_cts;
        m_listener->eventRaised(comm::cts);
    }
}

bool ScriptedBoard::cts() const
{
    std::lock_guard lock(m_mutex);
    return m_cts;
}

bool ScriptedBoard::deliver(const QByteArray &chunk)
{
    std::lock_guard lock(m_mutex);
    if (!m_listener)
        return false;
    // An empty chunk reports nothing but still returns true, because the result only tells whether
    // a port is open.
    if (!chunk.isEmpty())
        m_listener->dataArrived(chunk);
    return true;
}

bool ScriptedBoard::raise(std::int16_t code)
{
    std::lock_guard lock(m_mutex);
    if (!m_listener)
        return false;
    m_listener->eventRaised(code);
    return true;
}

bool ScriptedBoard::unplug(quillet::Error error)
{
    std::lock_guard lock(m_mutex);
    if (!m_listener)
        return false;
    // Copied before the move below, since write() and setDtr() keep throwing this stored error
    // until the port is closed or opened anew.
    m_unplugged = error;
    m_listener->deviceFailed(std::move(error));
    return true;
}

void ScriptedBoard::attach(const void *device, std::int16_t commPort, const LineSettings &settings,
                           DeviceListener *listener)
{
    std::lock_guard lock(m_mutex);
    // Both checks come before any state changes, so a refused open leaves no journal entry and
    // does not disturb a device already attached. A scripted failure wins over the "already in
    // use" error.
    if (const auto failure = m_openFailures.find(commPort); failure != m_openFailures.end())
        throw failure->second;
    if (m_device)
        throw Error(16, QStringLiteral("The board is already in use on COM%1").arg(m_openPort));
    m_device = device;
    m_listener = listener;
    m_openPort = commPort;
    m_settings = settings;
    m_unplugged.reset();
    m_settled = false;
    m_journal.push_back({BoardEntry::Kind::Open, commPort, false, {}});
    // The listener must be set by now: if the board answers rises, this call already reports a CTS
    // change, before the line has settled.
    driveDtr(true);  // the system raises DTR on open
    driveDtr(false); // and the device lowers it at once
    // driveDtr() does not journal, so the lowering is entered by hand. The system's raise gets no
    // entry, and an open of port 2 reads "open 2, dtr off".
    m_journal.push_back({BoardEntry::Kind::Dtr, 0, false, {}});
}

void ScriptedBoard::settleAfterOpen(const void *device)
{
    std::lock_guard lock(m_mutex);
    // The lock was released after attach(), so the device is compared again before its line is
    // settled.
    if (m_device == device && m_settleMode == SettleMode::Automatic)
        settleLocked();
}

void ScriptedBoard::detach(const void *device)
{
    std::lock_guard lock(m_mutex);
    // A device that is not the attached one must not close the port of the one that is.
    if (m_device != device)
        return;
    // Journalled before m_openPort is reset below, or the entry would read "close 0".
    m_journal.push_back({BoardEntry::Kind::Close, m_openPort, false, {}});
    m_device = nullptr;
    m_listener = nullptr;
    m_openPort = 0;
    m_dtr = false; // the line drops DTR when the port closes
    m_settled = false;
    m_unplugged.reset();
}

void ScriptedBoard::write(const void *device, const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    // The checks run from closed port to unplugged cable to scripted failure, and the first that
    // applies is thrown. The journal is reached only when none does.
    if (m_device != device)
        throw Error(serialErrors::portNotOpen, QStringLiteral("Operation valid only when the port is open"));
    if (m_unplugged)
        throw *m_unplugged;
    if (m_writeFailure)
        throw *m_writeFailure;
    m_journal.push_back({BoardEntry::Kind::Write, 0, false, bytes});
    // The send event is reported before write() returns and with the lock still held, so a
    // listener that called back into the board from here would deadlock.
    if (m_sendMode == SendMode::Automatic)
        m_listener->eventRaised(comm::send);
}

void ScriptedBoard::setDtr(const void *device, bool on)
{
    std::lock_guard lock(m_mutex);
    if (m_device != device)
        throw Error(serialErrors::portNotOpen, QStringLiteral("Operation valid only when the port is open"));
    if (m_unplugged)
        throw *m_unplugged;
    if (m_dtrFailure)
        throw *m_dtrFailure;
    // Each accepted setting is journalled, even one that repeats the current level: on twice gives
    // two "dtr on" entries but at most one CTS change.
    m_journal.push_back({BoardEntry::Kind::Dtr, 0, on, {}});
    driveDtr(on);
}

void ScriptedDevice::open(const LineSettings &settings, DeviceListener *listener)
{
    m_board->attach(this, m_commPort, settings, listener);
    // Set only after attach() has succeeded. If it throws, m_open stays false and the destructor's
    // close() does not touch the board.
    m_open = true;
    m_board->settleAfterOpen(this);
}

void ScriptedDevice::close()
{
    // Makes a repeated close harmless, including the one the destructor makes after an explicit
    // close.
    if (!m_open)
        return;
    m_open = false;
    m_board->detach(this);
}

void ScriptedDevice::setDtr(bool on)
{
    m_board->setDtr(this, on);
}

void ScriptedDevice::write(const QByteArray &bytes)
{
    // The object's own address identifies it to the board, so a device that is not attached gets
    // the port-not-open error even while another has the board open.
    m_board->write(this, bytes);
}

} // namespace quillet::serial
