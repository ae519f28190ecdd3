// A scripted Sorvik board behind the device seam, for tests and benchmarks. The board keeps one
// journal, in order, of what the control did to the line (opens and closes with their COM number,
// every DTR setting, every write), and the test plays the board's side: CTS changes, reply text
// in chosen chunks, line errors, the send event, an unplugged cable, and failures of open, write
// and DTR. Reports reach the control through its listener like those of a real device, so the
// test must let the event loop run before it looks at what the console did.
//
// An open goes as on Linux: the system raises DTR, the device lowers it at once ("dtr off" right
// after "open N" in the journal), and the line settles, at the end of the open or, in the manual
// settle mode, when the test says so. A board can answer every rise of DTR with a change of CTS,
// the system's raise on open included; the device reports every change, as a device that knows
// nothing of the settling would.
#pragma once

#include "serial_device.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillet::serial {

struct BoardEntry {
    enum class Kind { Open, Close, Dtr, Write };
    Kind kind;
    std::int16_t commPort = 0; // Open, Close
    bool level = false;        // Dtr
    QByteArray bytes;          // Write

    friend bool operator==(const BoardEntry &, const BoardEntry &) = default;
};

class ScriptedBoard {
public:
    // Automatic: every write reports comm::send at once. Manual: only raiseSend() does.
    enum class SendMode { Automatic, Manual };
    // Automatic: the line has settled when the open returns. Manual: only settleLine() settles it.
    enum class SettleMode { Automatic, Manual };

    // --- what the control did ---
    std::vector<BoardEntry> journal() const;
    // The journal as text, one entry after the other: "open 2, close 2, open 1, dtr on,
    // write 41 0D, dtr off" (written bytes in hex).
    QString journalText() const;
    void clearJournal();
    QByteArray written() const; // every byte written since the journal was cleared, in order
    int writeCount() const;

    bool isOpen() const;
    std::int16_t openPort() const; // 0 when closed
    bool dtr() const;
    LineSettings settings() const; // those of the last open

    // --- how the board fails ---
    // Every open of that COM number fails with the error until allowOpen.
    void failOpen(std::int16_t commPort, quillet::Error error);
    void allowOpen(std::int16_t commPort);
    // Writes (or DTR settings by the control) fail with the error while set; nothing is journalled
    // for them. The lowering of DTR that is part of an open does not fail.
    void failWrite(std::optional<quillet::Error> error);
    void failSetDtr(std::optional<quillet::Error> error);

    // --- the board's side of the line; each returns false when no port is open to report to ---
    void setSendMode(SendMode mode);
    bool raiseSend();
    void setSettleMode(SettleMode mode);
    bool settleLine(); // the opened line has settled (once per open)
    // The board answers every rise of DTR with one change of CTS.
    void answerDtrRise(bool answer);
    bool toggleCts(); // one change of CTS: comm::cts
    bool cts() const;
    bool deliver(const QByteArray &chunk); // one chunk of received bytes
    bool raise(std::int16_t code);         // any other event or line error (comm::framing, ...)
    // The cable is pulled: the device reports that it failed for good, and writes and DTR settings
    // fail with the error until the control closes the port.
    bool unplug(quillet::Error error = quillet::Error(5, QStringLiteral("The board was unplugged")));

private:
    friend class ScriptedDevice;
    void attach(const void *device, std::int16_t commPort, const LineSettings &settings, DeviceListener *listener);
    void settleAfterOpen(const void *device);
    void detach(const void *device);
    void write(const void *device, const QByteArray &bytes);
    void setDtr(const void *device, bool on);
    void driveDtr(bool on); // with the lock held
    bool settleLocked();

    mutable std::mutex m_mutex;
    std::vector<BoardEntry> m_journal;
    std::map<std::int16_t, quillet::Error> m_openFailures;
    std::optional<quillet::Error> m_writeFailure;
    std::optional<quillet::Error> m_dtrFailure;
    std::optional<quillet::Error> m_unplugged;
    SendMode m_sendMode = SendMode::Automatic;
    SettleMode m_settleMode = SettleMode::Automatic;
    bool m_answerDtrRise = false;
    bool m_settled = false;
    const void *m_device = nullptr;
    DeviceListener *m_listener = nullptr;
    std::int16_t m_openPort = 0;
    LineSettings m_settings;
    bool m_dtr = false;
    bool m_cts = false;
};

// One COM number's device: every number reaches the same board.
class ScriptedDevice : public SerialDevice {
public:
    ScriptedDevice(std::shared_ptr<ScriptedBoard> board, std::int16_t commPort)
        : m_board(std::move(board)), m_commPort(commPort)
    {
    }
    ~ScriptedDevice() override { close(); }

    void open(const LineSettings &settings, DeviceListener *listener) override;
    void close() override;
    void setDtr(bool on) override;
    void write(const QByteArray &bytes) override;

private:
    std::shared_ptr<ScriptedBoard> m_board;
    std::int16_t m_commPort;
    bool m_open = false;
};

class ScriptedProvider : public DeviceProvider {
public:
    explicit ScriptedProvider(std::shared_ptr<ScriptedBoard> board) : m_board(std::move(board)) {}
    std::unique_ptr<SerialDevice> create(std::int16_t commPort) override
    {
        return std::make_unique<ScriptedDevice>(m_board, commPort);
    }

private:
    std::shared_ptr<ScriptedBoard> m_board;
};

} // namespace quillet::serial
