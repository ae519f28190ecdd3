// The HID control: finds the Tamrel board among the attached HID devices by its manufacturer and
// product strings, connects to it on a worker thread and reports the outcome on the UI thread.
#pragma once

#include "hid_enumerator.h"
#include "hid_status.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quillet::hid {

// The control's stored settings, in force from its creation.
struct HidSettings {
    QString matchManufacturer = QStringLiteral("Microchip");
    QString matchProduct = QStringLiteral("Tamrel");
    // How often the worker looks whether the connected device is still attached.
    std::chrono::milliseconds presenceInterval{1000};
};

class HidControl : public QObject {
public:
    explicit HidControl(std::shared_ptr<Enumerator> enumerator, HidSettings settings = {}, QObject *parent = nullptr);
    // Lets go of the device and joins the worker (waiting for an enumeration under way).
    ~HidControl() override;

    HidControl(const HidControl &) = delete;
    HidControl &operator=(const HidControl &) = delete;

    const QString &matchManufacturer() const { return m_settings.matchManufacturer; }
    const QString &matchProduct() const { return m_settings.matchProduct; }

    // Queues a search for the first attached device that fits the match strings and returns at
    // once with 0. The outcome comes later on the UI thread: ConnectSuccess(connected) or
    // ConnectFailure(status). After the outcome the control holds exactly the device it reports
    // (none after a failure); a further Connect to the device already held keeps it open.
    std::int32_t Connect();

    // Lets go of the device now and drops every Connect not yet answered: no event of them, nor a
    // Disconnected, is raised afterwards. Virtual so that a test can make it fail.
    virtual void Uninit();

    void setOnConnectSuccess(std::function<void(std::int32_t status)> handler)
    {
        m_onConnectSuccess = std::move(handler);
    }
    void setOnConnectFailure(std::function<void(std::int32_t status)> handler)
    {
        m_onConnectFailure = std::move(handler);
    }
    // Raised once when the connected device is no longer attached; the control has let it go.
    void setOnDisconnected(std::function<void()> handler) { m_onDisconnected = std::move(handler); }

private:
    void run();
    void connectOnce(quint64 generation);
    void checkPresence(quint64 generation, const QByteArray &path);
    void raiseLater(quint64 generation, std::function<void()> raise);
    void raiseConnectSuccess(std::int32_t status);
    void raiseConnectFailure(std::int32_t status);
    void raiseDisconnected();
    void letGo();

    const HidSettings m_settings;
    const std::shared_ptr<Enumerator> m_enumerator;

    // Shared with the worker, under m_mutex. The generation moves on at every Uninit, so that
    // work begun before it, and events queued before it, are recognised as stale.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<quint64> m_generation{0};
    int m_pendingConnects = 0;
    bool m_stopping = false;
    std::unique_ptr<DeviceHandle> m_device;
    QByteArray m_devicePath;

    std::function<void(std::int32_t)> m_onConnectSuccess;
    std::function<void(std::int32_t)> m_onConnectFailure;
    std::function<void()> m_onDisconnected;

    std::thread m_worker; // last: started once everything above exists
};

} // namespace quillet::hid
