// The POSIX serial device: opening, the reader, the modem watcher, the drain
// worker, and the way each of them stops.
#include "posix_device.h"

#include "posix_line.h"
#include "receive_decoder.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

namespace quillet::serial {

namespace {

// How long write() may wait for room in the driver's buffer before it gives up.
constexpr std::chrono::milliseconds writeRoomWait{500};
// How often overrun and receive-buffer overflow are looked at when nothing arrives.
constexpr int overrunCheckMs = 250;
// How often modem-line levels are sampled where the driver cannot wait for a change.
constexpr int modemSampleMs = 10;
// Wake-ups of TIOCMIWAIT that show no change before it is taken as broken and levels are sampled.
constexpr int quietWakeLimit = 50;

bool isNoModemControl(int err)
{
    return err == ENOTTY || err == EINVAL;
}

// Errors after which the device will not work again until it is opened anew.
bool isGone(int err)
{
    return err == EIO || err == ENXIO || err == ENODEV || err == EPIPE || err == EBADF;
}

int delta(int now, int before)
{
    return now > before ? now - before : 0; // counters only grow; a reset counts as no change
}

// Closes a descriptor unless released, putting back the terminal settings it found: keeps open()
// free of leaks and of a half-configured line when a step throws.
struct FdGuard {
    int fd;
    std::optional<termios> saved = std::nullopt;
    ~FdGuard()
    {
        if (fd < 0)
            return;
        if (saved)
            ::tcsetattr(fd, TCSANOW, &*saved);
        ::close(fd);
    }
    int release()
    {
        const int kept = fd;
        fd = -1;
        return kept;
    }
};

} // namespace

PosixSerialDevice::PosixSerialDevice(QString path) : m_path(std::move(path)) {}

PosixSerialDevice::~PosixSerialDevice()
{
    close();
}

void PosixSerialDevice::open(const LineSettings &settings, DeviceListener *listener)
{
    if (m_fd >= 0)
        throw Error(EBUSY, QStringLiteral("Cannot open %1: it is already open").arg(m_path));

    FdGuard fd{::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.fd < 0)
        throw openError(m_path, errno);
    if (!::isatty(fd.fd))
        throw openError(m_path, ENOTTY);
    // Exclusive use rests on the lock alone: it refuses a second opener that keeps the same
    // convention, a privileged one too, and ends with the process however it ends. TIOCEXCL is not
    // set: it belongs to the terminal, not to the descriptor, and one left behind by a program that
    // was killed would refuse every later open. The lock comes first so that a refused opener
    // never touches the owner's line.
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
        throw openError(m_path, errno == EWOULDBLOCK ? EBUSY : errno);

    // Linux raises DTR and RTS on open: lower them at once, before the line is configured, so
    // that the pulse is as short as the system allows.
    int lines = TIOCM_DTR | TIOCM_RTS;
    bool hasModemLines = true;
    if (::ioctl(fd.fd, TIOCMBIC, &lines) != 0) {
        if (!isNoModemControl(errno))
            throw systemError(errno, QStringLiteral("Cannot lower DTR on %1").arg(m_path));
        hasModemLines = false;
    }

    // The settings the device had, put back on close: the line is left as it was found.
    termios saved{};
    if (::tcgetattr(fd.fd, &saved) != 0)
        throw openError(m_path, errno);
    fd.saved = saved;
    configureLine(fd.fd, m_path, settings);
    ::tcflush(fd.fd, TCIOFLUSH); // nothing from before the open

    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw systemError(errno, QStringLiteral("Cannot open %1").arg(m_path));

    m_fd = fd.release();
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_listener = listener;
    m_settings = settings;
    m_hasModemLines = hasModemLines;
    m_savedTermios = saved;
    m_hasCounters = readCounters(m_baseline); // the counters are per port and cumulative
#ifdef TIOCSERGETLSR
    unsigned int lineStatus = 0;
    m_hasLineStatus = ::ioctl(m_fd, TIOCSERGETLSR, &lineStatus) == 0;
#endif
    m_stop = false;
    m_failed = false;
    m_drainRequests = 0;

    try {
        m_reader.start([this] { readLoop(); });
        m_drainer.start([this] { drainLoop(); });
        m_modemWatcher.start([this] { modemLoop(); });
    } catch (const std::system_error &failure) {
        close();
        throw systemError(failure.code().value(), QStringLiteral("Cannot watch %1").arg(m_path));
    }
}

void PosixSerialDevice::close()
{
    if (m_fd < 0)
        return;
    m_stop = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t woken = ::write(m_wakeWrite, &wake, 1);
    {
        std::lock_guard lock(m_drainMutex);
        m_drainWanted.notify_all();
    }
    ::tcflush(m_fd, TCOFLUSH); // a drain under way ends at once
    m_reader.stopAndJoin();
    m_modemWatcher.stopAndJoin();
    m_drainer.stopAndJoin();

    // close() can block while output drains: nothing is left to send. Then the line gets back the
    // settings it had before the open (a device that is gone refuses them, and that is no matter).
    ::tcflush(m_fd, TCOFLUSH);
    ::tcsetattr(m_fd, TCSANOW, &m_savedTermios);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_fd = m_wakeRead = m_wakeWrite = -1;
    m_listener = nullptr;
}

void PosixSerialDevice::setDtr(bool on)
{
    if (m_fd < 0)
        throw Error(EBADF, QStringLiteral("Cannot set DTR on %1: the port is not open").arg(m_path));
    if (!m_hasModemLines) {
        // Lowering a line that does not exist leaves it low; raising it cannot be done, and saying
        // nothing would leave a hand-shake waiting for an answer that cannot come.
        if (!on)
            return;
        throw Error(ENOTTY, QStringLiteral("Cannot set DTR on %1: the device has no modem lines").arg(m_path));
    }
    int line = TIOCM_DTR;
    if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) != 0) {
        const int err = errno;
        Error error = systemError(err, QStringLiteral("Cannot set DTR on %1").arg(m_path));
        if (isGone(err))
            fail(error);
        throw error;
    }
}

void PosixSerialDevice::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        throw Error(EBADF, QStringLiteral("Cannot write to %1: the port is not open").arg(m_path));
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + writeRoomWait;
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, next, static_cast<size_t>(left));
        if (n > 0) {
            next += n;
            left -= n;
            continue;
        }
        const int err = n == 0 ? EAGAIN : errno;
        if (err == EINTR)
            continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (remaining.count() <= 0) {
                if (left < bytes.size())
                    requestDrain();
                throw Error(EAGAIN, QStringLiteral("Cannot write to %1: the transmit buffer stays full "
                                                   "(%2 of %3 bytes written)")
                                        .arg(m_path)
                                        .arg(bytes.size() - left)
                                        .arg(bytes.size()));
            }
            struct pollfd room = {m_fd, POLLOUT, 0};
            if (::poll(&room, 1, static_cast<int>(remaining.count())) > 0 &&
                (room.revents & (POLLHUP | POLLERR | POLLNVAL))) {
                Error error(ENODEV, QStringLiteral("Cannot write to %1: the device hung up").arg(m_path));
                fail(error);
                throw error;
            }
            continue;
        }
        Error error = systemError(err, QStringLiteral("Cannot write to %1").arg(m_path));
        if (isGone(err))
            fail(error);
        throw error;
    }
    requestDrain();
}

bool PosixSerialDevice::readCounters(Counters &counters) const
{
#ifdef TIOCGICOUNT
    struct serial_icounter_struct c = {};
    if (::ioctl(m_fd, TIOCGICOUNT, &c) != 0)
        return false;
    counters = Counters{c.cts, c.dsr, c.rng, c.dcd, c.frame, c.overrun, c.parity, c.brk, c.buf_overrun};
    return true;
#else
    (void)counters;
    return false;
#endif
}

void PosixSerialDevice::report(std::int16_t code)
{
    if (!m_stop && !m_failed)
        m_listener->eventRaised(code);
}

void PosixSerialDevice::fail(quillet::Error error)
{
    if (!m_failed.exchange(true))
        m_listener->deviceFailed(std::move(error));
}

void PosixSerialDevice::readLoop()
{
    ReceiveDecoder decoder(m_settings.parityReplace);
    Counters seen = m_baseline;
    struct pollfd watched[2] = {{m_fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    // Overruns are only in the counters: without them there is nothing to look at on a timer.
    const int timeout = m_hasCounters ? overrunCheckMs : -1;
    char buffer[4096];

    const auto reportOverruns = [this](const Counters &now, Counters &before) {
        const bool overrun = delta(now.overrun, before.overrun) > 0;
        const bool overflow = delta(now.bufOverrun, before.bufOverrun) > 0;
        before.overrun = now.overrun;
        before.bufOverrun = now.bufOverrun;
        if (overrun)
            report(comm::overrun);
        if (overflow)
            report(comm::rxOverflow);
    };

    while (!m_stop) {
        watched[0].revents = watched[1].revents = 0;
        const int ready = ::poll(watched, 2, timeout);
        if (m_stop || (ready > 0 && watched[1].revents != 0))
            return;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            fail(systemError(errno, QStringLiteral("Cannot watch %1").arg(m_path)));
            return;
        }
        if (ready == 0) {
            Counters now;
            if (readCounters(now))
                reportOverruns(now, seen);
            continue;
        }
        const short events = watched[0].revents;
        if (events & POLLNVAL) {
            fail(Error(EBADF, QStringLiteral("Cannot read from %1: the device was closed").arg(m_path)));
            return;
        }
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n == 0) {
            fail(Error(ENODEV, QStringLiteral("Lost %1: the device hung up (unplugged?)").arg(m_path)));
            return;
        }
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            if (err == EAGAIN || err == EWOULDBLOCK) {
                if (events & (POLLHUP | POLLERR)) {
                    fail(Error(ENODEV, QStringLiteral("Lost %1: the device hung up (unplugged?)").arg(m_path)));
                    return;
                }
                continue;
            }
            fail(systemError(err, QStringLiteral("Cannot read from %1").arg(m_path)));
            return;
        }

        std::optional<LineErrorCounts> counts;
        Counters now;
        const bool counted = m_hasCounters && readCounters(now);
        if (counted) {
            counts = LineErrorCounts{delta(now.brk, seen.brk), delta(now.frame, seen.frame),
                                     delta(now.parity, seen.parity)};
            seen.brk = now.brk;
            seen.frame = now.frame;
            seen.parity = now.parity;
        }
        DecodedReceive decoded = decoder.feed(QByteArrayView(buffer, n), counts);
        if (!decoded.data.isEmpty() && !m_stop && !m_failed)
            m_listener->dataArrived(std::move(decoded.data));
        if (decoded.breakReceived)
            report(comm::breakReceived);
        if (decoded.framing)
            report(comm::framing);
        if (decoded.parity)
            report(comm::parity);
        if (counted)
            reportOverruns(now, seen);
    }
}

// Reports the modem-line changes since the last look. Returns how many were reported, or -1 when
// the watcher has to stop.
int PosixSerialDevice::reportModemChanges(Counters &last, int &levels, bool countTransitions)
{
    int now = 0;
    if (::ioctl(m_fd, TIOCMGET, &now) != 0) {
        const int err = errno;
        if (err == EINTR)
            return 0;
        if (!isNoModemControl(err))
            fail(systemError(err, QStringLiteral("Cannot read the modem lines of %1").arg(m_path)));
        return -1;
    }
    int cts = 0, dsr = 0, cd = 0, ring = 0;
    Counters counters;
    if (countTransitions && m_hasCounters && readCounters(counters)) {
        cts = delta(counters.cts, last.cts);
        dsr = delta(counters.dsr, last.dsr);
        cd = delta(counters.dcd, last.dcd);
        ring = delta(counters.rng, last.rng);
        last = counters;
    }
    if (cts + dsr + cd + ring == 0) {
        // No counters (or they do not count these lines): a change of level is one change.
        const int changed = now ^ levels;
        cts = (changed & TIOCM_CTS) ? 1 : 0;
        dsr = (changed & TIOCM_DSR) ? 1 : 0;
        cd = (changed & TIOCM_CD) ? 1 : 0;
        ring = (changed & now & TIOCM_RNG) ? 1 : 0; // a ring starts
    }
    levels = now;
    for (int i = 0; i < cts; ++i)
        report(comm::cts);
    for (int i = 0; i < dsr; ++i)
        report(comm::dsr);
    for (int i = 0; i < cd; ++i)
        report(comm::cd);
    for (int i = 0; i < ring; ++i)
        report(comm::ring);
    return cts + dsr + cd + ring;
}

// Waits out the settling time with DTR low; false when the device is being closed meanwhile.
bool PosixSerialDevice::settle()
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + m_settings.dtrSettle;
    while (!m_stop) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return true;
        struct pollfd wake = {m_wakeRead, POLLIN, 0};
        if (::poll(&wake, 1, static_cast<int>(left)) > 0)
            return false;
    }
    return false;
}

// Takes the modem-line baseline once the line has settled, says so, and then watches the lines. A
// change before the baseline (a board answering the system's raise of DTR on open) is counted in
// it and never reported.
void PosixSerialDevice::modemLoop()
{
    if (!settle())
        return;
    Counters last;
    if (m_hasCounters)
        readCounters(last);
    int levels = 0;
    const bool watched = m_hasModemLines && ::ioctl(m_fd, TIOCMGET, &levels) == 0;
    if (m_stop || m_failed)
        return;
    m_listener->lineSettled();
    if (!watched)
        return; // no modem lines (a pseudo-terminal): nothing to watch
#ifdef TIOCMIWAIT
    bool waitable = true;
#else
    bool waitable = false;
#endif
    int quietWakes = 0;
    while (!m_stop) {
        // Looked at before every wait as well: a change between the last look and the wait is
        // counted by the driver but does not end the wait.
        const int changes = reportModemChanges(last, levels, waitable);
        if (changes < 0)
            return;
        quietWakes = changes > 0 ? 0 : quietWakes + 1;
        if (waitable && quietWakes > quietWakeLimit)
            waitable = false; // a driver whose wait returns at once: sample instead of spinning
        if (m_stop)
            return;
#ifdef TIOCMIWAIT
        if (waitable) {
            if (::ioctl(m_fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CD | TIOCM_RNG) != 0) {
                const int err = errno;
                if (err == EINTR)
                    continue;
                if (isNoModemControl(err)) {
                    waitable = false;
                    continue;
                }
                fail(systemError(err, QStringLiteral("Cannot watch the modem lines of %1").arg(m_path)));
                return;
            }
            continue;
        }
#endif
        struct pollfd wake = {m_wakeRead, POLLIN, 0};
        if (::poll(&wake, 1, modemSampleMs) > 0)
            return;
    }
}

void PosixSerialDevice::requestDrain()
{
    std::lock_guard lock(m_drainMutex);
    ++m_drainRequests;
    m_drainWanted.notify_one();
}

void PosixSerialDevice::drainLoop()
{
    while (true) {
        {
            std::unique_lock lock(m_drainMutex);
            m_drainWanted.wait(lock, [this] { return m_stop || m_drainRequests > 0; });
            if (m_stop)
                return;
            m_drainRequests = 0; // writes before this drain are drained together: one send
        }
        if (::tcdrain(m_fd) != 0) {
            const int err = errno;
            if (m_stop)
                return;
            if (err == EINTR) {
                requestDrain();
                continue;
            }
            if (!isNoModemControl(err)) {
                fail(systemError(err, QStringLiteral("Cannot send on %1").arg(m_path)));
                return;
            }
        }
        waitTransmitterEmpty();
        if (m_stop)
            return;
        report(comm::send);
    }
}

// tcdrain waits for the driver's buffer; where the UART tells, wait for its shift register too.
void PosixSerialDevice::waitTransmitterEmpty()
{
#ifdef TIOCSERGETLSR
    if (!m_hasLineStatus)
        return;
    for (int i = 0; i < 20 && !m_stop; ++i) {
        unsigned int status = 0;
        if (::ioctl(m_fd, TIOCSERGETLSR, &status) != 0 || (status & TIOCSER_TEMT))
            return;
        struct pollfd wake = {m_wakeRead, POLLIN, 0};
        if (::poll(&wake, 1, 1) > 0)
            return;
    }
#endif
}

} // namespace quillet::serial
