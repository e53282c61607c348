#include "SimulatedModem.h"

#include <limits>

namespace vorn {

namespace {

std::uint32_t speedOf(std::uint64_t bytesPerSecond)
{
    return bytesPerSecond > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                      : static_cast<std::uint32_t>(bytesPerSecond);
}

} // namespace

SimulatedModem::SimulatedModem(std::unique_ptr<HistoryStore> store, std::unique_ptr<TrafficSource> traffic,
                               BackendTiming timing)
    : RecordingBackend(std::move(store), VORN_CONNECT_TYPE_DIALUP,
                       {DeviceKeys::Simulated, DeviceKeys::SimulatedLabel}, std::move(timing))
    , m_traffic(std::move(traffic))
{
}

SimulatedModem::~SimulatedModem()
{
    stopTicking();
}

void SimulatedModem::setConnected(bool connected)
{
    m_request.store(connected ? ConnectRequest : DisconnectRequest);
}

RecordingBackend::Sample SimulatedModem::measure(std::int64_t)
{
    const int request = m_request.exchange(NoRequest);
    if (request != NoRequest)
        m_connected = request == ConnectRequest;

    Sample sample;
    const TrafficStep step = m_traffic ? m_traffic->next(m_connected) : TrafficStep();
    if (step.change == TrafficStep::Change::Connect)
        m_connected = true;
    else if (step.change == TrafficStep::Change::Disconnect)
        m_connected = false;

    sample.connected = m_connected;
    if (m_connected) {
        sample.upBytes = step.upBytes;
        sample.downBytes = step.downBytes;
        sample.upSpeed = speedOf(step.upBytes);
        sample.downSpeed = speedOf(step.downBytes);
        sample.connectedSeconds = 1;
    }
    return sample;
}

} // namespace vorn
