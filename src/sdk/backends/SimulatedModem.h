// The default device: a modem whose connection the host's Connect and
// Disconnect drive (taking effect at the next second, as a real dial-up
// does), with traffic from a scenario or generated like real use. It records
// into a history of its own, "sim", so that a demonstration never counts for
// a real device.
#ifndef VORN_SIMULATEDMODEM_H
#define VORN_SIMULATEDMODEM_H

#include "RecordingBackend.h"
#include "TrafficSource.h"

#include <atomic>

namespace vorn {

class SimulatedModem final : public RecordingBackend
{
public:
    SimulatedModem(std::unique_ptr<HistoryStore> store, std::unique_ptr<TrafficSource> traffic, BackendTiming timing);
    ~SimulatedModem() override;

    void setConnected(bool connected) override;

protected:
    Sample measure(std::int64_t monotonicMs) override;

private:
    enum Request { NoRequest, ConnectRequest, DisconnectRequest };

    const std::unique_ptr<TrafficSource> m_traffic;
    std::atomic<int> m_request{NoRequest};
    bool m_connected = false; // the measuring thread's view
};

} // namespace vorn

#endif // VORN_SIMULATEDMODEM_H
