// log.txt against what another user may plant in its place in a shared program folder (links, FIFOs,
// a directory) and a folder that is missing or cannot be written, and against disks that fail part way
// through a line: the error lines of each step, what stays in the file, and that nothing outside it is
// touched.
#include "console_fixture.h"

#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using quillet::testing::ConsoleFixture;
using quillet::testing::fixedStamp;

namespace {

// The error lines, typed from the table of file errors and the receive loop's trap.
const QString prefix = QStringLiteral("Communications Error, ");
const QString accessError = prefix + QStringLiteral("Path/File access error - 75");
const QString pathNotFound = prefix + QStringLiteral("Path not found - 76");
const QString permissionDenied = prefix + QStringLiteral("Permission denied - 70");
const QString diskFull = prefix + QStringLiteral("Disk full - 61");
const QString deviceError = prefix + QStringLiteral("Device I/O error - 57");
// The write after an open that failed.
const QString badFile = prefix + QStringLiteral("Bad file name or number - 52");

// A chunk that matches no reply, so that the action log holds only the error lines.
const QByteArray chunk = "hello";

// A disk under the test's control behind the calls that write and close log.txt. What it takes it
// writes for real, so the file shows what a real disk would hold.
struct FakeDisk {
    qsizetype room = -1;  // bytes it still takes; -1: no end
    int writeError = 0;   // what a write reports once the room is used up
    int closeError = 0;   // what close reports, after closing for real; 0: nothing
    bool stutter = false; // every other call is interrupted, and the others take one byte
    bool interrupted = false;
    int closeOnExec = -1; // the descriptor's flags at the last write
    int nonBlocking = -1;
    int append = -1;

    quillet::LogFileCalls calls()
    {
        quillet::LogFileCalls calls;
        calls.write = [this](int fd, const char *data, std::size_t size) -> ssize_t {
            closeOnExec = (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
            nonBlocking = (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
            append = (::fcntl(fd, F_GETFL) & O_APPEND) != 0;
            if (stutter) {
                interrupted = !interrupted;
                if (interrupted) {
                    errno = EINTR;
                    return -1;
                }
                size = 1;
            }
            if (room >= 0 && qsizetype(size) > room)
                size = std::size_t(room);
            if (size == 0) {
                errno = writeError;
                return -1;
            }
            const ssize_t n = ::write(fd, data, size);
            if (room >= 0 && n > 0)
                room -= n;
            return n;
        };
        calls.close = [this](int fd) {
            const int result = ::close(fd);
            if (closeError == 0)
                return result;
            errno = closeError;
            return -1;
        };
        return calls;
    }
};

QByteArray lineOf(const QByteArray &text)
{
    return fixedStamp() + text + "\r\n";
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// Opens a reader on a FIFO if the test has not finished within a generous time: a console that waits
// for a reader is let go and then fails the test, instead of hanging it.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QByteArray path)
        : m_thread([this, path = std::move(path)] {
              std::unique_lock lock(m_mutex);
              if (m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_finished; }))
                  return;
              m_fired = true;
              m_reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          })
    {
    }
    ~FifoWatchdog() { finish(); }
    // True when the console had to be let go.
    bool finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_reader >= 0)
            ::close(std::exchange(m_reader, -1));
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired = false;
    int m_reader = -1;
    std::thread m_thread;
};

enum class Planted {
    linkToFile,
    danglingLink,
    fifoWithoutReader,
    fifoWithReader,
    directory,
    missingFolder,
    readOnlyFolder,
    readOnlyFile,
};

} // namespace

Q_DECLARE_METATYPE(Planted)

class LogFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whatever sits at log.txt and is not a regular file that may be written is the open step's
    // failure: its error line, then the write's, and nothing is written anywhere for the pass. The
    // rest of the pass goes on.
    void plantedThingsAreRefused_data()
    {
        QTest::addColumn<Planted>("planted");
        QTest::addColumn<QString>("openError");
        QTest::newRow("link to a regular file") << Planted::linkToFile << accessError;
        QTest::newRow("dangling link") << Planted::danglingLink << accessError;
        QTest::newRow("FIFO without a reader") << Planted::fifoWithoutReader << accessError;
        QTest::newRow("FIFO with a reader") << Planted::fifoWithReader << accessError;
        QTest::newRow("directory") << Planted::directory << accessError;
        QTest::newRow("missing folder") << Planted::missingFolder << pathNotFound;
        QTest::newRow("read-only folder") << Planted::readOnlyFolder << permissionDenied;
        QTest::newRow("read-only log.txt") << Planted::readOnlyFile << permissionDenied;
    }
    void plantedThingsAreRefused()
    {
        QFETCH(Planted, planted);
        QFETCH(QString, openError);
        if ((planted == Planted::readOnlyFolder || planted == Planted::readOnlyFile) && ::geteuid() == 0)
            QSKIP("running as root, which bypasses file permissions; run as a normal user to check this case");

        ConsoleFixture::Options options;
        options.missingFolder = planted == Planted::missingFolder;
        ConsoleFixture console(options);
        const QString log = console.logPath();
        const QByteArray logName = QFile::encodeName(log);
        QTemporaryDir elsewhere; // where links point: another user's file
        const QString target = elsewhere.filePath(QStringLiteral("profile"));
        int reader = -1;
        std::unique_ptr<FifoWatchdog> watchdog;

        switch (planted) {
        case Planted::linkToFile: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep\n");
            file.close();
            QVERIFY(QFile::link(target, log));
            break;
        }
        case Planted::danglingLink:
            QVERIFY(QFile::link(target, log));
            break;
        case Planted::fifoWithoutReader:
            QCOMPARE(::mkfifo(logName.constData(), 0644), 0);
            watchdog = std::make_unique<FifoWatchdog>(logName);
            break;
        case Planted::fifoWithReader:
            QCOMPARE(::mkfifo(logName.constData(), 0644), 0);
            reader = ::open(logName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0);
            break;
        case Planted::directory:
            QVERIFY(QDir(console.folder.path()).mkdir(QStringLiteral("log.txt")));
            break;
        case Planted::missingFolder:
            break;
        case Planted::readOnlyFolder:
            QCOMPARE(::chmod(QFile::encodeName(console.folder.path()).constData(), 0555), 0);
            break;
        case Planted::readOnlyFile: {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lineOf("old"));
            file.close();
            QCOMPARE(::chmod(logName.constData(), 0444), 0);
            break;
        }
        }

        console.deliver(chunk);
        const bool letGo = watchdog && watchdog->finish();
        QByteArray readBack(64, '\0');
        const ssize_t readCount = reader >= 0 ? ::read(reader, readBack.data(), readBack.size()) : -1;
        if (reader >= 0)
            ::close(reader);
        ::chmod(QFile::encodeName(console.folder.path()).constData(), 0755);

        QVERIFY2(!letGo, "the open waited for a reader of the FIFO");
        QCOMPARE(console.actionLog(), (QStringList{openError, badFile}));
        QCOMPARE(console.list1(), QStringList{QString::fromLatin1(chunk)}); // the pass went on
        QCOMPARE(console.debugValues().value(2), QString::fromLatin1(chunk));
        switch (planted) {
        case Planted::linkToFile:
            QCOMPARE(contentOf(target), QByteArray("keep\n"));
            QVERIFY(QFileInfo(log).isSymLink());
            break;
        case Planted::danglingLink:
            QVERIFY(!QFileInfo::exists(target));
            QVERIFY(QFileInfo(log).isSymLink());
            break;
        case Planted::fifoWithReader:
            QCOMPARE(readCount, ssize_t(0)); // no writer left and nothing was written
            break;
        case Planted::missingFolder:
            QVERIFY(!QFileInfo::exists(console.folder.filePath(QStringLiteral("missing"))));
            break;
        case Planted::readOnlyFolder:
            QVERIFY(!QFileInfo::exists(log));
            break;
        case Planted::readOnlyFile:
            QCOMPARE(contentOf(log), lineOf("old"));
            break;
        default:
            break;
        }
    }

    // A write that fails is the write step's one error line, and a close that fails the close
    // step's; a write cut short leaves nothing of its line behind, so the next line is whole.
    void failingDisks_data()
    {
        QTest::addColumn<qsizetype>("room");
        QTest::addColumn<int>("writeError");
        QTest::addColumn<int>("closeError");
        QTest::addColumn<bool>("stutter");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("lineKept"); // the failing pass's line is in the file

        QTest::newRow("full part way through the line")
            << qsizetype(5) << ENOSPC << 0 << false << QStringList{diskFull} << false;
        QTest::newRow("full before the line") << qsizetype(0) << ENOSPC << 0 << false << QStringList{diskFull} << false;
        QTest::newRow("over quota part way") << qsizetype(12) << EDQUOT << 0 << false << QStringList{diskFull} << false;
        QTest::newRow("device fails part way")
            << qsizetype(3) << EIO << 0 << false << QStringList{deviceError} << false;
        QTest::newRow("other failure of the write")
            << qsizetype(1) << EINVAL << 0 << false << QStringList{deviceError} << false;
        QTest::newRow("write refused") << qsizetype(0) << EPERM << 0 << false << QStringList{permissionDenied} << false;
        QTest::newRow("short and interrupted writes") << qsizetype(-1) << 0 << 0 << true << QStringList() << true;
        QTest::newRow("close fails") << qsizetype(-1) << 0 << EIO << false << QStringList{deviceError} << true;
        QTest::newRow("close finds the disk full")
            << qsizetype(-1) << 0 << ENOSPC << false << QStringList{diskFull} << true;
        QTest::newRow("write and close fail")
            << qsizetype(4) << ENOSPC << EIO << false << (QStringList{diskFull, deviceError}) << false;
    }
    void failingDisks()
    {
        QFETCH(qsizetype, room);
        QFETCH(int, writeError);
        QFETCH(int, closeError);
        QFETCH(bool, stutter);
        QFETCH(QStringList, errors);
        QFETCH(bool, lineKept);

        FakeDisk disk;
        ConsoleFixture::Options options;
        options.logFileCalls = disk.calls();
        ConsoleFixture console(options);
        console.deliver("first");
        QCOMPARE(console.logFile(), lineOf("first"));

        disk.room = room;
        disk.writeError = writeError;
        disk.closeError = closeError;
        disk.stutter = stutter;
        console.deliver("second line");
        QCOMPARE(console.actionLog(), errors);
        const QByteArray kept = lineOf("first") + (lineKept ? lineOf("second line") : QByteArray());
        QCOMPARE(console.logFile(), kept);

        disk = FakeDisk();
        console.deliver("third");
        QCOMPARE(console.actionLog(), errors);
        QCOMPARE(console.logFile(), kept + lineOf("third"));
    }

    // The same on the real file system: past the file-size limit the kernel takes part of the line
    // and then refuses the rest (EFBIG, a failure the table has no row of its own for).
    void fileSizeLimitCutsBack()
    {
        ConsoleFixture console;
        console.deliver("first");
        const QByteArray before = console.logFile();
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit limit = old;
        limit.rlim_cur = rlim_t(before.size() + 10);
        // Going over the limit would otherwise end the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        console.deliver("second line");
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(console.actionLog(), QStringList{deviceError});
        QCOMPARE(console.logFile(), before);
        console.deliver("third");
        QCOMPARE(console.logFile(), before + lineOf("third"));
    }

    // The descriptor is not inherited by programs the console starts (the document viewer), and
    // blocks again once the open has made sure it is a regular file.
    void descriptorFlags()
    {
        FakeDisk disk;
        ConsoleFixture::Options options;
        options.logFileCalls = disk.calls();
        ConsoleFixture console(options);
        console.deliver(chunk);
        QCOMPARE(console.actionLog(), QStringList());
        QCOMPARE(disk.closeOnExec, 1);
        QCOMPARE(disk.nonBlocking, 0);
        QCOMPARE(disk.append, 1);
    }

    // A new log.txt is readable by all and writable by its owner, less what the umask takes away.
    void modeOfANewFile_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 000") << 000 << 0644;
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 027") << 027 << 0640;
        QTest::newRow("umask 077") << 077 << 0600;
    }
    void modeOfANewFile()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        ConsoleFixture console;
        const mode_t old = ::umask(mode_t(mask));
        console.deliver(chunk);
        ::umask(old);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(console.logPath()).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
        QCOMPARE(console.logFile(), lineOf(chunk));
    }
};

QTEST_MAIN(LogFileTest)
#include "log_file_test.moc"
