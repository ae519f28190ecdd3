// COM numbers to device paths.
#include "posix_provider.h"

#include "posix_device.h"
#include "serial_control.h"

#include <QtGlobal>

namespace quillet::serial {

PosixDeviceProvider::Environment PosixDeviceProvider::processEnvironment()
{
    // Presence is tested separately because qEnvironmentVariable returns an empty string for an
    // unset variable too, which would hide the difference between unset and set to nothing.
    return [](const QString &name) -> std::optional<QString> {
        const QByteArray key = name.toLatin1();
        if (!qEnvironmentVariableIsSet(key.constData()))
            return std::nullopt;
        return qEnvironmentVariable(key.constData());
    };
}

// An empty function is accepted here: devicePath then treats each variable as not set and falls
// back to the defaults.
PosixDeviceProvider::PosixDeviceProvider(Environment environment) : m_environment(std::move(environment)) {}

// With nothing set, 2 gives /dev/ttyS1 and 7 throws; with QUILLET_COM7 set, 7 gives that path.
// Numbers below 1 throw without asking the environment.
QString PosixDeviceProvider::devicePath(std::int16_t commPort) const
{
    const QString variable = QStringLiteral("QUILLET_COM%1").arg(commPort);
    if (commPort >= 1) {
        // An empty value counts as not set, so `QUILLET_COM2= quillet3` gives back the default.
        if (const std::optional<QString> chosen = m_environment ? m_environment(variable) : std::nullopt;
            chosen && !chosen->isEmpty())
            return *chosen;
        // COM numbers start at 1 and ttyS numbers at 0, hence the minus one.
        if (commPort <= 4)
            return QStringLiteral("/dev/ttyS%1").arg(commPort - 1);
    }
    throw Error(serialErrors::invalidPortNumber,
                commPort >= 1 ? QStringLiteral("COM%1 names no device: set %2 to the path of a serial device")
                                    .arg(commPort)
                                    .arg(variable)
                              : QStringLiteral("COM%1 is not a port number").arg(commPort));
}

std::unique_ptr<SerialDevice> PosixDeviceProvider::create(std::int16_t commPort)
{
    return std::make_unique<PosixSerialDevice>(devicePath(commPort));
}

} // namespace quillet::serial
