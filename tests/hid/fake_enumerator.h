// A scripted stand-in for the system's HID devices, and a control whose Uninit fails, for the
// tests of the HID control and of the console.
#pragma once

#include "hid_control.h"
#include "hid_enumerator.h"
#include "trap.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quillet::hid::testing {

// The device list can be changed at any time from the test's thread; the control reads it on its
// worker. Listing can be held (it then blocks until released) to catch work still under way.
class FakeEnumerator : public Enumerator {
public:
    void setDevices(std::vector<DeviceInfo> devices)
    {
        std::lock_guard lock(m_mutex);
        m_devices = std::move(devices);
    }
    void setOpenFails(bool fails)
    {
        std::lock_guard lock(m_mutex);
        m_openFails = fails;
    }
    void setListingFails(bool fails)
    {
        std::lock_guard lock(m_mutex);
        m_listingFails = fails;
    }
    void holdListing()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void releaseListing()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_release.notify_all();
    }

    // How many times the list was asked for, and how many of those calls are waiting to be released.
    int listings() const { return m_listings; }
    int listingsWaiting() const { return m_waiting; }
    // Handles open now, and every path opened so far.
    int openHandles() const { return *m_openHandles; }
    QList<QByteArray> openedPaths() const
    {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }

    std::vector<DeviceInfo> devices() override
    {
        std::unique_lock lock(m_mutex);
        ++m_listings;
        ++m_waiting;
        m_release.wait(lock, [this] { return !m_held; });
        --m_waiting;
        if (m_listingFails)
            throw Error(3, QStringLiteral("listing failed"));
        return m_devices;
    }

    std::unique_ptr<DeviceHandle> open(const QByteArray &path) override
    {
        std::lock_guard lock(m_mutex);
        if (m_openFails)
            throw Error(2, QStringLiteral("Cannot open HID device ") + QString::fromLatin1(path));
        m_opened.append(path);
        return std::make_unique<Handle>(m_openHandles);
    }

private:
    class Handle : public DeviceHandle {
    public:
        explicit Handle(std::shared_ptr<std::atomic<int>> count) : m_count(std::move(count)) { ++*m_count; }
        ~Handle() override { --*m_count; }

    private:
        std::shared_ptr<std::atomic<int>> m_count;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_release;
    std::vector<DeviceInfo> m_devices;
    QList<QByteArray> m_opened;
    bool m_openFails = false;
    bool m_listingFails = false;
    bool m_held = false;
    std::atomic<int> m_listings{0};
    std::atomic<int> m_waiting{0};
    std::shared_ptr<std::atomic<int>> m_openHandles = std::make_shared<std::atomic<int>>(0);
};

// The board as it lists itself: one interface, both strings.
inline DeviceInfo tamrelBoard(QByteArray path = QByteArrayLiteral("/dev/hidraw7"))
{
    return DeviceInfo{std::move(path), QStringLiteral("Microchip"), QStringLiteral("Tamrel")};
}

// A control whose Uninit fails with the given error and lets nothing go.
class FailingUninitControl : public HidControl {
public:
    FailingUninitControl(std::shared_ptr<Enumerator> enumerator, Error error, QObject *parent = nullptr)
        : HidControl(std::move(enumerator), {}, parent), m_error(std::move(error))
    {
    }
    void Uninit() override
    {
        ++m_uninitCalls;
        throw m_error;
    }
    int uninitCalls() const { return m_uninitCalls; }

private:
    Error m_error;
    int m_uninitCalls = 0;
};

} // namespace quillet::hid::testing
