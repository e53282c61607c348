#include "control/VornSdkControl.h"
#include "EventDispatcher.h"
#include "SdkState.h"
#include "backends/TestDevice.h"

#include <chrono>

namespace vorn {

SdkState& sdkState()
{
    static SdkState state;
    return state;
}

SdkState::~SdkState()
{
    if (worker.joinable())
        worker.join();
    if (backend)
        backend->stop();
}

std::shared_ptr<Backend> activeBackend()
{
    SdkState& state = sdkState();
    std::lock_guard<std::mutex> lock(state.backendMutex);
    if (!state.backend) {
        state.backend = std::make_shared<TestDevice>();
        state.backend->start(eventDispatcher());
    }
    return state.backend;
}

} // namespace vorn

namespace {

// The active backend as a test device, or null when another backend runs.
std::shared_ptr<vorn::TestDevice> testDevice()
{
    return std::dynamic_pointer_cast<vorn::TestDevice>(vorn::activeBackend());
}

} // namespace

namespace VornControl {

void writeReport(const Report& report, unsigned char* record)
{
    VornRecord::writeU64(record, VORN_RECORD_DOWN_DATA, report.downData);
    VornRecord::writeU64(record, VORN_RECORD_UP_DATA, report.upData);
    VornRecord::writeU32(record, VORN_RECORD_DOWN_SPEED, report.downSpeed);
    VornRecord::writeU32(record, VORN_RECORD_UP_SPEED, report.upSpeed);
    VornRecord::writeU64(record, VORN_RECORD_CONNECT_TIME, static_cast<std::uint64_t>(report.connectTime));
    VornRecord::writeU32(record, VORN_RECORD_LAST_RESET, report.lastResetTime);
}

Report readReport(const unsigned char* record)
{
    Report report;
    report.downData = VornRecord::readU64(record, VORN_RECORD_DOWN_DATA);
    report.upData = VornRecord::readU64(record, VORN_RECORD_UP_DATA);
    report.downSpeed = VornRecord::readU32(record, VORN_RECORD_DOWN_SPEED);
    report.upSpeed = VornRecord::readU32(record, VORN_RECORD_UP_SPEED);
    report.connectTime = static_cast<std::int64_t>(VornRecord::readU64(record, VORN_RECORD_CONNECT_TIME));
    report.lastResetTime = VornRecord::readU32(record, VORN_RECORD_LAST_RESET);
    return report;
}

void setBackend(std::unique_ptr<vorn::Backend> backend)
{
    vorn::SdkState& state = vorn::sdkState();
    std::shared_ptr<vorn::Backend> next(backend ? std::move(backend) : std::make_unique<vorn::TestDevice>());
    std::shared_ptr<vorn::Backend> previous;
    {
        std::lock_guard<std::mutex> lock(state.backendMutex);
        previous = state.backend;
        state.backend = next;
    }
    // Stopped outside the lock: its event thread may be inside a VORN_ call.
    if (previous)
        previous->stop();
    next->start(vorn::eventDispatcher());
}

bool selectBackend(const BackendOptions& options, std::string* error)
{
    if (options.kind == "test") {
        setBackend(nullptr);
        return true;
    }
    if (error)
        *error = "unknown device backend \"" + options.kind + "\"";
    return false;
}

void setDeviceConnected(bool connected)
{
    vorn::activeBackend()->setConnected(connected);
}

vorn::Backend* backend()
{
    return vorn::activeBackend().get();
}

void setFailing(Function function, bool failing)
{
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
    waitForEventThread();
    vorn::eventDispatcher().unregisterCallback(nullptr);
    vorn::SdkState& state = vorn::sdkState();
    for (int i = 0; i < FunctionCount; ++i) {
        state.failing[i].store(false);
        state.calls[i].store(0);
    }
    setBackend(nullptr);
}

void setReport(int reportType, int connectType, const Report& report)
{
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
    return device ? device->lastResetConnectType() : -1;
}

bool fireEvent(int eventCode, void* eventRecord)
{
    return vorn::eventDispatcher().dispatch(eventCode, eventRecord);
}

bool fireStatisticsEvent(bool connected, int connectType)
{
    return vorn::eventDispatcher().dispatchStatistics(connected, connectType);
}

void startEventThread(int count, int intervalMs, bool connected, int connectType)
{
    waitForEventThread();
    vorn::SdkState& state = vorn::sdkState();
    std::lock_guard<std::mutex> lock(state.workerMutex);
    state.workerEvents.store(0);
    state.worker = std::thread([count, intervalMs, connected, connectType, &state] {
        for (int i = 0; i < count; ++i) {
            vorn::eventDispatcher().dispatchStatistics(connected, connectType);
            state.workerEvents.fetch_add(1);
            if (intervalMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        }
    });
}

void waitForEventThread()
{
    vorn::SdkState& state = vorn::sdkState();
    std::lock_guard<std::mutex> lock(state.workerMutex);
    if (state.worker.joinable())
        state.worker.join();
}

int eventsFiredByThread()
{
    return vorn::sdkState().workerEvents.load();
}

bool isCallbackRegistered()
{
    return vorn::eventDispatcher().isRegistered();
}

} // namespace VornControl
