// The seam between the HID control and the system's HID devices: list what is attached, open one
// by its path. The control calls it from its worker thread only, never from the UI thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quillet::hid {

// One attached HID interface as the system lists it. A device with several interfaces appears
// once per interface, each with its own path. A string the device does not report is absent.
struct DeviceInfo {
    QByteArray path;
    std::optional<QString> manufacturer;
    std::optional<QString> product;
};

// An open HID device. Destroying the handle closes the device.
class DeviceHandle {
public:
    virtual ~DeviceHandle() = default;
};

class Enumerator {
public:
    virtual ~Enumerator() = default;

    // The attached devices in the system's order; none attached is an empty list, not an error.
    // Throws quillet::Error when the devices cannot be listed at all.
    virtual std::vector<DeviceInfo> devices() = 0;

    // Opens the device at `path`; throws quillet::Error when it cannot be opened.
    virtual std::unique_ptr<DeviceHandle> open(const QByteArray &path) = 0;
};

// The first device whose manufacturer and product strings equal the match strings exactly
// (case-sensitive); a device that reports no string never matches. nullptr when none fits.
const DeviceInfo *findMatch(const std::vector<DeviceInfo> &devices, const QString &manufacturer,
                            const QString &product);

} // namespace quillet::hid
