// A real network interface (wwan0, ppp0, usb0 ...) as the device: its byte
// counters once a second, connected while its operstate says it carries
// traffic. An interface that is not there (yet) is waited for. The host's
// Connect and Disconnect cannot change that state.
#ifndef VORN_INTERFACEDEVICE_H
#define VORN_INTERFACEDEVICE_H

#include "InterfaceCounters.h"
#include "RecordingBackend.h"

namespace vorn {

class InterfaceDevice final : public RecordingBackend
{
public:
    // Wireless interfaces report the WLAN connect type.
    InterfaceDevice(InterfaceCounters counters, std::unique_ptr<HistoryStore> store, BackendTiming timing);
    ~InterfaceDevice() override;

protected:
    Sample measure(std::int64_t monotonicMs) override;
    std::string waitingFor() const override;

private:
    InterfaceCounters m_counters;
    bool m_present = true;
    bool m_wasUp = false;
    bool m_hasLastReading = false;
    std::int64_t m_lastReadingMs = 0;
    std::int64_t m_connectedMs = 0; // of the current connection
};

} // namespace vorn

#endif // VORN_INTERFACEDEVICE_H
