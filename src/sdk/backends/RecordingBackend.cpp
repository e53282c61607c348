/*
 * Folds each measurement into a live report, the stored history and the events sent to the host. A
 * tick takes a Sample from the subclass, updates m_live under m_mutex, adds the traffic to the
 * store and notifies the dispatcher once that mutex is released. The current report is answered
 * from m_live, while day, week, month and year reports are totals the store gives from the start
 * of the period. m_tickMutex keeps measurements from overlapping, and m_device tells the store
 * whose history to write and read.
 */
#include "RecordingBackend.h"
#include "EventDispatcher.h"
#include "RecordFields.h"

#include <limits>

namespace vorn {

namespace {

// Negative times become 0 and times above 4294967295 stay there, where a plain cast would wrap
// them to an unrelated value.
std::uint32_t clampToU32(std::int64_t value)
{
    if (value <= 0)
        return 0;
    return value > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(value);
}

} // namespace

RecordingBackend::RecordingBackend(std::unique_ptr<HistoryStore> store, int connectType,
                                   const DeviceIdentity& identity, BackendTiming timing)
    : m_store(std::move(store))
    , m_connectType(connectType)
    , m_timing(std::move(timing))
{
    setDeviceIdentity(identity);
}

RecordingBackend::~RecordingBackend()
{
    // The ticker goes first because tick() adds to the store and flushes it. After stop() the
    // close below is a second one, so HistoryStore::close() has to bear being repeated.
    stopTicking();
    m_store->close();
}

void RecordingBackend::start(EventDispatcher& dispatcher)
{
    {
        // Set before the ticker starts, so that the first tick already finds it. The dispatcher is
        // not owned and must outlive the ticking.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dispatcher = &dispatcher;
    }
    if (m_timing.tickInterval.count() > 0)
        m_ticker.start(m_timing.tickInterval, [this] { tick(); });
}

void RecordingBackend::stop()
{
    stopTicking();
    m_store->close();
}

void RecordingBackend::stopTicking()
{
    m_ticker.stop();
}

void RecordingBackend::setDeviceIdentity(const DeviceIdentity& identity)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty key never takes this shortcut: it could equal the still unset m_identity, and
    // m_device would stay 0 without the store having been asked.
    if (identity == m_identity && !identity.key.empty())
        return;
    m_identity = identity;
    // The store is called with m_mutex held here, so it must not call back into this object.
    // m_device is atomic because reports and ticks read it without the mutex.
    m_device.store(m_store->device(identity, m_timing.clock->nowSeconds()));
}

VornControl::DeviceInfo RecordingBackend::device() const
{
    VornControl::DeviceInfo info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        info.id = m_identity.key;
        info.label = m_identity.label;
    }
    info.connectType = m_connectType;
    const std::vector<HistoryData::Device> devices = m_store->devices();
    const std::size_t number = std::size_t(m_device.load());
    // The device number doubles as an index into the store's list. A number outside it leaves
    // statisticsStart at its default; a negative one converts to a huge size_t and fails the check
    // as well.
    if (number < devices.size())
        info.statisticsStart = devices[number].created;
    return info;
}

std::vector<VornControl::HistoryEntry> RecordingBackend::history(VornControl::Resolution resolution,
                                                                 std::int64_t from, int count, int connectType) const
{
    return m_store->series(m_device.load(), connectType, resolution, from, count);
}

void RecordingBackend::setPeriodStarts(int startWeekDay, int startMonthDay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calendar.setStarts(startWeekDay, startMonthDay);
}

void RecordingBackend::tick()
{
    std::lock_guard<std::mutex> tickLock(m_tickMutex);
    // Wall time dates the history entry; monotonic time drives the intervals, so setting the
    // system clock does not disturb them.
    const std::int64_t nowMs = m_timing.clock->nowMs();
    const std::int64_t monotonicMs = m_timing.clock->monotonicMs();
    const Sample sample = measure(monotonicMs);

    bool changed = false;
    EventDispatcher* dispatcher = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = sample.connected != m_connected;
        m_connected = sample.connected;
        // Cleared on both edges: a new connection counts from zero, and no old figures remain once
        // it has dropped.
        if (!sample.connected || changed)
            m_live = VornControl::Report();
        if (sample.connected) {
            m_live.upData = addSaturating(m_live.upData, sample.upBytes);
            m_live.downData = addSaturating(m_live.downData, sample.downBytes);
            m_live.upSpeed = sample.upSpeed;
            m_live.downSpeed = sample.downSpeed;
            // A known whole length replaces the time, otherwise seconds accumulate: at 40, a
            // sample with connectionSeconds 90 gives 90, one with -1 and connectedSeconds 1 gives
            // 41.
            m_live.connectTime = sample.connectionSeconds >= 0 ? sample.connectionSeconds
                                                               : m_live.connectTime + sample.connectedSeconds;
        }
        // Copied out so that the calls below run without m_mutex; a handler that asks for a report
        // would otherwise deadlock on it.
        dispatcher = m_dispatcher;
    }

    // Traffic counted as the connection drops still belongs to it.
    Totals traffic;
    traffic.upBytes = sample.upBytes;
    traffic.downBytes = sample.downBytes;
    traffic.seconds = sample.connectedSeconds;
    m_store->add(m_device.load(), m_connectType, Clock::floorDiv(nowMs, 1000), traffic);
    flushWhenDue(monotonicMs);
    // Comes after the flush, so that a store status changed by the write is announced in this same
    // tick.
    const bool noticesChanged = updateNotices();

    if (!dispatcher)
        return;
    if (changed)
        dispatcher->notifyConnection(sample.connected);
    if (noticesChanged)
        dispatcher->notifyNotices(notices());
    dispatcher->dispatchStatistics(sample.connected, m_connectType);
}

bool RecordingBackend::updateNotices()
{
    // The store and the subclass are asked before m_mutex is taken, which keeps their work out of
    // the lock.
    const HistoryStore::Status status = m_store->status();
    VornControl::DeviceNotices current;
    current.waitingFor = waitingFor();
    current.history = status.state;
    current.historyDetail = status.detail;
    current.historyStartedAnew = status.startedAnew;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (current == m_notices)
        return false;
    m_notices = current;
    return true;
}

VornControl::DeviceNotices RecordingBackend::notices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notices;
}

void RecordingBackend::flushWhenDue(std::int64_t monotonicMs)
{
    // The first call only sets the reference time, since there is no earlier flush to measure
    // from.
    if (!m_flushedOnce) {
        m_flushedOnce = true;
        m_lastFlushMs = monotonicMs;
        return;
    }
    // With an interval of 5000 and a flush at 20000, 24000 waits and 25000 writes, unless a reset
    // asks for it sooner. The flag is read, and so cleared, only when the interval alone is not
    // enough.
    if (monotonicMs - m_lastFlushMs >= m_timing.flushInterval.count() || m_flushSoon.exchange(false)) {
        m_store->flush();
        m_lastFlushMs = monotonicMs;
    }
}

bool RecordingBackend::isConnected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

int RecordingBackend::getReport(int reportType, unsigned char* record, int connectType)
{
    VornControl::Report report;
    switch (reportType) {
    case VORN_REPORT_CURRENT:
        // Only the device's own connection type has live figures; another type gets zeros with its
        // last reset time.
        if (connectType == m_connectType) {
            std::lock_guard<std::mutex> lock(m_mutex);
            report = m_live;
        }
        break;
    case VORN_REPORT_LAST_RESET:
        break;
    case VORN_REPORT_DAY:
    case VORN_REPORT_WEEK:
    case VORN_REPORT_MONTH:
    case VORN_REPORT_YEAR:
        report = periodReport(reportType, connectType);
        break;
    default:
        // An unknown type returns before the record is touched.
        return 1;
    }
    report.lastResetTime = clampToU32(m_store->lastResetTime(m_device.load(), connectType));
    writeRecordFields(report, record);
    return 0;
}

VornControl::Report RecordingBackend::periodReport(int reportType, int connectType) const
{
    usage::Period period = usage::Period::Day;
    switch (reportType) {
    case VORN_REPORT_WEEK: period = usage::Period::Week; break;
    case VORN_REPORT_MONTH: period = usage::Period::Month; break;
    case VORN_REPORT_YEAR: period = usage::Period::Year; break;
    default: break;
    }
    const std::int64_t now = m_timing.clock->nowSeconds();
    std::int64_t from = 0;
    {
        // The lock covers the calendar, which setPeriodStarts() may change from another thread;
        // the store is queried after its release.
        std::lock_guard<std::mutex> lock(m_mutex);
        from = m_calendar.periodStart(period, now);
    }
    const Totals totals = m_store->totalsSince(m_device.load(), connectType, from);
    VornControl::Report report;
    report.upData = totals.upBytes;
    report.downData = totals.downBytes;
    report.connectTime = totals.seconds;
    return report;
}

int RecordingBackend::getSpecHistoryData(unsigned char* record, std::uint64_t sinceUtc)
{
    VornControl::Report report;
    // A larger value does not fit the signed time and leaves the totals at zero.
    if (sinceUtc <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        const Totals totals = m_store->totalsSince(m_device.load(), m_connectType, static_cast<std::int64_t>(sinceUtc));
        report.upData = totals.upBytes;
        report.downData = totals.downBytes;
        report.connectTime = totals.seconds;
    }
    report.lastResetTime = clampToU32(m_store->lastResetTime(m_device.load(), m_connectType));
    writeRecordFields(report, record);
    return 0;
}

int RecordingBackend::reset(int connectType)
{
    // Only the store is reset; m_live keeps counting the running connection.
    if (!m_store->reset(m_device.load(), connectType, m_timing.clock->nowSeconds()))
        return 1;
    // Written by the next measurement, not on the caller's thread.
    m_flushSoon.store(true);
    return 0;
}

int RecordingBackend::getCustomizeName(std::string& name)
{
    // No customisation module: the plug-in's common configuration applies.
    name.clear();
    return 0;
}

std::uint32_t RecordingBackend::speedOf(std::uint64_t bytes, std::int64_t elapsedMs)
{
    if (elapsedMs <= 0)
        return 0;
    // Floating point because bytes * 1000 could overflow 64 bits. 1500 bytes in 500 ms give 3000.
    const long double speed = static_cast<long double>(bytes) * 1000.0L / static_cast<long double>(elapsedMs);
    return speed >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(speed);
}

std::int64_t RecordingBackend::addConnectedTime(std::int64_t& connectedMs, std::int64_t elapsedMs)
{
    if (elapsedMs <= 0 || elapsedMs > kSuspendGapMs)
        return 0;
    // Comparing whole seconds before and after carries the remainder: 1700 ms plus 400 ms goes
    // from 1 to 2 and returns 1, with 100 ms kept towards the next second.
    const std::int64_t before = connectedMs / 1000;
    connectedMs += elapsedMs;
    return connectedMs / 1000 - before;
}

} // namespace vorn
