// The system's HID devices through hidapi (the hidraw backend on Linux).
#pragma once

#include "hid_enumerator.h"

namespace quillet::hid {

// hidapi keeps process-wide state (its initialisation, the last error text), so every call of
// every instance is serialised on one lock; instances are cheap and may be shared between threads.
class HidapiEnumerator : public Enumerator {
public:
    std::vector<DeviceInfo> devices() override;
    std::unique_ptr<DeviceHandle> open(const QByteArray &path) override;
};

} // namespace quillet::hid
