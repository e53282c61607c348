// A backend that measures a live connection once a second from its own
// thread, records every measurement into the history store under the
// device's own identity and answers the reports from that device's history.
// Subclasses say what one measurement sees and who the device is.
#ifndef VORN_RECORDINGBACKEND_H
#define VORN_RECORDINGBACKEND_H

#include "Clock.h"
#include "DeviceIdentity.h"
#include "Ticker.h"
#include "VornBackend.h"
#include "control/VornSdkControl.h"
#include "store/HistoryStore.h"
#include "PeriodCalendar.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace vorn {

struct BackendTiming
{
    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    // Zero: no thread of its own; the caller drives tick() (tests, benchmarks).
    std::chrono::milliseconds tickInterval{1000};
    // The history is written at most this often, and at stop().
    std::chrono::milliseconds flushInterval{5000};
};

class RecordingBackend : public Backend
{
public:
    RecordingBackend(std::unique_ptr<HistoryStore> store, int connectType, const DeviceIdentity& identity,
                     BackendTiming timing);
    ~RecordingBackend() override;

    void start(EventDispatcher& dispatcher) override;
    void stop() override;
    void setPeriodStarts(int startWeekDay, int startMonthDay) override;

    VornControl::DeviceNotices notices() const override;
    VornControl::DeviceInfo device() const override;
    std::vector<VornControl::HistoryEntry> history(VornControl::Resolution resolution, std::int64_t from, int count,
                                                   int connectType) const override;

    int getReport(int reportType, unsigned char* record, int connectType) override;
    int getSpecHistoryData(unsigned char* record, std::uint64_t sinceUtc) override;
    int reset(int connectType) override;
    int getCustomizeName(std::string& name) override;

    // One measurement: record it, and raise the statistics event (and the
    // connection change) through the dispatcher given to start().
    void tick();
    bool isConnected() const;
    int connectType() const { return m_connectType; }
    HistoryStore& store() { return *m_store; }

protected:
    struct Sample
    {
        bool connected = false;
        std::uint64_t upBytes = 0;   // since the previous measurement
        std::uint64_t downBytes = 0;
        std::uint32_t upSpeed = 0;   // bytes per second
        std::uint32_t downSpeed = 0;
        std::int64_t connectedSeconds = 0; // to add to the connection time
        // When the device knows its connection's whole length (it may have
        // begun before the device looked): the live connection time.
        std::int64_t connectionSeconds = -1;
    };
    // At a monotonic time (Clock::monotonicMs).
    virtual Sample measure(std::int64_t monotonicMs) = 0;
    // A speed in bytes per second, held at the top of its 32 bits; 0 for no time.
    static std::uint32_t speedOf(std::uint64_t bytes, std::int64_t elapsedMs);
    // A gap between two readings longer than this is a suspend (or a stalled
    // machine): its traffic counts, the gap itself is no connection time.
    static constexpr std::int64_t kSuspendGapMs = 5000;
    // Adds `elapsedMs` of connection to `connectedMs` unless it is no time or
    // a suspend's gap; returns the whole seconds that added, the remainder
    // carried to the next reading.
    static std::int64_t addConnectedTime(std::int64_t& connectedMs, std::int64_t elapsedMs);
    // After a measurement: the network interface the device waits for, if any.
    virtual std::string waitingFor() const { return std::string(); }
    // Subclasses call it first in their destructor: the ticker calls measure().
    void stopTicking();
    // A device that learns who it is later (an interface that appears, a
    // modem that tells its equipment identifier) names itself anew: from
    // then on it records into, and reports from, that identity's history.
    void setDeviceIdentity(const DeviceIdentity& identity);

private:
    VornControl::Report periodReport(int reportType, int connectType) const;
    void flushWhenDue(std::int64_t monotonicMs);
    // The notices as they stand; true when they changed since the last call.
    bool updateNotices();

    const std::unique_ptr<HistoryStore> m_store;
    const int m_connectType;
    std::atomic<int> m_device{0}; // the store's number of the device
    const BackendTiming m_timing;
    Ticker m_ticker;
    std::mutex m_tickMutex; // one measurement at a time

    mutable std::mutex m_mutex;
    EventDispatcher* m_dispatcher = nullptr;
    usage::PeriodCalendar m_calendar;
    bool m_connected = false;
    DeviceIdentity m_identity;
    VornControl::Report m_live;
    VornControl::DeviceNotices m_notices;
    std::int64_t m_lastFlushMs = 0;
    bool m_flushedOnce = false;
    std::atomic<bool> m_flushSoon{false}; // a reset waits to be written
};

} // namespace vorn

#endif // VORN_RECORDINGBACKEND_H
