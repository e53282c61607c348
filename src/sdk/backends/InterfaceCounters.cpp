#include "InterfaceCounters.h"

namespace vorn {

InterfaceCounters::InterfaceCounters(InterfaceReader reader, bool may32Bit)
    : m_reader(std::move(reader))
    , m_rx(m_reader.name() + " received bytes", may32Bit)
    , m_tx(m_reader.name() + " sent bytes", may32Bit)
{
}

InterfaceCounters::Traffic InterfaceCounters::read(std::int64_t monotonicMs)
{
    const InterfaceReader::Reading reading = m_reader.read();
    Traffic traffic;
    if (!reading.present) {
        m_read = true;
        m_present = false;
        m_lastMs = monotonicMs;
        return traffic;
    }
    // Names are unique: an interface that was not there at the last reading,
    // or holds the name under another index now, was made after it. An
    // index that cannot be read tells nothing new.
    const std::int64_t ifindex = reading.ifindex >= 0 || !m_present ? reading.ifindex : m_ifindex;
    const bool sameIndex = ifindex == m_ifindex;
    const bool knownSame = sameIndex && ifindex >= 0;
    traffic.newInterface = !m_read || !m_present || !sameIndex;
    if (m_read && ((m_present && !sameIndex) || (!m_present && !knownSame))) {
        m_rx.startNewCounter(m_lastMs);
        m_tx.startNewCounter(m_lastMs);
    }
    m_read = true;
    m_present = true;
    m_ifindex = ifindex;
    m_lastMs = monotonicMs;

    const CounterTracker::LinkSpeed linkSpeed = [this] { return m_reader.linkBytesPerSecond(); };
    traffic.present = true;
    traffic.up = reading.up;
    traffic.rxBytes = m_rx.advance(reading.rxBytes, monotonicMs, linkSpeed);
    traffic.txBytes = m_tx.advance(reading.txBytes, monotonicMs, linkSpeed);
    return traffic;
}

} // namespace vorn
