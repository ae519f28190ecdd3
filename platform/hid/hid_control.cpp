// The HID control. Enumeration and opening run on one worker thread, so the UI thread never waits
// for the system's device list; outcomes are queued back to the control's own (UI) thread.
#include "hid_control.h"

#include "trap.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>

namespace quillet::hid {

namespace {
Q_LOGGING_CATEGORY(lcHid, "quillet.hid")
}

HidControl::HidControl(std::shared_ptr<Enumerator> enumerator, HidSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_enumerator(std::move(enumerator))
{
    m_worker = std::thread([this] { run(); });
}

HidControl::~HidControl()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        ++m_generation;
        m_pendingConnects = 0;
    }
    m_wake.notify_all();
    m_worker.join();
    letGo();
}

std::int32_t HidControl::Connect()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_pendingConnects;
    }
    m_wake.notify_all();
    return 0;
}

void HidControl::Uninit()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pendingConnects = 0;
    letGo();
}

// Call with m_mutex held, or once the worker has ended.
void HidControl::letGo()
{
    m_device.reset();
    m_devicePath.clear();
}

void HidControl::run()
{
    std::unique_lock lock(m_mutex);
    const auto hasWork = [this] { return m_stopping || m_pendingConnects > 0; };
    while (!m_stopping) {
        if (m_pendingConnects > 0) {
            --m_pendingConnects;
            const quint64 generation = m_generation;
            lock.unlock();
            connectOnce(generation);
            lock.lock();
        } else if (m_device) {
            if (m_wake.wait_for(lock, m_settings.presenceInterval, hasWork) || !m_device)
                continue;
            const quint64 generation = m_generation;
            const QByteArray path = m_devicePath;
            lock.unlock();
            checkPresence(generation, path);
            lock.lock();
        } else {
            m_wake.wait(lock, hasWork);
        }
    }
}

void HidControl::connectOnce(quint64 generation)
{
    std::vector<DeviceInfo> devices;
    std::int32_t failure = connectStatus::connected;
    if (!guarded([&] { devices = m_enumerator->devices(); },
                 [&](const Error &error) {
                     qCWarning(lcHid).noquote() << "Listing HID devices failed:" << error.description;
                     failure = connectStatus::enumerationFailed;
                 })) {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation)
            return;
        letGo();
        raiseLater(generation, [this, failure] { raiseConnectFailure(failure); });
        return;
    }
    const DeviceInfo *match = findMatch(devices, m_settings.matchManufacturer, m_settings.matchProduct);

    // Opening happens under the lock so that an Uninit either comes first (nothing is opened) or
    // finds the device it has to close.
    std::lock_guard lock(m_mutex);
    if (generation != m_generation)
        return;
    if (!match) {
        letGo();
        raiseLater(generation, [this] { raiseConnectFailure(connectStatus::noMatchingDevice); });
        return;
    }
    if (!(m_device && m_devicePath == match->path)) {
        letGo();
        const bool opened = guarded([&] { m_device = m_enumerator->open(match->path); },
                                    [](const Error &error) { qCWarning(lcHid).noquote() << error.description; });
        if (!opened || !m_device) {
            m_device.reset();
            raiseLater(generation, [this] { raiseConnectFailure(connectStatus::openFailed); });
            return;
        }
        m_devicePath = match->path;
    }
    raiseLater(generation, [this] { raiseConnectSuccess(connectStatus::connected); });
}

void HidControl::checkPresence(quint64 generation, const QByteArray &path)
{
    std::vector<DeviceInfo> devices;
    // A list that cannot be read says nothing about the device: look again next time.
    if (!dropFailure([&] { devices = m_enumerator->devices(); }))
        return;
    const bool present =
        std::any_of(devices.begin(), devices.end(), [&](const DeviceInfo &device) { return device.path == path; });
    if (present)
        return;
    std::lock_guard lock(m_mutex);
    if (generation != m_generation || !m_device || m_devicePath != path)
        return;
    letGo();
    raiseLater(generation, [this] { raiseDisconnected(); });
}

// From the worker: the event reaches the UI thread later and is dropped there if an Uninit came
// in between. Events still queued when the control is destroyed are discarded with it by Qt.
void HidControl::raiseLater(quint64 generation, std::function<void()> raise)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, raise = std::move(raise)] {
            if (generation == m_generation)
                raise();
        },
        Qt::QueuedConnection);
}

// A handler may destroy the control (an exit unloads the window): each runs from a copy, and
// nothing touches the control after it returns.
void HidControl::raiseConnectSuccess(std::int32_t status)
{
    if (const auto handler = m_onConnectSuccess)
        dispatchEvent([&] { handler(status); }, this, "ConnectSuccess");
}

void HidControl::raiseConnectFailure(std::int32_t status)
{
    if (const auto handler = m_onConnectFailure)
        dispatchEvent([&] { handler(status); }, this, "ConnectFailure");
}

void HidControl::raiseDisconnected()
{
    if (const auto handler = m_onDisconnected)
        dispatchEvent([&] { handler(); }, this, "Disconnected");
}

} // namespace quillet::hid
