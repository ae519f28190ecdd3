// Which device a COM number names on this system. COM1 to COM4 are /dev/ttyS0 to /dev/ttyS3 unless
// the environment variable QUILLET_COMn (n the number) names another device, for example
// QUILLET_COM2=/dev/ttyUSB0 for a USB serial adapter. The lookup of the environment is handed in,
// so tests never depend on the real one.
#pragma once

#include "serial_device.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillet::serial {

class PosixDeviceProvider : public DeviceProvider {
public:
    // The value of an environment variable, or nullopt when it is not set.
    using Environment = std::function<std::optional<QString>(const QString &name)>;
    static Environment processEnvironment();

    explicit PosixDeviceProvider(Environment environment = processEnvironment());

    // The path of the device behind COM `commPort`. Throws Error when the number names none.
    QString devicePath(std::int16_t commPort) const;

    // A closed device for that path; nothing is opened here. Throws Error like devicePath.
    std::unique_ptr<SerialDevice> create(std::int16_t commPort) override;

private:
    Environment m_environment;
};

} // namespace quillet::serial
