// Opening a terminal device: the line settings and the errors that name the cause of a failure.
#include "posix_line.h"

#include <QFile>

#include <cerrno>
#include <system_error>

#include <grp.h>
#include <sys/stat.h>
#include <termios.h>

namespace quillet::serial {

namespace {

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::generic_category().message(err));
}

// Names the group for the permission hint. The fallback "dialout" is used when the path cannot be
// examined, when the device belongs to group 0 (root's, not one to recommend), or when the group
// cannot be looked up.
QString owningGroup(const QByteArray &path)
{
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0 || info.st_gid == 0)
        return QStringLiteral("dialout");
    struct group entry = {};
    struct group *found = nullptr;
    char buffer[1024];
    // A group id without an entry returns 0 and leaves found null, so both are tested. The name
    // lies in the local buffer and is copied before returning.
    if (::getgrgid_r(info.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return QStringLiteral("dialout");
    return QString::fromLocal8Bit(found->gr_name);
}


// B0 marks an unsupported rate. In termios it means hang up, so configureLine refuses it before
// any speed is set.
speed_t speedFor(int baud)
{
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

QString describe(const LineSettings &s)
{
    return QStringLiteral("%1 baud, %2 data bits, parity %3, %4 stop bits")
        .arg(s.baud)
        .arg(s.dataBits)
        .arg(QChar::fromLatin1(s.parity))
        .arg(s.stopBits);
}

} // namespace

Error systemError(int err, const QString &what)
{
    return Error(err, what + QStringLiteral(": ") + systemText(err));
}

// Keeps err as the number and adds a readable cause before the system's text: ENOENT on /dev/ttyS0
// reads "Cannot open /dev/ttyS0: the device does not exist (...)". Codes without a known cause get
// the system's text alone.
Error openError(const QString &path, int err)
{
    const QString head = QStringLiteral("Cannot open %1: ").arg(path);
    const QString system = QStringLiteral(" (%1)").arg(systemText(err));
    switch (err) {
    case ENOENT:
        return Error(err, head + QStringLiteral("the device does not exist") + system);
    case ENXIO:
    case ENODEV:
        return Error(err, head + QStringLiteral("no device answers at this name") + system);
    case EBUSY:
        return Error(err, head + QStringLiteral("the port is in use by another program") + system);
    case EACCES:
    case EPERM:
        return Error(err, head + QStringLiteral("permission denied; the user must be in the group ") +
                              owningGroup(QFile::encodeName(path)) + system);
    case ENOTTY:
        return Error(err, head + QStringLiteral("it is not a serial port") + system);
    default:
        return Error(err, head + systemText(err));
    }
}

void configureLine(int fd, const QString &path, const LineSettings &s)
{
    const speed_t speed = speedFor(s.baud);
    tcflag_t size = 0;
    switch (s.dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: break;
    }
    // PARENB alone means even parity; PARODD turns it into odd.
    tcflag_t parity = 0;
    switch (s.parity) {
    case 'N': break;
    case 'E': parity = PARENB; break;
    case 'O': parity = PARENB | PARODD; break;
    default: size = 0; break;
    }
    if (speed == B0 || size == 0 || (s.stopBits != 1 && s.stopBits != 2))
        throw Error(EINVAL, QStringLiteral("Cannot open %1: the settings %2 are not supported").arg(path, describe(s)));

    // Starts from the terminal's current attributes, so whatever is not changed below keeps its
    // value.
    struct termios t = {};
    if (::tcgetattr(fd, &t) != 0)
        throw openError(path, errno);
    ::cfmakeraw(&t);
    // With BRKINT or IGNBRK set, a break would not arrive as a marker, and IGNPAR would drop
    // damaged bytes. This must stay after cfmakeraw, which clears PARMRK.
    t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_iflag |= INPCK | PARMRK; // framing, parity and break reach the reader as markers
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // The old frame bits go first because CSIZE is a field of several bits: on Linux, CS6 or-ed
    // onto a leftover CS7 would give CS8.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL keeps a falling carrier line from hanging up the terminal; CREAD turns the receiver
    // on.
    t.c_cflag |= CLOCAL | CREAD | size | parity | (s.stopBits == 2 ? CSTOPB : 0);
    // VMIN 1: a read returns what waits, a read of 0 means the line hung up (never "nothing yet").
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        throw systemError(errno, QStringLiteral("Cannot set %1 on %2").arg(describe(s), path));

    // tcsetattr succeeds when any part was applied: read back what counts.
    struct termios back = {};
    const tcflag_t frame = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;
    // A driver that stays at 8 data bits when 7 were asked for differs in the CSIZE bits, so the
    // open fails instead of running with the wrong frame. The two input flags are checked as well
    // because the reader depends on the markers.
    if (::tcgetattr(fd, &back) != 0 || ::cfgetospeed(&back) != speed || (back.c_cflag & frame) != (t.c_cflag & frame) ||
        (back.c_iflag & (INPCK | PARMRK)) != (INPCK | PARMRK))
        throw Error(EINVAL, QStringLiteral("Cannot open %1: the device does not take %2").arg(path, describe(s)));
}

} // namespace quillet::serial
