// The console's services on stand-ins, for tests that build the main window without looking at its
// devices: a scripted board behind every COM number, an HID control over an empty device list and
// an opener that records its requests.
#pragma once

#include "fake_enumerator.h"
#include "fake_opener.h"
#include "scripted_device.h"
#include "services.h"

#include <memory>

namespace quillet::testing {

inline ConsoleServices fakeServices()
{
    ConsoleServices s;
    s.serialDevices = std::make_shared<serial::ScriptedProvider>(std::make_shared<serial::ScriptedBoard>());
    s.hidControl = [] { return std::make_unique<hid::HidControl>(std::make_shared<hid::testing::FakeEnumerator>()); };
    s.opener = std::make_shared<shell::testing::FakeOpener>();
    return s;
}

} // namespace quillet::testing
