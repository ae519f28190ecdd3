// log.txt against what another user may plant in its place in a shared program folder (links, FIFOs,
// a directory) and a folder that is missing or cannot be written: the error lines of the open, and
// that nothing outside the file is touched.
#include "console_fixture.h"

#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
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
// The write after an open that failed.
const QString badFile = prefix + QStringLiteral("Bad file name or number - 52");

// A chunk that matches no reply, so that the action log holds only the error lines.
const QByteArray chunk = "hello";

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
