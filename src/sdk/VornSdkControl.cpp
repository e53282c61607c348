/*
 * Puts the host's control surface on top of the process-wide state and the event dispatcher. A
 * backend is built, swapped into the state, given the stored settings and started; its events
 * reach the host through the dispatcher. Calls that go through activeBackend select a device on
 * first use, while those that go through currentBackend leave the choice open and answer with
 * empty values. The calls that script a device act only while a TestDevice is active.
 */
#include "control/VornSdkControl.h"
#include "EventDispatcher.h"
#include "Log.h"
#include "RecordFields.h"
#include "SdkState.h"
#include "backends/BackendFactory.h"
#include "backends/TestDevice.h"
#include "backends/UnavailableDevice.h"
#include "store/HistoryFile.h"
#include "PeriodCalendar.h"

#include <chrono>

namespace vorn {

SdkState& sdkState()
{
    // The dispatcher is built first so that it outlives the state.
    eventDispatcher();
    static SdkState state;
    return state;
}

// The callback and the observers go first, each removal waiting for running calls, so neither the
// worker nor the backend reaches host code while it winds down. The join then lasts until the
// worker has gone through its remaining events.
SdkState::~SdkState()
{
    eventDispatcher().unregisterCallback(nullptr);
    eventDispatcher().setStatisticsObserver(nullptr);
    eventDispatcher().setConnectionObserver(nullptr);
    eventDispatcher().setNoticeObserver(nullptr);
    eventDispatcher().setStatusObserver(nullptr);
    if (worker.joinable())
        worker.join();
    if (backend)
        backend->stop();
}

namespace {

// Builds a backend from resolved options; on failure one that fails every
// call, so that nothing else answers in its place.
std::shared_ptr<Backend> buildBackend(const VornControl::BackendOptions& options, std::string* error)
{
    std::string reason;
    std::shared_ptr<Backend> backend = createBackend(options, BackendTiming(), &reason);
    if (backend)
        return backend;
    if (error)
        *error = reason;
    return std::make_shared<UnavailableDevice>(reason);
}

// Resolved options with "auto" decided, so that the kind is known.
VornControl::BackendOptions concreteOptions(const VornControl::BackendOptions& given)
{
    VornControl::BackendOptions options = resolveBackendOptions(given);
    if (options.kind == "auto")
        options.kind = automaticDeviceKind();
    return options;
}

// The settings go in before start, so that the backend has them from its first event on. The
// access point name is copied under its lock and passed on after release, so no backend code runs
// while settingsMutex is held.
void activate(SdkState& state, Backend& backend)
{
    std::string apn;
    {
        std::lock_guard<std::mutex> lock(state.settingsMutex);
        apn = state.accessPointName;
    }
    backend.setPeriodStarts(state.startWeekDay.load(), state.startMonthDay.load());
    backend.setAccessPointName(apn);
    backend.start(eventDispatcher());
}

} // namespace

std::shared_ptr<Backend> activeBackend()
{
    SdkState& state = sdkState();
    // Held through selection and start, so threads that race for the first call get one backend,
    // already started. Nothing run on this thread by createBackend or start may call back here, as
    // the mutex is not recursive.
    std::lock_guard<std::mutex> lock(state.backendMutex);
    if (!state.backend) {
        std::string error;
        const VornControl::BackendOptions options = concreteOptions(VornControl::BackendOptions());
        state.backend = buildBackend(options, &error);
        // Failure is told by the message alone, so createBackend must give a reason whenever it
        // returns null. The kind then stays empty, and deviceStatus shows what the backend itself
        // reports.
        state.backendKind = error.empty() ? options.kind : std::string();
        state.backendInterface = options.interfaceName;
        if (!error.empty())
            logWarning("the device cannot be used: " + error);
        activate(state, *state.backend);
    }
    return state.backend;
}

} // namespace vorn

namespace {

// The active backend as a test device, or null when another backend runs.
std::shared_ptr<vorn::TestDevice> testDevice()
{
    // This may select a backend first, so a scripting call made before any other can start the
    // device that the environment names.
    return std::dynamic_pointer_cast<vorn::TestDevice>(vorn::activeBackend());
}

} // namespace

namespace VornControl {

void writeReport(const Report& report, unsigned char* record)
{
    vorn::writeRecordFields(report, record);
}

Report readReport(const unsigned char* record)
{
    return vorn::readRecordFields(record);
}

namespace {

// Makes `next` the active backend; the previous one is stopped outside the
// lock, since its event thread may be inside a VORN_ call.
void install(std::shared_ptr<vorn::Backend> next, const std::string& kind, const std::string& interfaceName)
{
    vorn::SdkState& state = vorn::sdkState();
    std::shared_ptr<vorn::Backend> previous;
    {
        // Calls that already hold the previous backend finish on it, while later ones get the new
        // one. The new one is started only after stop of the previous one has returned.
        std::lock_guard<std::mutex> lock(state.backendMutex);
        previous = state.backend;
        state.backend = next;
        state.backendKind = kind;
        state.backendInterface = interfaceName;
    }
    if (previous)
        previous->stop();
    vorn::activate(state, *next);
    // Sent last and with no lock held, so an observer can call deviceStatus, which takes
    // backendMutex, and finds the new backend.
    vorn::eventDispatcher().notifyStatus();
}

// The active backend, or null while none has been selected.
std::shared_ptr<vorn::Backend> currentBackend()
{
    vorn::SdkState& state = vorn::sdkState();
    std::lock_guard<std::mutex> lock(state.backendMutex);
    return state.backend;
}

} // namespace

// Takes ownership of the backend. It is recorded without a kind, so deviceStatus relies on the
// kind it reports itself; null installs a fresh TestDevice under the kind "test".
void setBackend(std::unique_ptr<vorn::Backend> backend)
{
    if (backend)
        install(std::shared_ptr<vorn::Backend>(std::move(backend)), std::string(), std::string());
    else
        install(std::make_shared<vorn::TestDevice>(), "test", std::string());
}

bool selectBackend(const BackendOptions& given, std::string* error)
{
    std::string reason;
    const BackendOptions options = vorn::concreteOptions(given);
    // Built before anything is replaced, so a failed selection leaves a running backend in place.
    std::shared_ptr<vorn::Backend> next = vorn::createBackend(options, vorn::BackendTiming(), &reason);
    if (next) {
        install(std::move(next), options.kind, options.interfaceName);
        return true;
    }
    if (error)
        *error = reason;
    // Without a device of its own choice the host gets none, not another one.
    if (!currentBackend())
        install(std::make_shared<vorn::UnavailableDevice>(reason), std::string(), std::string());
    return false;
}

void setDeviceConnected(bool connected)
{
    vorn::activeBackend()->setConnected(connected);
}

void setPeriodStarts(int startWeekDay, int startMonthDay)
{
    // The starts are read back from a calendar, so the state and the backend both get the values
    // it accepted rather than the raw arguments.
    usage::PeriodCalendar valid;
    valid.setStarts(startWeekDay, startMonthDay);
    vorn::SdkState& state = vorn::sdkState();
    state.startWeekDay.store(valid.startWeekDay());
    state.startMonthDay.store(valid.startMonthDay());
    // Without a backend the values wait in the state until activate passes them on; setting them
    // does not select a device.
    if (auto backend = currentBackend())
        backend->setPeriodStarts(valid.startWeekDay(), valid.startMonthDay());
}

void setStatisticsObserver(std::function<void()> observer)
{
    vorn::eventDispatcher().setStatisticsObserver(std::move(observer));
}

void setConnectionObserver(std::function<void(bool connected)> observer)
{
    vorn::eventDispatcher().setConnectionObserver(std::move(observer));
}

void setAccessPointName(const std::string& apn)
{
    vorn::SdkState& state = vorn::sdkState();
    {
        std::lock_guard<std::mutex> lock(state.settingsMutex);
        state.accessPointName = apn;
    }
    if (auto backend = currentBackend())
        backend->setAccessPointName(apn);
}

DeviceStatus deviceStatus()
{
    // Fetched before the lock below, because activeBackend takes backendMutex itself.
    const std::shared_ptr<vorn::Backend> backend = vorn::activeBackend();
    vorn::SdkState& state = vorn::sdkState();
    std::string kind;
    std::string interfaceName;
    {
        std::lock_guard<std::mutex> lock(state.backendMutex);
        kind = state.backendKind;
        interfaceName = state.backendInterface;
    }
    DeviceStatus status = backend->status();
    // What the backend reports wins, and the recorded selection only fills gaps: a device selected
    // as "iface" on "eth0" that leaves both fields empty is shown with those two values.
    if (status.kind.empty())
        status.kind = kind;
    if (status.kind == "iface" && status.interfaceName.empty())
        status.interfaceName = interfaceName;
    return status;
}

void setDeviceStatusObserver(std::function<void()> observer)
{
    vorn::eventDispatcher().setStatusObserver(std::move(observer));
}

void setLogSink(LogSink sink)
{
    vorn::setLogSink(std::move(sink));
}

void shutdown()
{
    // The stopped backend stays installed, so later calls still reach it and activeBackend does
    // not start it again. Process exit stops it once more, so stop must allow a second call.
    if (auto backend = currentBackend())
        backend->stop();
}

DeviceNotices deviceNotices()
{
    // Asking for notices does not select a device; until one is active the answer is empty.
    // activeDevice and activeHistory work the same way.
    auto backend = currentBackend();
    return backend ? backend->notices() : DeviceNotices();
}

void setNoticeObserver(std::function<void(const DeviceNotices&)> observer)
{
    vorn::eventDispatcher().setNoticeObserver(std::move(observer));
}

DeviceInfo activeDevice()
{
    auto backend = currentBackend();
    return backend ? backend->device() : DeviceInfo();
}

std::vector<HistoryEntry> activeHistory(Resolution resolution, std::int64_t from, int count, int connectType)
{
    auto backend = currentBackend();
    return backend ? backend->history(resolution, from, count, connectType) : std::vector<HistoryEntry>();
}

std::string historyPath(const BackendOptions& options)
{
    const BackendOptions resolved = vorn::resolveBackendOptions(options);
    return resolved.databasePath.empty() ? vorn::defaultDatabasePath() : resolved.databasePath;
}

bool identifyDevice(const BackendOptions& options, DeviceInfo* device, std::string* error)
{
    vorn::DeviceIdentity identity;
    // On failure the caller's device is left untouched; on success it is reset first, so no
    // earlier figures remain in it. The device pointer must not be null.
    if (!vorn::identifyDevice(vorn::resolveBackendOptions(options), &identity, error))
        return false;
    *device = DeviceInfo();
    device->id = identity.key;
    device->label = identity.label;
    return true;
}

HistoryFile::HistoryFile() = default;
HistoryFile::~HistoryFile() = default;

bool HistoryFile::open(const std::string& path, std::string* error)
{
    vorn::HistorySnapshot snapshot;
    if (!snapshot.open(path, error))
        return false;
    // Replaced only after a successful open, so a failed one keeps the data read before.
    m_data = std::make_unique<vorn::HistoryData>(snapshot.data());
    return true;
}

std::vector<DeviceInfo> HistoryFile::devices() const
{
    std::vector<DeviceInfo> devices;
    if (!m_data)
        return devices;
    // One entry for each known device, in the same order, since the loop below uses the device
    // number of an hour as an index into this list.
    for (const vorn::HistoryData::Device& known : m_data->devices) {
        DeviceInfo device;
        device.id = known.identity.key;
        device.label = known.identity.label;
        device.statisticsStart = known.created;
        devices.push_back(device);
    }
    for (const auto& hour : m_data->hours) {
        std::int64_t& latest = devices[std::size_t(hour.first.device)].lastRecorded;
        // Keeps the start of the latest hour, not its end: hours starting at 3600 and 7200 give
        // 7200.
        latest = std::max(latest, hour.first.start);
    }
    return devices;
}

std::vector<HistoryEntry> HistoryFile::history(const std::string& device, Resolution resolution, std::int64_t from,
                                               int count, int connectType) const
{
    // An unopened file and an unknown device both end up as a negative number and give an empty
    // history.
    const int number = m_data ? m_data->find(device) : -1;
    if (number < 0)
        return {};
    vorn::HistorySeries series(resolution, from, count);
    m_data->addTo(series, resolution, number, connectType);
    return series.entries();
}

std::int64_t HistoryFile::lastResetTime(const std::string& device, int connectType) const
{
    const int number = m_data ? m_data->find(device) : -1;
    // 0 also stands for an unopened file or an unknown device.
    return number < 0 ? 0 : m_data->lastResetTime(number, connectType);
}

vorn::Backend* backend()
{
    // The caller gets no ownership: the pointer is good only while the backend stays installed or
    // is held elsewhere.
    return vorn::activeBackend().get();
}

void setFailing(Function function, bool failing)
{
    // The function is an array index, so values outside 0 to FunctionCount - 1 are ignored;
    // callCount answers 0 for them.
    if (function >= 0 && function < FunctionCount)
        vorn::sdkState().failing[function].store(failing);
}

int callCount(Function function)
{
    if (function < 0 || function >= FunctionCount)
        return 0;
    return vorn::sdkState().calls[function].load();
}

void resetAll()
{
    // Comes first, so that the worker cannot fire into, or count in, the state being cleared.
    waitForEventThread();
    vorn::eventDispatcher().unregisterCallback(nullptr);
    vorn::eventDispatcher().setStatisticsObserver(nullptr);
    vorn::eventDispatcher().setConnectionObserver(nullptr);
    vorn::eventDispatcher().setNoticeObserver(nullptr);
    vorn::eventDispatcher().setStatusObserver(nullptr);
    vorn::SdkState& state = vorn::sdkState();
    {
        std::lock_guard<std::mutex> lock(state.settingsMutex);
        state.accessPointName.clear();
    }
    for (int i = 0; i < FunctionCount; ++i) {
        state.failing[i].store(false);
        state.calls[i].store(0);
    }
    state.startWeekDay.store(0);
    state.startMonthDay.store(0);
    // Comes last, because activate hands the stored settings to the new test device, which must
    // get the cleared ones. The status observer is already gone, so the host is not told of this
    // change.
    setBackend(nullptr);
}

void setReport(int reportType, int connectType, const Report& report)
{
    // Ignored without a word when another kind of backend is active, as are setHistory and
    // setCustomizeName.
    if (auto device = testDevice())
        device->setReport(reportType, connectType, report);
}

void setHistory(const Report& report)
{
    if (auto device = testDevice())
        device->setHistory(report);
}

std::uint64_t lastHistoryQuery()
{
    auto device = testDevice();
    return device ? device->lastHistoryQuery() : 0;
}

void setCustomizeName(const std::string& name)
{
    if (auto device = testDevice())
        device->setCustomizeName(name);
}

int lastResetConnectType()
{
    auto device = testDevice();
    // -1 when no test device is active; lastHistoryQuery answers 0 in that case.
    return device ? device->lastResetConnectType() : -1;
}

bool fireEvent(int eventCode, void* eventRecord)
{
    // Reaches the callback only, on the calling thread; fireStatisticsEvent also tells the
    // statistics observer.
    return vorn::eventDispatcher().dispatch(eventCode, eventRecord);
}

bool fireStatisticsEvent(bool connected, int connectType)
{
    return vorn::eventDispatcher().dispatchStatistics(connected, connectType);
}

void startEventThread(int count, int intervalMs, bool connected, int connectType)
{
    // Called before the lock, since it takes workerMutex too. The old thread must be joined by
    // then, as assigning over a joinable std::thread ends the process.
    waitForEventThread();
    vorn::SdkState& state = vorn::sdkState();
    std::lock_guard<std::mutex> lock(state.workerMutex);
    state.workerEvents.store(0);
    state.worker = std::thread([count, intervalMs, connected, connectType, &state] {
        for (int i = 0; i < count; ++i) {
            vorn::eventDispatcher().dispatchStatistics(connected, connectType);
            // Raised after the dispatch, so the count covers finished events only.
            state.workerEvents.fetch_add(1);
            // The pause follows the last event too: 3 events at 10 ms keep the thread busy for at
            // least 30 ms. With 0 or less they follow each other directly.
            if (intervalMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        }
    });
}

void waitForEventThread()
{
    vorn::SdkState& state = vorn::sdkState();
    // Held during the join, so a callback or observer running on the worker must not call this,
    // startEventThread or resetAll: it would wait for its own thread.
    std::lock_guard<std::mutex> lock(state.workerMutex);
    if (state.worker.joinable())
        state.worker.join();
}

int eventsFiredByThread()
{
    // Keeps its value after the thread has ended, until startEventThread sets it back to 0.
    return vorn::sdkState().workerEvents.load();
}

long long callbackCalls()
{
    return vorn::eventDispatcher().callbackCalls();
}

bool isCallbackRegistered()
{
    return vorn::eventDispatcher().isRegistered();
}

} // namespace VornControl
