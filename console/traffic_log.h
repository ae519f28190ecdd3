// log.txt: the record of bus traffic in the program's folder. One line per received text: date
// (MM-dd-yyyy), time (HH:mm:ss) and the received bytes as they came, back to back, then CR LF. The
// file is opened for appending, written and closed again for every chunk, so no handle stays open
// between passes and every line is in the file before the pass ends.
//
// The program's folder may be shared with other users, so whatever sits at log.txt is hostile until
// proven a regular file: a link is never followed, and a FIFO or a device is refused without waiting.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <functional>

#include <sys/types.h>
#include <unistd.h>

namespace quillet {

// The two calls that put the line into the file and let it go. The program uses the system's; tests
// stand in a disk that fills up part way through a line, a device that fails, or a late error at close.
struct LogFileCalls {
    std::function<ssize_t(int fd, const char *data, std::size_t size)> write =
        [](int fd, const char *data, std::size_t size) { return ::write(fd, data, size); };
    std::function<int(int fd)> close = [](int fd) { return ::close(fd); };
};

class TrafficLog {
public:
    explicit TrafficLog(const QString &folder, LogFileCalls calls = {});
    ~TrafficLog();
    TrafficLog(const TrafficLog &) = delete;
    TrafficLog &operator=(const TrafficLog &) = delete;

    // Opens log.txt for appending, creating it (mode 0644 less the umask) when missing. Throws Error
    // when it cannot, and when log.txt is a link or anything else that is not a regular file.
    void open();
    // Writes the bytes, all of them or none: a write that fails part way cuts the file back to its
    // length before, so every line in the file stays whole. Throws Error when the file is not open or
    // the write fails.
    void write(const QByteArray &bytes);
    // Closes the file if it is open. Throws Error when closing reports a failure.
    void close();

    // One line of the file: date, time, the text (one byte per character), CR LF.
    static QByteArray line(const QDateTime &when, const QString &text);

    static QString fileName() { return QStringLiteral("log.txt"); }

private:
    QString m_path;
    LogFileCalls m_calls;
    int m_fd = -1;
    // The file's length when it was opened: what a torn line is cut back to. The file is opened just
    // before its one line is written, and the console is its one writer.
    off_t m_lengthAtOpen = 0;
};

} // namespace quillet
