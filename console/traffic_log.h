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

namespace quillet {

class TrafficLog {
public:
    explicit TrafficLog(const QString &folder);
    ~TrafficLog();
    TrafficLog(const TrafficLog &) = delete;
    TrafficLog &operator=(const TrafficLog &) = delete;

    // Opens log.txt for appending, creating it (mode 0644 less the umask) when missing. Throws Error
    // when it cannot, and when log.txt is a link or anything else that is not a regular file.
    void open();
    // Writes all the bytes, going on after a short or interrupted write. Throws Error when the file is
    // not open or the write fails.
    void write(const QByteArray &bytes);
    // Closes the file if it is open. Throws Error when closing reports a failure.
    void close();

    // One line of the file: date, time, the text (one byte per character), CR LF.
    static QByteArray line(const QDateTime &when, const QString &text);

    static QString fileName() { return QStringLiteral("log.txt"); }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace quillet
