/*
 * Plays a TrafficSource as a dial-up connection. setConnected() only leaves a request; the next
 * measure() applies it, then asks the source for a step, whose own connect or disconnect has the
 * last word.
 */
#include "SimulatedModem.h"

namespace vorn {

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
    // Taking the request clears it, so it acts once; of several made between two measurements only
    // the latest counts.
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
        // A step stands for one second however far apart the ticks are.
        sample.upSpeed = speedOf(step.upBytes, 1000);
        sample.downSpeed = speedOf(step.downBytes, 1000);
        sample.connectedSeconds = 1;
    }
    return sample;
}

} // namespace vorn
