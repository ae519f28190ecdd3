// The exits: the Exit button of each panel and File > Exit. All run the same three steps (let the
// HID control go, close the port if it is open, unload the window); they differ only in what a
// failing step leads to.
#include "frmQuillet.h"

namespace quillet {

namespace {

enum class ExitPolicy {
    Stop,       // one guard: log the failure (without selecting it) and keep the window
    CarryOn,    // each step guarded: log and select the failure, go on with the next step
    EndProgram, // one guard: end the program at once
};

// By panel index: Setup, Bill Validator, Cashless Device, Coin Changer, USB, Other.
constexpr std::array<ExitPolicy, 6> exitPolicies = {ExitPolicy::Stop,    ExitPolicy::CarryOn,
                                                    ExitPolicy::CarryOn, ExitPolicy::EndProgram,
                                                    ExitPolicy::Stop,    ExitPolicy::EndProgram};

const QString exitPrefix = QStringLiteral("Error In Exit Command Click Routine, ");

// The three exit steps under one guard (or none).
void exitSteps(frmQuillet &window)
{
    window.HIDComm1->Uninit();
    if (window.comInterface.portOpen())
        window.comInterface.setPortOpen(false);
    window.unload();
}

} // namespace

void frmQuillet::exitClick(int panel)
{
    auto allSteps = [this] { exitSteps(*this); };

    switch (exitPolicies.at(static_cast<std::size_t>(panel))) {
    case ExitPolicy::Stop: {
        const Trap trap(exitPrefix, [this](const QString &line) { dropFailure([&] { appendActionLog(line); }); });
        trap(allSteps);
        break;
    }
    case ExitPolicy::CarryOn: {
        const Trap trap(exitPrefix, [this](const QString &line) { dropFailure([&] { actionLogLine(line); }); });
        trap([this] { HIDComm1->Uninit(); });
        // When the port's state cannot be read, the close is tried all the same.
        bool open = true;
        trap([&] { open = comInterface.portOpen(); });
        if (open)
            trap([this] { comInterface.setPortOpen(false); });
        trap([this] { unload(); });
        break;
    }
    case ExitPolicy::EndProgram:
        if (!dropFailure(allSteps))
            forms::FormRegistry::instance().endProgram();
        break;
    }
}

void frmQuillet::mnuFileExit_Click()
{
    // No guard: a failing step ends the handler there, and the form layer reports it.
    exitSteps(*this);
}

} // namespace quillet
