// log.txt.
#include "traffic_log.h"

#include "trap.h"

#include <QDir>

#include <algorithm>

namespace quillet {

namespace {

// File errors, numbered as the console's other errors are.
constexpr int badFileNumber = 52;
constexpr int deviceIoError = 57;
constexpr int permissionDenied = 70;
constexpr int pathFileAccessError = 75;

void appendDigits(QByteArray &out, int value, int width)
{
    char digits[8];
    value = std::max(value, 0); // an invalid clock reading gives zeros, not stray characters
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

} // namespace

TrafficLog::TrafficLog(const QString &folder) : m_file(QDir(folder).filePath(fileName())) {}

void TrafficLog::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const bool denied = m_file.error() == QFileDevice::PermissionsError;
        throw Error(denied ? permissionDenied : pathFileAccessError,
                    denied ? QStringLiteral("Permission denied") : QStringLiteral("Path/File access error"));
    }
}

// Unbuffered, so a failing write (a full disk) is reported by this step and not lost in close.
void TrafficLog::write(const QByteArray &bytes)
{
    if (!m_file.isOpen())
        throw Error(badFileNumber, QStringLiteral("Bad file name or number"));
    if (m_file.write(bytes) != bytes.size())
        throw Error(deviceIoError, QStringLiteral("Device I/O error"));
}

void TrafficLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

QByteArray TrafficLog::line(const QDateTime &when, const QString &text)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QByteArray out;
    out.reserve(18 + text.size() + 2);
    // Years outside 0..9999 do not occur on a bench clock; the field keeps its four digits anyway.
    appendDigits(out, date.month(), 2);
    out.append('-');
    appendDigits(out, date.day(), 2);
    out.append('-');
    appendDigits(out, ((date.year() % 10000) + 10000) % 10000, 4);
    appendDigits(out, time.hour(), 2);
    out.append(':');
    appendDigits(out, time.minute(), 2);
    out.append(':');
    appendDigits(out, time.second(), 2);
    out.append(text.toLatin1());
    out.append("\r\n", 2);
    return out;
}

} // namespace quillet
