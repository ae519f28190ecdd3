// A real serial port behind the control: a POSIX terminal device (termios and the Linux modem-line
// ioctls), watched by its own threads that report to the control's listener.
//
// How the events are found:
// - receive: a reader thread polls the descriptor (and a wake-up pipe) and reads what waits;
// - break, framing and parity errors: in-band markers (PARMRK) classified by the driver's error
//   counters (TIOCGICOUNT) where it keeps them; overrun and receive-buffer overflow: only in those
//   counters, checked after each read and on a slow timer;
// - CTS, DSR, CD and ring: after the line has settled (DTR held low for LineSettings::dtrSettle
//   after the open, so that an answer to the system's raise of DTR is not taken for one to the
//   console), a modem watcher blocks in TIOCMIWAIT and counts the transitions from the counters
//   (two quick CTS pulses give two events); without TIOCMIWAIT it samples the levels; a device
//   without modem lines (a pseudo-terminal) gives no modem events;
// - send: after a write, a drain worker waits in tcdrain (then for the transmitter to be empty,
//   where the driver tells) and reports that the transmit buffer has emptied.
#pragma once

#include "serial_device.h"
#include "wakeable_thread.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <termios.h>

namespace quillet::serial {

class PosixSerialDevice : public SerialDevice {
public:
    explicit PosixSerialDevice(QString path);
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice &) = delete;
    PosixSerialDevice &operator=(const PosixSerialDevice &) = delete;

    const QString &path() const { return m_path; }

    // Opens the device exclusively (a second opener that locks is refused), lowers DTR and RTS at
    // once, applies the line settings raw, without flow control, and starts the watchers; reports
    // lineSettled after the settling time. Throws Error with the errno as number and the cause and
    // path in the description.
    void open(const LineSettings &settings, DeviceListener *listener) override;
    // Stops and joins every watcher, drops unsent output, puts back the terminal settings found at
    // open and lets the device go.
    void close() override;
    // On a device without modem lines (a pseudo-terminal) lowering DTR does nothing and raising it
    // fails.
    void setDtr(bool on) override;
    // Hands every byte to the driver, waiting a bounded time for room; then a worker waits for the
    // line to drain and reports comm::send.
    void write(const QByteArray &bytes) override;

    // The driver's counters of line events, cumulative per port.
    struct Counters {
        int cts = 0, dsr = 0, rng = 0, dcd = 0;
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    };

private:
    void readLoop();
    void modemLoop();
    bool settle();
    void drainLoop();
    bool readCounters(Counters &counters) const;
    int reportModemChanges(Counters &last, int &levels, bool countTransitions);
    void report(std::int16_t code);
    void fail(quillet::Error error);
    void requestDrain();
    void waitTransmitterEmpty();

    const QString m_path;
    int m_fd = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    DeviceListener *m_listener = nullptr;
    LineSettings m_settings;
    bool m_hasModemLines = false;
    bool m_hasCounters = false;
    bool m_hasLineStatus = false;
    Counters m_baseline;
    termios m_savedTermios{};

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};

    std::mutex m_drainMutex;
    std::condition_variable m_drainWanted;
    int m_drainRequests = 0;

    WakeableThread m_reader;
    WakeableThread m_modemWatcher;
    WakeableThread m_drainer;
};

} // namespace quillet::serial
