// log.txt.
#include "traffic_log.h"

#include "trap.h"

#include <QDir>

namespace quillet {

namespace {

// File errors, numbered as the console's other errors are.
constexpr int badFileNumber = 52;
constexpr int deviceIoError = 57;
constexpr int permissionDenied = 70;
constexpr int pathFileAccessError = 75;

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
    // Month-day-year and the 24-hour time, back to back; the format is the C locale's, whatever the
    // regional settings.
    return when.toString(QStringLiteral("MM-dd-yyyyHH:mm:ss")).toLatin1() + text.toLatin1() + QByteArrayLiteral("\r\n");
}

} // namespace quillet
