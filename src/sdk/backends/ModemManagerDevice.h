// A modem driven by ModemManager as the device. Its connection is that of
// the modem's bearers; its traffic is read once a second from the connected
// bearer's network interface with the interface reader's rules, and only
// when there is none to read, from the bearer's own statistics (which the
// daemon renews every 30 seconds, and many modems leave at zero). Connect
// and Disconnect go to ModemManager, or to NetworkManager when that manages
// the modem. Mobile broadband is always the dial-up connect type.
#ifndef VORN_MODEMMANAGERDEVICE_H
#define VORN_MODEMMANAGERDEVICE_H

#include "InterfaceCounters.h"
#include "ModemManagerLink.h"
#include "RecordingBackend.h"

#include <memory>
#include <mutex>
#include <string>

namespace vorn {

class ModemManagerDevice final : public RecordingBackend
{
public:
    struct Options
    {
        ModemManagerLink::Options link;
        std::string sysfsRoot = "/sys/class/net";
    };

    // The link's clocks should be those of the timing: the wall clock for
    // the history, the monotonic one for connection times and speeds.
    ModemManagerDevice(Options options, std::unique_ptr<HistoryStore> store, BackendTiming timing);
    ~ModemManagerDevice() override;

    void start(EventDispatcher& dispatcher) override;
    void stop() override;
    void setConnected(bool connected) override;
    void setAccessPointName(const std::string& apn) override;
    VornControl::DeviceStatus status() const override;
    // The modem's manufacturer and model.
    int getCustomizeName(std::string& name) override;

    // A modem's history is its equipment identifier's (IMEI, ESN or MEID),
    // named by its manufacturer and model.
    static DeviceIdentity identityOf(const std::string& equipmentId, const std::string& name);

protected:
    Sample measure(std::int64_t nowMs) override;

private:
    enum class Source { None, Interface, Stats };

    void linkChanged();
    void startConnection(const ModemSnapshot& snapshot, std::int64_t monotonicNow);
    // False when the interface cannot be read.
    bool countInterface(const std::string& name, std::int64_t monotonicNow, Sample& sample);
    void countFinalReading(std::int64_t monotonicNow, Sample& sample);
    void countStats(const ModemSnapshot& snapshot, std::int64_t monotonicNow, Sample& sample);
    void useSource(Source source, const std::string& interfaceName);

    const std::string m_sysfsRoot;
    const std::shared_ptr<const Clock> m_clock;
    ModemManagerLink m_link;

    mutable std::mutex m_mutex; // what status() reads, and the dispatcher
    EventDispatcher* m_dispatcher = nullptr;
    std::string m_apn;
    Source m_source = Source::None;
    std::string m_sourceInterface;

    // The measuring thread's own, for the current connection.
    unsigned m_connectionSerial = 0;
    bool m_inConnection = false;
    bool m_sawBegin = false;
    bool m_countedFromInterface = false;
    std::int64_t m_connectedMs = 0; // seen by this device, for the history
    std::int64_t m_lastTickMs = 0;
    bool m_hasLastTick = false;
    std::unique_ptr<InterfaceCounters> m_counters;
    std::int64_t m_lastReadingMs = 0;
    bool m_hasLastReading = false;
    bool m_statsPrimed = false;
    std::uint32_t m_statsUpSpeed = 0; // the mean of the last statistics period, held
    std::uint32_t m_statsDownSpeed = 0;
    std::uint64_t m_lastStatsRx = 0;
    std::uint64_t m_lastStatsTx = 0;
    std::int64_t m_lastStatsChangeMs = 0;
};

} // namespace vorn

#endif // VORN_MODEMMANAGERDEVICE_H
