// log.txt: the record of bus traffic in the program's folder. One line per received text: date
// (MM-dd-yyyy), time (HH:mm:ss) and the received bytes as they came, back to back, then CR LF. The
// file is opened for appending, written and closed again for every chunk, so no handle stays open
// between passes and every line is on disk before the pass ends.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace quillet {

class TrafficLog {
public:
    explicit TrafficLog(const QString &folder);

    // Opens log.txt for appending, creating it when missing. Throws Error when it cannot.
    void open();
    // Writes the bytes as they are. Throws Error when the file is not open or the write fails.
    void write(const QByteArray &bytes);
    // Closes the file if it is open; raises nothing.
    void close();

    // One line of the file: date, time, the text (one byte per character), CR LF.
    static QByteArray line(const QDateTime &when, const QString &text);

    static QString fileName() { return QStringLiteral("log.txt"); }

private:
    QFile m_file;
};

} // namespace quillet
