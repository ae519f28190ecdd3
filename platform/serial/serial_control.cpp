// The serial control. Every report of the device reaches the UI thread as a queued event; the
// control then raises OnComm once per event, so no handler ever runs inside another. Received bytes
// go into the receive buffer at once, on the device's thread, as a driver's buffer fills: a handler
// that reads the port sees what has arrived by then, not only what an earlier event announced. So
// one queued receive event at a time is enough, and a line faster than its handler cannot fill
// the event queue: the next receive event is queued once the last has been taken up.
#include "serial_control.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <mutex>

namespace quillet::serial {

namespace {

bool isModemLineChange(std::int16_t code)
{
    return code == comm::cts || code == comm::dsr || code == comm::cd || code == comm::ring;
}

} // namespace

// What waits in the UI thread's queue; shared with the queued calls, which may outlive a device.
struct SerialControl::Queued {
    std::atomic<int> reports{0};
    std::atomic<int> receive{0};
};

// Listens to one open device on the device's threads, keeps its receive buffer, and queues its
// reports to the control.
class SerialControl::Relay : public DeviceListener {
public:
    Relay(SerialControl *control, quint64 generation, qsizetype capacity, std::shared_ptr<Queued> queued)
        : m_control(control), m_generation(generation), m_capacity(capacity), m_queued(std::move(queued))
    {
    }

    // Takes up to `most` waiting bytes (all when 0). A read that leaves room ends an overflow.
    QByteArray take(qsizetype most)
    {
        std::lock_guard lock(m_bufferMutex);
        const qsizetype n = most > 0 ? std::min(most, m_buffer.size()) : m_buffer.size();
        QByteArray taken = m_buffer.left(n);
        m_buffer.remove(0, n);
        if (m_buffer.size() < m_capacity)
            m_overflowing = false;
        return taken;
    }
    qsizetype waiting() const
    {
        std::lock_guard lock(m_bufferMutex);
        return m_buffer.size();
    }
    // The queued receive event is being raised: characters that arrive from now on need another.
    void receiveTaken()
    {
        std::lock_guard lock(m_bufferMutex);
        m_receiveQueued = false;
    }

    void detach()
    {
        std::lock_guard lock(m_mutex);
        m_control = nullptr;
    }

    void dataArrived(QByteArray bytes) override
    {
        bool announce = false;
        bool overflow = false;
        {
            std::lock_guard lock(m_bufferMutex);
            const qsizetype room = std::max<qsizetype>(m_capacity - m_buffer.size(), 0);
            const qsizetype kept = std::min(room, bytes.size());
            if (kept < bytes.size() && !m_overflowing)
                overflow = m_overflowing = true; // once, until a read makes room
            m_buffer.append(bytes.left(kept));
            if (kept > 0 && !m_receiveQueued)
                announce = m_receiveQueued = true;
        }
        if (announce)
            post(true, [](SerialControl *c, quint64 g) { c->deliverReceive(g); });
        if (overflow)
            post(false, [](SerialControl *c, quint64 g) { c->deliverEvent(g, comm::rxOverflow); });
    }
    void eventRaised(std::int16_t code) override
    {
        post(false, [code](SerialControl *c, quint64 g) { c->deliverEvent(g, code); });
    }
    void lineSettled() override
    {
        post(false, [](SerialControl *c, quint64 g) { c->deliverSettled(g); });
    }
    void deviceFailed(quillet::Error error) override
    {
        post(false, [error = std::move(error)](SerialControl *c, quint64 g) { c->deliverFailure(g, error); });
    }

private:
    template <class F> void post(bool receive, F &&call)
    {
        std::lock_guard lock(m_mutex);
        if (!m_control)
            return;
        QPointer<SerialControl> target = m_control;
        const quint64 generation = m_generation;
        ++m_queued->reports;
        if (receive)
            ++m_queued->receive;
        QMetaObject::invokeMethod(
            m_control,
            [target, generation, receive, queued = m_queued, call = std::forward<F>(call)]() {
                --queued->reports;
                if (receive)
                    --queued->receive;
                if (target)
                    call(target.data(), generation);
            },
            Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    SerialControl *m_control;
    const quint64 m_generation;
    const qsizetype m_capacity;
    const std::shared_ptr<Queued> m_queued;
    mutable std::mutex m_bufferMutex;
    QByteArray m_buffer;
    bool m_receiveQueued = false; // a receive event waits in the queue
    bool m_overflowing = false;   // characters were dropped since the last read
};

SerialControl::SerialControl(std::shared_ptr<DeviceProvider> provider, QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_queued(std::make_shared<Queued>())
{
}

SerialControl::~SerialControl()
{
    closeDevice();
}

void SerialControl::setCommPort(std::int16_t port)
{
    if (portOpen())
        throw Error(serialErrors::portAlreadyOpen, QStringLiteral("Port already open"));
    if (port < 1)
        throw Error(serialErrors::invalidPortNumber, QStringLiteral("Invalid Port Number"));
    m_commPort = port;
}

void SerialControl::setPortOpen(bool open)
{
    if (!open) {
        closeDevice();
        return;
    }
    if (portOpen())
        throw Error(serialErrors::portAlreadyOpen, QStringLiteral("Port already open"));
    if (!m_provider)
        throw Error(serialErrors::invalidPortNumber, QStringLiteral("Invalid Port Number"));
    std::unique_ptr<SerialDevice> device = m_provider->create(m_commPort);
    auto relay = std::make_shared<Relay>(this, ++m_generation, m_settings.inBufferSize, m_queued);
    device->open(m_settings, relay.get());
    m_device = std::move(device);
    m_relay = std::move(relay);
    m_settled = false; // the stored DTREnable is applied once the line has settled
}

void SerialControl::closeDevice()
{
    if (!m_device)
        return;
    std::unique_ptr<SerialDevice> device = std::move(m_device);
    device->close();
    m_relay->detach();
    m_relay.reset();
    m_settled = false;
    ++m_generation; // reports already queued from this device are dropped
}

void SerialControl::setDTREnable(bool enable)
{
    // While the line settles DTR stays low: a rise now would be answered, and the answer dropped
    // with those to the system's raise on open.
    if (m_device && m_settled)
        reportingFailures([&] { m_device->setDtr(enable); });
    m_dtrEnable = enable;
}

template <class Step> void SerialControl::reportingFailures(Step &&step)
{
    try {
        step();
    } catch (const Error &error) {
        // The caller reports this one; should the device also announce it as its failure for good,
        // that announcement closes the port without a second report.
        m_thrown = error;
        m_thrownGeneration = m_generation;
        throw;
    }
}

void SerialControl::setOutput(const QByteArray &bytes)
{
    if (!m_device)
        throw Error(serialErrors::portNotOpen, QStringLiteral("Operation valid only when the port is open"));
    if (bytes.isEmpty())
        return;
    reportingFailures([&] { m_device->write(bytes); });
}

QByteArray SerialControl::input()
{
    if (!m_device)
        throw Error(serialErrors::portNotOpen, QStringLiteral("Operation valid only when the port is open"));
    return m_relay->take(m_settings.inputLen);
}

std::int16_t SerialControl::inBufferCount() const
{
    return m_relay ? static_cast<std::int16_t>(m_relay->waiting()) : std::int16_t(0);
}

SerialControl::Backlog SerialControl::backlog() const
{
    return Backlog{m_queued->reports.load(), m_queued->receive.load()};
}

void SerialControl::deliverReceive(quint64 generation)
{
    if (generation != m_generation || !m_device)
        return;
    m_relay->receiveTaken();
    // An earlier pass may have taken these characters already; then there is nothing to announce.
    if (m_relay->waiting() > 0)
        raise(comm::receive);
}

void SerialControl::deliverEvent(quint64 generation, std::int16_t code)
{
    if (generation != m_generation || !m_device)
        return;
    if (!m_settled && isModemLineChange(code))
        return; // an answer to the system's raise of DTR on open
    raise(code);
}

void SerialControl::deliverSettled(quint64 generation)
{
    if (generation != m_generation || !m_device || m_settled)
        return;
    m_settled = true;
    if (!m_dtrEnable)
        return; // the device opened with DTR low
    try {
        reportingFailures([&] { m_device->setDtr(true); });
    } catch (const Error &error) {
        if (m_onStoredDtrFailed) {
            const auto handler = m_onStoredDtrFailed;
            dispatchEvent([&] { handler(error); }, this, "StoredDtrFailed");
        }
    }
}

void SerialControl::deliverFailure(quint64 generation, const quillet::Error &error)
{
    if (generation != m_generation || !m_device)
        return;
    const bool reported = m_thrown && m_thrownGeneration == generation && m_thrown->number == error.number &&
                          m_thrown->description == error.description;
    closeDevice();
    if (!reported && m_onDeviceFailed) {
        const auto handler = m_onDeviceFailed;
        dispatchEvent([&] { handler(error); }, this, "DeviceFailed");
    }
}

void SerialControl::raise(std::int16_t code)
{
    m_commEvent = code;
    // A handler may end the window that holds the control: it runs from a copy.
    const auto handler = m_onComm;
    dispatchEvent(handler, this, "OnComm");
}

} // namespace quillet::serial
