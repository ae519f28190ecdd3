// The POSIX serial device on a pseudo-terminal pair: the code under test opens the slave by its
// path, the test plays the board on the master.
//
// What a pseudo-terminal cannot show: it has no modem lines (no DTR, no CTS/DSR/CD/ring, no
// TIOCMIWAIT), no driver counters (TIOCGICOUNT), no line errors (no break, framing, parity or
// overrun), and tcdrain returns at once, so the drain wait is not exercised. The CTS hand-shake,
// the modem-line changes dropped before the line has settled, and the line-error events are
// covered with the scripted board (tst_serial_control), and the decoding of line-error markers
// as a pure function (tst_receive_decoder).
//
// Fixture rule: tcsetattr() on the master would change the slave's settings, so the test never
// configures the master; it only reads the settings back through it.
#include "failure_of.h"
#include "posix_device.h"
#include "posix_provider.h"
#include "serial_control.h"
#include "wakeable_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::serial;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// Threads of the process. A joined thread can stay listed for a moment while the kernel lets it
// go, so callers wait for the count to come down (QTRY_VERIFY) rather than compare at once.
int threadCount()
{
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU time the process uses while the event loop runs for `ms`.
double cpuWhileIdle(int ms)
{
    const double before = cpuSeconds();
    QTest::qWait(ms);
    return cpuSeconds() - before;
}

class PtyPair {
public:
    PtyPair()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            qFatal("openpty failed: %s", strerror(errno));
        ::close(slave); // the code under test opens the slave itself, by path
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_slavePath = QString::fromLocal8Bit(name);
    }
    ~PtyPair() { closeMaster(); }

    const QString &slavePath() const { return m_slavePath; }
    int master() const { return m_master; }

    void write(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (errno != EAGAIN && errno != EINTR)
                qFatal("write to the master failed: %s", strerror(errno));
        }
    }

    // Reads what the device sent until `count` bytes came or `ms` passed.
    QByteArray read(qsizetype count, int ms = 5000)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < ms) {
            pollfd readable{m_master, POLLIN, 0};
            if (::poll(&readable, 1, 50) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
        }
        return got;
    }

    // The board is unplugged: the slave sees a hang-up.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

// Keeps what a device reports, from whatever thread it reports.
class Recorder : public DeviceListener {
public:
    void dataArrived(QByteArray bytes) override
    {
        std::lock_guard lock(m_mutex);
        m_data += bytes;
    }
    void eventRaised(std::int16_t code) override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(code);
    }
    void deviceFailed(Error error) override
    {
        std::lock_guard lock(m_mutex);
        m_failures.push_back(std::move(error));
    }
    void lineSettled() override
    {
        std::lock_guard lock(m_mutex);
        m_settled.push_back(std::chrono::steady_clock::now());
    }
    std::vector<std::chrono::steady_clock::time_point> settled() const
    {
        std::lock_guard lock(m_mutex);
        return m_settled;
    }
    QByteArray data() const
    {
        std::lock_guard lock(m_mutex);
        return m_data;
    }
    std::vector<Error> failures() const
    {
        std::lock_guard lock(m_mutex);
        return m_failures;
    }

private:
    mutable std::mutex m_mutex;
    QByteArray m_data;
    std::vector<std::int16_t> m_events;
    std::vector<Error> m_failures;
    std::vector<std::chrono::steady_clock::time_point> m_settled;
};

// A control whose COM1 is the pseudo-terminal's slave, named the way a user names an adapter.
struct PtyBench {
    PtyPair pty;
    SerialControl control{std::make_shared<PosixDeviceProvider>(
        [path = pty.slavePath()](const QString &name) -> std::optional<QString> {
            return name == u"QUILLET_COM1"_s ? std::optional<QString>(path) : std::nullopt;
        })};
    QByteArray received;
    std::vector<std::int16_t> events;
    bool offUiThread = false;

    PtyBench()
    {
        control.setOnComm([this] {
            offUiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
            events.push_back(control.commEvent());
            if (control.commEvent() == comm::receive)
                received += control.input();
        });
        control.setCommPort(1);
    }
};

// A thread joined when the test leaves its scope, a failed check included.
class JoinedThread {
public:
    explicit JoinedThread(std::function<void()> body) : m_thread(std::move(body)) {}
    ~JoinedThread() { join(); }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// Stands between the device and the control, and keeps, in step with the test's reads, its own
// copy of what the receive buffer must hold by the control's stored settings: 1024 characters,
// what does not fit is lost, and one overflow lasts until a read makes room.
class BufferModel : public DeviceListener {
public:
    static constexpr qsizetype capacity = 1024;

    void setTarget(DeviceListener *target) { m_target = target; }

    void dataArrived(QByteArray bytes) override
    {
        std::lock_guard lock(m_mutex);
        const qsizetype kept = std::min(bytes.size(), capacity - m_level);
        if (kept < bytes.size() && !m_overflowing) {
            m_overflowing = true;
            ++m_overflows;
        }
        m_level += kept;
        m_arrived += bytes.size();
        m_lost += bytes.size() - kept;
        m_target->dataArrived(std::move(bytes));
    }
    void eventRaised(std::int16_t code) override
    {
        std::lock_guard lock(m_mutex);
        m_target->eventRaised(code);
    }
    void lineSettled() override
    {
        std::lock_guard lock(m_mutex);
        m_target->lineSettled();
    }
    void deviceFailed(Error error) override
    {
        std::lock_guard lock(m_mutex);
        m_target->deviceFailed(std::move(error));
    }

    // Reads Input (InputLen 0: everything) and notes a read that differs from the copy.
    QByteArray read(SerialControl &control)
    {
        std::lock_guard lock(m_mutex);
        QByteArray got = control.input();
        if (got.size() != m_level)
            ++m_mismatches;
        m_level = 0;
        m_overflowing = false;
        return got;
    }

    qint64 arrived() const
    {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }
    qint64 lost() const
    {
        std::lock_guard lock(m_mutex);
        return m_lost;
    }
    int overflows() const
    {
        std::lock_guard lock(m_mutex);
        return m_overflows;
    }
    int mismatches() const
    {
        std::lock_guard lock(m_mutex);
        return m_mismatches;
    }

private:
    mutable std::mutex m_mutex;
    DeviceListener *m_target = nullptr;
    qsizetype m_level = 0;
    bool m_overflowing = false;
    qint64 m_arrived = 0;
    qint64 m_lost = 0;
    int m_overflows = 0;
    int m_mismatches = 0;
};

// The real device on the pseudo-terminal, reporting through the model.
class TappedDevice : public SerialDevice {
public:
    TappedDevice(const QString &path, BufferModel &model) : m_device(path), m_model(model) {}
    void open(const LineSettings &settings, DeviceListener *listener) override
    {
        m_model.setTarget(listener);
        m_device.open(settings, &m_model);
    }
    void close() override { m_device.close(); }
    void setDtr(bool on) override { m_device.setDtr(on); }
    void write(const QByteArray &bytes) override { m_device.write(bytes); }

private:
    PosixSerialDevice m_device;
    BufferModel &m_model;
};

class TappedProvider : public DeviceProvider {
public:
    TappedProvider(QString path, BufferModel &model) : m_path(std::move(path)), m_model(model) {}
    std::unique_ptr<SerialDevice> create(std::int16_t) override
    {
        return std::make_unique<TappedDevice>(m_path, m_model);
    }

private:
    QString m_path;
    BufferModel &m_model;
};

} // namespace

class PosixDeviceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blockedWatcherIsWokenToStop();
    void settingsAreApplied();
    void everyByteRoundTrips();
    void dtrWithoutModemLines();
    void secondOpenerIsRefused();
    void theLineIsLeftAsItWasFound();
    void theLineSettlesWithDtrLow();
    void storedDtrTheDeviceCannotRaise();
    void aFloodKeepsTheQueueAndTheBufferBounded();
    void openErrorsNameTheCause_data();
    void openErrorsNameTheCause();
    void closeJoinsTheWatchers();
    void writeTheLineCannotTakeIsBounded();
    void unplugFailsOnceWithoutSpinning();
    void unplugClosesThePort();
};

// What stops the modem watcher in TIOCMIWAIT, which a pseudo-terminal lacks: a thread blocked in
// a call that nothing but a signal ends (a read of a pipe nobody writes to; SA_RESTART would
// resume it) returns and joins.
void PosixDeviceTest::blockedWatcherIsWokenToStop()
{
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> interrupted{0};
    WakeableThread watcher;
    watcher.start([&] {
        char byte;
        while (!stop) {
            if (::read(pipeEnds[0], &byte, 1) < 0 && errno == EINTR)
                ++interrupted;
        }
    });
    QTest::qWait(50); // let it block
    stop = true;
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> joined{false};
    std::thread stopper([&] {
        watcher.stopAndJoin();
        joined = true;
    });
    while (!joined && clock.elapsed() < 3000)
        QThread::msleep(1);
    const qint64 joinMs = clock.elapsed();
    if (!joined) // not woken: end the read so the test can report instead of hanging
        QCOMPARE(::write(pipeEnds[1], "x", 1), ssize_t(1));
    stopper.join();
    qInfo("a watcher blocked in read() joined after %lld ms", joinMs);
    QVERIFY2(joinMs < 3000, "the signal did not end the blocked call");
    QVERIFY(interrupted >= 1);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

void PosixDeviceTest::settingsAreApplied()
{
    PtyPair pty;
    Recorder recorder;
    PosixSerialDevice device(pty.slavePath());
    device.open(LineSettings{}, &recorder);

    termios t{};
    QCOMPARE(::tcgetattr(pty.master(), &t), 0); // a pty's master reads the slave's settings
    QCOMPARE(::cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(::cfgetispeed(&t), speed_t(B9600));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(!(t.c_cflag & PARENB));
    QVERIFY(!(t.c_cflag & CSTOPB));
    QVERIFY(!(t.c_cflag & CRTSCTS));
    QVERIFY((t.c_cflag & (CLOCAL | CREAD)) == (CLOCAL | CREAD));
    QVERIFY(!(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN)));
    QVERIFY(!(t.c_oflag & OPOST));
    QVERIFY(!(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP)));
    // Line errors stay visible: marked in the stream, not ignored, no signal on a break.
    QVERIFY((t.c_iflag & (INPCK | PARMRK)) == (INPCK | PARMRK));
    QVERIFY(!(t.c_iflag & (IGNPAR | IGNBRK | BRKINT)));
    QCOMPARE(int(t.c_cc[VMIN]), 1);
    QCOMPARE(int(t.c_cc[VTIME]), 0);
    device.close();
}

void PosixDeviceTest::everyByteRoundTrips()
{
    PtyBench bench;
    bench.control.setPortOpen(true);
    const QByteArray bytes = everyByte();

    // Towards the console: 0xFF arrives doubled by the line discipline and is decoded.
    bench.pty.write(bytes);
    QTRY_COMPARE_WITH_TIMEOUT(bench.received.size(), bytes.size(), 5000);
    QCOMPARE(bench.received, bytes);
    QVERIFY(!bench.offUiThread);

    // Towards the board: every byte as it is, nothing added, then the send event.
    bench.events.clear();
    bench.control.setOutput(bytes);
    QCOMPARE(bench.pty.read(bytes.size() + 1, 1000), bytes);
    QTRY_VERIFY(std::find(bench.events.begin(), bench.events.end(), comm::send) != bench.events.end());
    QVERIFY(!bench.offUiThread);
    bench.control.setPortOpen(false);
}

void PosixDeviceTest::dtrWithoutModemLines()
{
    PtyPair pty;
    Recorder recorder;
    PosixSerialDevice device(pty.slavePath());
    device.open(LineSettings{}, &recorder);
    QVERIFY(!failureOf([&] { device.setDtr(false); }));
    const auto raised = failureOf([&] { device.setDtr(true); });
    QVERIFY(raised);
    QCOMPARE(raised->number, ENOTTY);
    QVERIFY2(raised->description.contains(u"no modem lines"_s), qPrintable(raised->description));
    QVERIFY(recorder.failures().empty()); // the device still works
    device.close();
}

void PosixDeviceTest::secondOpenerIsRefused()
{
    PtyPair pty;
    Recorder first, second;
    PosixSerialDevice owner(pty.slavePath());
    owner.open(LineSettings{}, &first);

    PosixSerialDevice other(pty.slavePath());
    const auto refused = failureOf([&] { other.open(LineSettings{}, &second); });
    QVERIFY(refused);
    QCOMPARE(refused->number, EBUSY);
    QVERIFY2(refused->description.contains(pty.slavePath()) && refused->description.contains(u"in use"_s),
             qPrintable(refused->description));

    // Once let go, the port opens again.
    owner.close();
    QVERIFY(!failureOf([&] { other.open(LineSettings{}, &second); }));
    other.close();
}

void PosixDeviceTest::theLineIsLeftAsItWasFound()
{
    // Closing puts back the settings the line had, and the terminal is never left exclusive: a
    // flag that outlives the port (a program killed while it held one) would refuse every later
    // open. The test's own descriptor of the slave sees the terminal's flag.
    PtyPair pty;
    termios before{};
    QCOMPARE(::tcgetattr(pty.master(), &before), 0);
    const int plain = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(plain >= 0);

    Recorder recorder;
    PosixSerialDevice device(pty.slavePath());
    device.open(LineSettings{}, &recorder);
    termios during{};
    QCOMPARE(::tcgetattr(pty.master(), &during), 0);
    QCOMPARE(::cfgetospeed(&during), speed_t(B9600));
    QVERIFY(::cfgetospeed(&before) != B9600); // so that the restored speed shows
    int exclusive = -1;
    QCOMPARE(::ioctl(plain, TIOCGEXCL, &exclusive), 0);
    QCOMPARE(exclusive, 0);
    device.close();

    termios after{};
    QCOMPARE(::tcgetattr(pty.master(), &after), 0);
    QCOMPARE(after.c_iflag, before.c_iflag);
    QCOMPARE(after.c_oflag, before.c_oflag);
    QCOMPARE(after.c_cflag, before.c_cflag);
    QCOMPARE(after.c_lflag, before.c_lflag);
    QCOMPARE(::cfgetispeed(&after), ::cfgetispeed(&before));
    QCOMPARE(::cfgetospeed(&after), ::cfgetospeed(&before));
    QVERIFY(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc) == 0);
    exclusive = -1;
    QCOMPARE(::ioctl(plain, TIOCGEXCL, &exclusive), 0);
    QCOMPARE(exclusive, 0);
    ::close(plain);
}

void PosixDeviceTest::theLineSettlesWithDtrLow()
{
    // The line says it has settled once DTR has been low for the settling time (modem-line
    // changes count from then on); received characters are delivered meanwhile.
    PtyPair pty;
    Recorder recorder;
    PosixSerialDevice device(pty.slavePath());
    LineSettings settings;
    settings.dtrSettle = 150ms;
    const auto opened = std::chrono::steady_clock::now();
    device.open(settings, &recorder);
    pty.write("early");
    QTRY_COMPARE(recorder.data(), QByteArray("early"));
    QTRY_COMPARE(recorder.settled().size(), std::size_t(1));
    QVERIFY(recorder.settled().front() - opened >= settings.dtrSettle);
    device.close();

    // A close during the settling does not wait it out, and nothing is reported after it.
    settings.dtrSettle = 60s;
    device.open(settings, &recorder);
    QElapsedTimer clock;
    clock.start();
    device.close();
    qInfo("close during the settling took %lld ms", clock.elapsed());
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(recorder.settled().size(), std::size_t(1));
}

void PosixDeviceTest::storedDtrTheDeviceCannotRaise()
{
    // A command pressed before the port opened left DTREnable True. The open works; the DTR that
    // a pseudo-terminal cannot raise is reported on its own once the line has settled, and the
    // port stays open and in use.
    PtyBench bench;
    std::vector<Error> dtrFailures, deviceFailures;
    bench.control.setOnStoredDtrFailed([&](const Error &error) { dtrFailures.push_back(error); });
    bench.control.setOnDeviceFailed([&](const Error &error) { deviceFailures.push_back(error); });
    bench.control.setDTREnable(true);
    QVERIFY(!failureOf([&] { bench.control.setPortOpen(true); }));
    QVERIFY(bench.control.portOpen());
    QTRY_COMPARE(dtrFailures.size(), std::size_t(1));
    QCOMPARE(dtrFailures.front().number, ENOTTY);
    QVERIFY2(dtrFailures.front().description.contains(u"no modem lines"_s),
             qPrintable(dtrFailures.front().description));
    QVERIFY(bench.control.portOpen());
    QVERIFY(deviceFailures.empty());
    bench.pty.write("still open");
    QTRY_COMPARE(bench.received, QByteArray("still open"));
    bench.control.setPortOpen(false);
}

void PosixDeviceTest::aFloodKeepsTheQueueAndTheBufferBounded()
{
    // A writer floods the line while a slow handler (5 ms per receive event) reads it. At most one
    // receive event waits at any time, whatever the handler's pace; the overflow events are one
    // per overflow of the buffer (they stay queued behind the reads, at most one per read since the
    // oldest of them: three); every read returns what the buffer must hold, never more than 1024.
    PtyPair pty;
    BufferModel model;
    SerialControl control(std::make_shared<TappedProvider>(pty.slavePath(), model));
    int overflowEvents = 0, receiveEvents = 0;
    qint64 received = 0;
    std::int16_t fullest = 0;
    control.setOnComm([&] {
        if (control.commEvent() == comm::rxOverflow)
            ++overflowEvents;
        if (control.commEvent() != comm::receive)
            return;
        ++receiveEvents;
        QThread::msleep(5);
        fullest = std::max(fullest, control.inBufferCount());
        received += model.read(control).size();
    });
    control.setPortOpen(true);

    constexpr int pieces = 2000;
    constexpr int pieceSize = 512;
    std::atomic<bool> flooding{true};
    std::atomic<int> mostWaiting{0}, mostReceiveWaiting{0};
    JoinedThread sampler([&] {
        while (flooding) {
            const SerialControl::Backlog b = control.backlog();
            mostWaiting = std::max(mostWaiting.load(), b.reports);
            mostReceiveWaiting = std::max(mostReceiveWaiting.load(), b.receive);
            std::this_thread::sleep_for(20us);
        }
    });
    const auto stopSampling = qScopeGuard([&] { flooding = false; });
    JoinedThread writer([&] {
        QByteArray piece(pieceSize, Qt::Uninitialized);
        for (int i = 0; i < pieces; ++i) {
            for (int j = 0; j < pieceSize; ++j)
                piece[j] = char('a' + (i + j) % 26);
            pty.write(piece);
            std::this_thread::sleep_for(100us);
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(model.arrived() == qint64(pieces) * pieceSize && control.backlog().reports == 0 &&
                                 control.inBufferCount() == 0,
                             120000);
    writer.join();
    flooding = false;
    sampler.join();

    qInfo("%d receive and %d overflow events for %lld bytes (%lld lost); at most %d reports waiting, "
          "%d of them receive events",
          receiveEvents, overflowEvents, model.arrived(), model.lost(), mostWaiting.load(), mostReceiveWaiting.load());
    QVERIFY2(model.overflows() > 0, "the flood never filled the buffer: it shows nothing");
    QCOMPARE(overflowEvents, model.overflows());
    QCOMPARE(model.mismatches(), 0);
    QVERIFY(fullest <= 1024);
    QCOMPARE(received, model.arrived() - model.lost());
    QCOMPARE(mostReceiveWaiting.load(), 1);
    QVERIFY(mostWaiting <= 4);
    control.setPortOpen(false);
}

void PosixDeviceTest::openErrorsNameTheCause_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << u"/nonexistent/quillet-tty"_s << ENOENT << u"does not exist"_s;
    QTest::newRow("not a terminal") << u"/dev/null"_s << ENOTTY << u"not a serial port"_s;
    QTest::newRow("a folder") << u"/tmp"_s << EISDIR << u"Is a directory"_s;
    if (::geteuid() != 0) // a privileged user passes every permission check
        QTest::newRow("permission denied") << u"<unreadable>"_s << EACCES << u"the user must be in the group"_s;
}

void PosixDeviceTest::openErrorsNameTheCause()
{
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(QString, cause);

    QTemporaryDir folder;
    if (path == u"<unreadable>"_s) {
        path = folder.filePath(u"ttyLocked"_s);
        QFile locked(path);
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.close();
        QVERIFY(locked.setPermissions({}));
    }
    Recorder recorder;
    PosixSerialDevice device(path);
    const auto failure = failureOf([&] { device.open(LineSettings{}, &recorder); });
    QVERIFY(failure);
    QCOMPARE(failure->number, number);
    QVERIFY2(failure->description.startsWith(u"Cannot open "_s + path + u": "_s), qPrintable(failure->description));
    QVERIFY2(failure->description.contains(cause), qPrintable(failure->description));
    QVERIFY(!failure->description.endsWith(u' '));
}

void PosixDeviceTest::closeJoinsTheWatchers()
{
    PtyBench bench;
    const int threadsBefore = threadCount();
    bench.control.setPortOpen(true);
    const double idleCpu = cpuWhileIdle(200);

    QElapsedTimer clock;
    clock.start();
    bench.control.setPortOpen(false);
    const qint64 closeMs = clock.elapsed();
    qInfo("close took %lld ms; CPU while open and idle: %.1f ms per 200 ms", closeMs, idleCpu * 1000);

    QTRY_VERIFY(threadCount() <= threadsBefore); // every watcher has returned
    QVERIFY2(idleCpu < 0.05, "an open, idle port must not spin");

    // Nothing is reported after close.
    bench.pty.write("late");
    QTest::qWait(100);
    QVERIFY(bench.events.empty());

    // A port closed while a read is under way and output waits.
    bench.control.setPortOpen(true);
    bench.pty.write(QByteArray(600, 'x'));
    bench.control.setOutput(QByteArray(3000, 'y'));
    clock.restart();
    bench.control.setPortOpen(false);
    qInfo("close with traffic took %lld ms", clock.elapsed());
    QTRY_VERIFY(threadCount() <= threadsBefore);
}

void PosixDeviceTest::writeTheLineCannotTakeIsBounded()
{
    // Nobody reads the master: the line fills up. The write gives up instead of blocking the UI.
    PtyBench bench;
    bench.control.setPortOpen(true);
    QElapsedTimer clock;
    clock.start();
    const auto failure = failureOf([&] { bench.control.setOutput(QByteArray(1 << 20, 'z')); });
    qInfo("a write the line cannot take gave up after %lld ms", clock.elapsed());
    QVERIFY(failure);
    QCOMPARE(failure->number, EAGAIN);
    QVERIFY2(failure->description.contains(bench.pty.slavePath()), qPrintable(failure->description));
    QVERIFY(bench.control.portOpen()); // a full buffer is not a lost device
    bench.control.setPortOpen(false);
}

void PosixDeviceTest::unplugFailsOnceWithoutSpinning()
{
    PtyPair pty;
    Recorder recorder;
    PosixSerialDevice device(pty.slavePath());
    device.open(LineSettings{}, &recorder);
    pty.write("ab");
    QTRY_COMPARE(recorder.data(), QByteArray("ab"));

    pty.closeMaster();
    QTRY_COMPARE(recorder.failures().size(), std::size_t(1));
    const Error failure = recorder.failures().front();
    QVERIFY2(failure.description.contains(pty.slavePath()), qPrintable(failure.description));

    // Nobody has closed the device yet: its threads must not spin on the dead line.
    const double cpu = cpuWhileIdle(200);
    qInfo("CPU after unplug, before close: %.1f ms per 200 ms", cpu * 1000);
    QVERIFY2(cpu < 0.05, "a failed device must not spin");
    QCOMPARE(recorder.failures().size(), std::size_t(1));
    QVERIFY(failureOf([&] { device.write("x"); }));
    QCOMPARE(recorder.failures().size(), std::size_t(1));

    QElapsedTimer clock;
    clock.start();
    device.close();
    qInfo("close after unplug took %lld ms", clock.elapsed());
}

void PosixDeviceTest::unplugClosesThePort()
{
    PtyBench bench;
    const int threadsBefore = threadCount();
    std::vector<Error> failures;
    bench.control.setOnDeviceFailed([&](const Error &error) { failures.push_back(error); });
    bench.control.setPortOpen(true);

    bench.pty.closeMaster();
    QTRY_COMPARE(failures.size(), std::size_t(1));
    QVERIFY(!bench.control.portOpen());
    QTRY_VERIFY(threadCount() <= threadsBefore);
    QTest::qWait(100);
    QCOMPARE(failures.size(), std::size_t(1));
}

QTEST_GUILESS_MAIN(PosixDeviceTest)
#include "tst_posix_device.moc"
