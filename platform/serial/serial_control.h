// The serial control: a COM port as the console sees it (CommPort, PortOpen, DTREnable, Output,
// Input, InBufferCount, InputLen, CommEvent and the OnComm event), over a device backend.
#pragma once

#include "serial_device.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace quillet::serial {

// Error numbers of the control.
namespace serialErrors {
inline constexpr int portAlreadyOpen = 8005;
inline constexpr int portNotOpen = 8018;
inline constexpr int invalidPortNumber = 8002;
} // namespace serialErrors

class SerialControl : public QObject {
public:
    explicit SerialControl(std::shared_ptr<DeviceProvider> provider, QObject *parent = nullptr);
    ~SerialControl() override;

    const LineSettings &settings() const { return m_settings; }

    std::int16_t commPort() const { return m_commPort; }
    // Fails while a port is open, and for a number below 1.
    void setCommPort(std::int16_t port);

    bool portOpen() const { return m_device != nullptr; }
    // True opens COM `commPort` with the stored settings; False closes (a closed port: no error).
    void setPortOpen(bool open);

    bool dtrEnable() const { return m_dtrEnable; }
    // Drives DTR at once on an open port whose line has settled; on a closed port, or while DTR is
    // held low after opening, the value is only kept and applied once the line has settled.
    void setDTREnable(bool enable);

    // Hands each byte to the line; an empty text sends nothing. Fails on a closed port.
    void setOutput(const QByteArray &bytes);

    // Returns up to InputLen waiting characters (all when 0) and removes them. Fails on a closed port.
    QByteArray input();
    std::int16_t inBufferCount() const;
    std::int16_t inputLen() const { return m_settings.inputLen; }

    // The code of the event being raised.
    std::int16_t commEvent() const { return m_commEvent; }

    // OnComm: raised on the UI thread, once per event, never inside another handler. Received
    // characters are announced by one receive event at a time: the next one is queued only once
    // the last has been raised, so a handler that reads Input takes everything that arrived until
    // then. A receive buffer that fills up raises one overflow event until it has been read.
    // Modem-line changes before the opened line has settled are not raised.
    void setOnComm(std::function<void()> handler) { m_onComm = std::move(handler); }

    // Reports of the device queued for the UI thread and not yet handled, all of them and those
    // that announce received characters. A flood of the line keeps both small. Any thread.
    struct Backlog {
        int reports = 0;
        int receive = 0;
    };
    Backlog backlog() const;

    // Called when a DTREnable of True kept while the port was closed (or settling) cannot be
    // applied once the line has settled. The port stays open.
    void setOnStoredDtrFailed(std::function<void(const quillet::Error &)> handler)
    {
        m_onStoredDtrFailed = std::move(handler);
    }

    // Called when the device fails for good, after the port was taken as closed; not for a failure
    // that a member (Output, DTREnable) has just thrown to its caller.
    void setOnDeviceFailed(std::function<void(const quillet::Error &)> handler)
    {
        m_onDeviceFailed = std::move(handler);
    }

private:
    class Relay;
    struct Queued;
    void deliverReceive(quint64 generation);
    void deliverSettled(quint64 generation);
    void deliverEvent(quint64 generation, std::int16_t code);
    void deliverFailure(quint64 generation, const quillet::Error &error);
    void raise(std::int16_t code);
    void closeDevice();
    template <class Step> void reportingFailures(Step &&step);

    LineSettings m_settings;
    std::shared_ptr<DeviceProvider> m_provider;
    std::unique_ptr<SerialDevice> m_device;
    std::shared_ptr<Relay> m_relay;
    std::shared_ptr<Queued> m_queued;
    quint64 m_generation = 0;
    bool m_settled = false;
    std::int16_t m_commPort = 1;
    bool m_dtrEnable = false;
    std::int16_t m_commEvent = 0;
    std::optional<quillet::Error> m_thrown; // the last failure a member threw, and from which device
    quint64 m_thrownGeneration = 0;
    std::function<void()> m_onComm;
    std::function<void(const quillet::Error &)> m_onDeviceFailed;
    std::function<void(const quillet::Error &)> m_onStoredDtrFailed;
};

} // namespace quillet::serial
