// hidapi behind the enumeration seam.
#include "hidapi_enumerator.h"

#include "hid_status.h"
#include "trap.h"

#include <hidapi.h>

#include <cwchar>
#include <mutex>

namespace quillet::hid {

namespace {

// The mutex is created on first use, whichever thread comes first. It is not recursive: code that
// holds it must not destroy a HidapiHandle, whose destructor locks it again.
std::mutex &hidapiLock()
{
    static std::mutex lock;
    return lock;
}

// A null pointer becomes an absent string, while an empty text stays a present, empty one;
// findMatch treats the two differently.
std::optional<QString> fromWide(const wchar_t *text)
{
    if (!text)
        return std::nullopt;
    return QString::fromWCharArray(text, qsizetype(std::wcslen(text)));
}

// Call with hidapiLock() held.
void ensureInitialised()
{
    static bool initialised = false;
    if (initialised)
        return;
    if (hid_init() != 0)
        throw Error(connectStatus::enumerationFailed, QStringLiteral("The HID library could not be initialised: ") +
                                                          fromWide(hid_error(nullptr)).value_or(QString()));
    // Set only after hid_init succeeded, so a failed start is tried again on the next call.
    initialised = true;
}

// Sole owner of the open hid_device; a copy would close it twice.
class HidapiHandle : public DeviceHandle {
public:
    explicit HidapiHandle(hid_device *device) : m_device(device) {}
    ~HidapiHandle() override
    {
        std::lock_guard lock(hidapiLock());
        hid_close(m_device);
    }
    HidapiHandle(const HidapiHandle &) = delete;
    HidapiHandle &operator=(const HidapiHandle &) = delete;

private:
    hid_device *m_device;
};

} // namespace

std::vector<DeviceInfo> HidapiEnumerator::devices()
{
    std::lock_guard lock(hidapiLock());
    ensureInitialised();
    std::vector<DeviceInfo> result;
    // NULL is what hidapi returns when nothing is attached.
    hid_device_info *const list = hid_enumerate(0, 0);
    // Growing the vector or copying a string can throw, and hidapi's list has no owner that would
    // free it.
    try {
        for (const hid_device_info *info = list; info; info = info->next) {
            // Path and strings are copied here because the list they point into is freed before
            // the return.
            result.push_back(DeviceInfo{QByteArray(info->path), fromWide(info->manufacturer_string),
                                        fromWide(info->product_string)});
        }
    } catch (...) {
        hid_free_enumeration(list);
        throw;
    }
    hid_free_enumeration(list);
    return result;
}

std::unique_ptr<DeviceHandle> HidapiEnumerator::open(const QByteArray &path)
{
    std::lock_guard lock(hidapiLock());
    ensureInitialised();
    hid_device *const device = hid_open_path(path.constData());
    // The error text is fetched while the lock is still held, so no other instance's call can
    // replace it first.
    if (!device)
        throw Error(connectStatus::openFailed, QStringLiteral("Cannot open HID device ") +
                                                   QString::fromLocal8Bit(path) + QStringLiteral(": ") +
                                                   fromWide(hid_error(nullptr)).value_or(QString()));
    return std::make_unique<HidapiHandle>(device);
}

} // namespace quillet::hid
