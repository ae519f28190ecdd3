// Port selection and the DTR/CTS hand-shake with the board: the port options, and the dispatch of
// the serial control's events.
#include "frmQuillet.h"

#include "serial_device.h"

namespace quillet {

namespace comm = serial::comm;

namespace {

// The error lines of a port's option, its own and those of the DTR it could not apply.
QString optionErrorPrefix(int port)
{
    return QStringLiteral("Error opening comm %1, ").arg(port);
}

} // namespace

void frmQuillet::Option_Click(int port)
{
    forms::OptionButton *option = Option.at(port - 1);
    const Trap trap(optionErrorPrefix(port), [this, option](const QString &line) {
        dropFailure([&] { appendActionLog(line); });
        dropFailure([&] { option->setEnabled(false); });
        dropFailure([&] { lstActionLog->selectLastRow(); });
    });
    trap([this] { comInterface.setPortOpen(false); });
    trap([this, port] { comInterface.setCommPort(static_cast<std::int16_t>(port)); });
    trap([this] { comInterface.setPortOpen(true); });
}

void frmQuillet::comInterface_OnComm()
{
    // The trap appends its line without selecting it, and the handler goes on with the next step.
    const Trap trap(QStringLiteral("Communications Error, "),
                    [this](const QString &line) { dropFailure([&] { appendActionLog(line); }); });

    std::int16_t code = 0;
    trap([&] { code = comInterface.commEvent(); });

    auto line = [&](const char *text) { trap([&] { appendActionLog(QString::fromLatin1(text)); }); };
    switch (code) {
    case comm::breakReceived:
        break;
    case comm::ctsTimeout:
        line("CTS Timeout");
        break;
    case comm::dsrTimeout:
        line("DSR Timeout");
        break;
    case comm::framing:
        line("Framing Error");
        break;
    case comm::overrun:
        line("Comm overrun, Data Lost");
        break;
    case comm::rxOverflow:
        line("Receive Buffer overflow");
        break;
    case comm::parity:
        line("Parity Error");
        break;
    case comm::txFull:
    case comm::cd:
        break;
    case comm::cts:
        // The level is not read: a change either way sends the whole pending command.
        trap([this] { comInterface.setOutput(MDB_output_string); });
        break;
    case comm::dsr:
    case comm::ring:
        break;
    case comm::receive:
        receiveLoop(trap);
        break;
    case comm::send:
        trap([this] { comInterface.setDTREnable(false); });
        break;
    default:
        break;
    }
}

void frmQuillet::serialDeviceFailed(const Error &error)
{
    // The device is gone (unplugged, or a read or write failed for good): the port now reads as
    // closed, and the operator can choose a port again. Like every line of the OnComm trap, it
    // leaves the log's selection where it was.
    const QString line = errorLine(QStringLiteral("Communications Error, "), error);
    dropFailure([&] { appendActionLog(line); });
}

void frmQuillet::serialStoredDtrFailed(const Error &error)
{
    // A command pressed before the port opened left DTREnable True, and the opened line cannot
    // raise DTR (a device without modem lines). Setting DTREnable on a closed port is no error and
    // the open itself worked: the port stays open and its option enabled. The line reads and is
    // selected like the option's own error lines.
    const QString line = errorLine(optionErrorPrefix(comInterface.commPort()), error);
    dropFailure([&] { appendActionLog(line); });
    dropFailure([&] { lstActionLog->selectLastRow(); });
}

} // namespace quillet
