// Picking the board out of the attached devices by its two strings.
#include "hid_enumerator.h"

#include <algorithm>

namespace quillet::hid {

const DeviceInfo *findMatch(const std::vector<DeviceInfo> &devices, const QString &manufacturer, const QString &product)
{
    const auto fits = [&](const DeviceInfo &device) {
        return device.manufacturer && device.product && *device.manufacturer == manufacturer &&
               *device.product == product;
    };
    const auto found = std::find_if(devices.begin(), devices.end(), fits);
    return found == devices.end() ? nullptr : &*found;
}

} // namespace quillet::hid
