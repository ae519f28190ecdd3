// log.txt on the system's file calls, and the errors of each step.
#include "traffic_log.h"

#include "trap.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace quillet {

namespace {

enum class Step { open, write, close };

Error badFileNumber()
{
    return Error(52, QStringLiteral("Bad file name or number"));
}

Error notARegularFile()
{
    return Error(75, QStringLiteral("Path/File access error"));
}

// The one table from the system's error codes to the console's file errors. What it does not name
// is a refused file when opening (a link, a FIFO without a reader, a directory) and a failing device
// when writing or closing.
Error fileError(int code, Step step)
{
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Error(70, QStringLiteral("Permission denied"));
    case ENOSPC:
    case EDQUOT:
        return Error(61, QStringLiteral("Disk full"));
    case ENOENT:  // with O_CREAT: the folder is missing
    case ENOTDIR: // the folder's path names a file
        return Error(76, QStringLiteral("Path not found"));
    case EIO:
        return Error(57, QStringLiteral("Device I/O error"));
    default:
        return step == Step::open ? notARegularFile() : Error(57, QStringLiteral("Device I/O error"));
    }
}

} // namespace

TrafficLog::TrafficLog(const QString &folder, LogFileCalls calls)
    : m_path(QDir(folder).filePath(fileName())), m_calls(std::move(calls))
{
}

TrafficLog::~TrafficLog()
{
    if (m_fd >= 0)
        m_calls.close(m_fd);
}

void TrafficLog::open()
{
    if (m_fd >= 0)
        return;
    // O_NOFOLLOW: a planted link fails here (ELOOP), dangling or not, and its target is never opened.
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of holding the window; with a
    // reader it opens and the check below refuses it. O_NOCTTY: a terminal never becomes ours.
    const QByteArray path = QFile::encodeName(m_path);
    int fd = -1;
    do
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw fileError(errno, Step::open);

    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int cause = errno;
        ::close(fd);
        throw fileError(cause, Step::open);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw notARegularFile();
    }
    // A regular file: writes wait for the disk again instead of coming back short with EAGAIN. Of the
    // flags it was opened with, O_APPEND and O_NONBLOCK are the ones F_SETFL sets: it keeps the one.
    if (::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        const int cause = errno;
        ::close(fd);
        throw fileError(cause, Step::open);
    }
    m_fd = fd;
    m_lengthAtOpen = status.st_size;
}

void TrafficLog::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        throw badFileNumber();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = m_calls.write(m_fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n > 0 && n <= bytes.size() - done) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const int cause = n < 0 ? errno : EIO;
        // Cut back what this line left, so that the next line does not glue onto a torn one. The
        // console is the file's one writer; a file that did not grow (nothing of the line went in, or
        // someone cut it meanwhile) is left alone rather than padded out. The write's failure is what
        // the step reports, whether or not the cut succeeds.
        struct stat after {};
        if (done > 0 && ::fstat(m_fd, &after) == 0 && after.st_size > m_lengthAtOpen &&
            ::ftruncate(m_fd, m_lengthAtOpen) != 0) {
            // Nothing more to try: the line stays torn, and the step fails as it would anyway.
        }
        throw fileError(cause, Step::write);
    }
}

void TrafficLog::close()
{
    if (m_fd < 0)
        return;
    // The descriptor is gone whatever close says (on Linux even after EINTR): never close it twice.
    const int fd = std::exchange(m_fd, -1);
    if (m_calls.close(fd) != 0)
        throw fileError(errno, Step::close);
}

QByteArray TrafficLog::line(const QDateTime &when, const QString &text)
{
    // Month-day-year and the 24-hour time, back to back; the format is the C locale's, whatever the
    // regional settings.
    return when.toString(QStringLiteral("MM-dd-yyyyHH:mm:ss")).toLatin1() + text.toLatin1() + QByteArrayLiteral("\r\n");
}

} // namespace quillet
