// The seam between the serial control and a device backend (a real port, or a scripted board in
// tests). A device reports from any thread; the control brings every report to the UI thread.
#pragma once

#include "trap.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>

namespace quillet::serial {

// The control's event codes (CommEvent): events below 1000, line errors from 1001.
namespace comm {
inline constexpr std::int16_t send = 1;      // the transmit buffer has emptied after a write
inline constexpr std::int16_t receive = 2;   // characters wait in the receive buffer
inline constexpr std::int16_t cts = 3;       // CTS changed
inline constexpr std::int16_t dsr = 4;       // DSR changed
inline constexpr std::int16_t cd = 5;        // CD changed
inline constexpr std::int16_t ring = 6;      // ring indicator
inline constexpr std::int16_t breakReceived = 1001;
inline constexpr std::int16_t ctsTimeout = 1002;
inline constexpr std::int16_t dsrTimeout = 1003;
inline constexpr std::int16_t framing = 1004;
inline constexpr std::int16_t overrun = 1006;
inline constexpr std::int16_t rxOverflow = 1008;
inline constexpr std::int16_t parity = 1009;
inline constexpr std::int16_t txFull = 1010;
} // namespace comm

// The control's stored line settings.
struct LineSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
    int inBufferSize = 1024;     // characters the receive buffer holds
    char parityReplace = '?';    // stands in for a character received with a parity error
    std::int16_t inputLen = 0;   // most characters one read of Input returns; 0: all
    // How long DTR is held low after a port opens before modem-line changes count. The system
    // raises DTR when it opens a port and the device lowers it at once; a board that answers a
    // rise of DTR with a change of CTS (the hand-shake) may take that pulse for a request. Its
    // answer comes within the firmware's reaction time: a microcontroller that looks at DTR between
    // characters, or only after the reply it is sending (up to about 20 characters, 21 ms at 9600
    // baud), plus a USB adapter's status polling (an FTDI chip reports modem lines every 16 ms by
    // default). 50 ms covers both with room to spare and is still far below what an operator can
    // notice between choosing a port and pressing a command.
    std::chrono::milliseconds dtrSettle{50};
};

// Where a device reports what happens on the line. Safe to call from any thread.
class DeviceListener {
public:
    virtual ~DeviceListener() = default;
    // Received bytes, in order; a character with a parity error is already replaced.
    virtual void dataArrived(QByteArray bytes) = 0;
    // Any code of comm:: except receive.
    virtual void eventRaised(std::int16_t code) = 0;
    // Once after open: DTR has been low for the settling time and modem-line changes are counted
    // from here on. A change of CTS, DSR, CD or ring reported before this is an answer to the
    // system's raise of DTR on open, not to the console.
    virtual void lineSettled() = 0;
    // The device failed for good (unplugged, I/O error): the port is to be taken as closed.
    virtual void deviceFailed(quillet::Error error) = 0;
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the device with the settings, DTR low, and starts reporting to the listener; reports
    // lineSettled once DTR has been low for settings.dtrSettle. Throws Error.
    virtual void open(const LineSettings &settings, DeviceListener *listener) = 0;
    // Stops every watcher and lets the device go; nothing is reported once it returns.
    virtual void close() = 0;
    // Throws Error.
    virtual void setDtr(bool on) = 0;
    // Hands every byte to the line, as it is; reports comm::send once the line has drained. Throws Error.
    virtual void write(const QByteArray &bytes) = 0;
};

// Makes the device behind a COM number (1 to 4 on the console).
class DeviceProvider {
public:
    virtual ~DeviceProvider() = default;
    // Throws Error when the number names no device.
    virtual std::unique_ptr<SerialDevice> create(std::int16_t commPort) = 0;
};

} // namespace quillet::serial
