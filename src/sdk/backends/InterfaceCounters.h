// The traffic of one named network interface between two readings: its
// counters read through an InterfaceReader and counted by the rules of
// CounterTracker. The interface is the same one while its index stays; an
// interface that appears, comes back after it was gone, or has a new index
// is a new one, whose counters count from zero.
#ifndef VORN_INTERFACECOUNTERS_H
#define VORN_INTERFACECOUNTERS_H

#include "CounterTracker.h"
#include "InterfaceReader.h"

namespace vorn {

class InterfaceCounters
{
public:
    struct Traffic
    {
        bool present = false; // the counters could be read
        bool up = false;      // the interface carries traffic
        // Another interface than at the reading before: the first, one that
        // appeared or came back, or one under a new index.
        bool newInterface = false;
        std::uint64_t rxBytes = 0; // since the previous reading
        std::uint64_t txBytes = 0;
    };

    explicit InterfaceCounters(InterfaceReader reader,
                               bool may32Bit = InterfaceReader::kernelHas32BitCounters());

    // A reading at a monotonic time (Clock::monotonicMs). The first reading
    // of an interface that was there from the start only sets the base.
    Traffic read(std::int64_t monotonicMs);
    const InterfaceReader& reader() const { return m_reader; }

private:
    InterfaceReader m_reader;
    CounterTracker m_rx;
    CounterTracker m_tx;
    bool m_read = false;     // any reading yet
    bool m_present = false;  // at the last reading
    std::int64_t m_ifindex = -1;
    std::int64_t m_lastMs = 0;
};

} // namespace vorn

#endif // VORN_INTERFACECOUNTERS_H
