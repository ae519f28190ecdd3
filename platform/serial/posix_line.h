// Opening a terminal device: applying the line settings, and errors whose description names the
// cause and the path ("Cannot open /dev/ttyUSB0: the device does not exist (No such file or
// directory)"), with the errno as number.
#pragma once

#include "serial_device.h"

#include <QString>

namespace quillet::serial {

// "<what>: <system text of err>", numbered err.
Error systemError(int err, const QString &what);

// Why opening `path` failed with err: missing, busy, permission denied (naming the group that
// owns the device), not a serial port, or the system's text.
Error openError(const QString &path, int err);

// Sets the line raw with the settings: no echo, no flow control, framing and parity errors and
// breaks marked in the stream (PARMRK), reads that return what waits. Reads the settings back,
// since tcsetattr succeeds when any part was applied. Throws Error.
void configureLine(int fd, const QString &path, const LineSettings &settings);

} // namespace quillet::serial
