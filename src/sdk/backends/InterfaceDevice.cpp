/*
 * Turns successive readings of a network interface into samples with bytes, speeds and connected
 * time. measure compares each reading with the state left by the one before, so calls must come in
 * time order.
 */
#include "InterfaceDevice.h"
#include "Log.h"
#include "vorn_sdk.h"

namespace vorn {

// The base class is initialized before m_counters, so the reader is still intact when its type and
// identity are asked for.
InterfaceDevice::InterfaceDevice(InterfaceCounters counters, std::unique_ptr<HistoryStore> store,
                                 BackendTiming timing)
    : RecordingBackend(std::move(store),
                       counters.reader().isWireless() ? VORN_CONNECT_TYPE_WLAN : VORN_CONNECT_TYPE_DIALUP,
                       counters.reader().identity(), std::move(timing))
    , m_counters(std::move(counters))
{
}

InterfaceDevice::~InterfaceDevice()
{
    // Stopped here because m_counters and this class's measure are gone once the base destructor
    // runs.
    stopTicking();
}

RecordingBackend::Sample InterfaceDevice::measure(std::int64_t monotonicMs)
{
    Sample sample;
    const InterfaceCounters::Traffic reading = m_counters.read(monotonicMs);
    const std::string& name = m_counters.reader().name();
    if (!reading.present) {
        // m_present starts as true, so an interface missing from the start is logged too, and each
        // absence only once.
        if (m_present)
            logWarning("network interface \"" + name + "\" is not there or cannot be read; waiting for it");
        m_present = false;
        m_wasUp = false;
        m_connectedMs = 0;
        return sample;
    }
    if (!m_present)
        logWarning("network interface \"" + name + "\" is there");
    m_present = true;
    // The interface under this name may be another device than before.
    if (reading.newInterface)
        setDeviceIdentity(m_counters.reader().identity());

    const std::int64_t elapsedMs = m_hasLastReading ? monotonicMs - m_lastReadingMs : 0;
    m_hasLastReading = true;
    m_lastReadingMs = monotonicMs;

    sample.connected = reading.up;
    sample.downBytes = reading.rxBytes;
    sample.upBytes = reading.txBytes;
    sample.downSpeed = speedOf(sample.downBytes, elapsedMs);
    sample.upSpeed = speedOf(sample.upBytes, elapsedMs);

    // Time counts only between two readings that were both up; the reading that finds the link
    // newly up adds none.
    if (!reading.up)
        m_connectedMs = 0;
    else if (m_wasUp)
        sample.connectedSeconds = addConnectedTime(m_connectedMs, elapsedMs);
    m_wasUp = reading.up;
    return sample;
}

std::string InterfaceDevice::waitingFor() const
{
    return m_present ? std::string() : m_counters.reader().name();
}

} // namespace vorn
