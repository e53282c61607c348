// Control surface of the device SDK for the host application and the tests:
// choose the backend, script the built-in test device, make calls fail and
// fire statistics events. The plug-in never includes this header.
#ifndef VORNSDKCONTROL_H
#define VORNSDKCONTROL_H

#include "vorn_sdk.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {
class Backend;
}

namespace VornControl {

// The fields of a statistics record that the device fills.
struct Report
{
    std::uint64_t downData = 0;
    std::uint64_t upData = 0;
    std::uint32_t downSpeed = 0;
    std::uint32_t upSpeed = 0;
    std::int64_t connectTime = 0;
    std::uint32_t lastResetTime = 0;
};
VORN_API void writeReport(const Report& report, unsigned char* record);
VORN_API Report readReport(const unsigned char* record);

// Replaces the active backend (stopping the old one). Null restores a fresh
// test device, which is also what the library starts with.
VORN_API void setBackend(std::unique_ptr<vorn::Backend> backend);
VORN_API vorn::Backend* backend();

// Backend selection, for the host application.
struct BackendOptions
{
    std::string kind = "test";  // "test": the scripted test device
    std::string interfaceName;  // network interface of a backend that reads one
    std::string databasePath;   // history store of a backend that keeps one
    std::string scenarioPath;   // traffic script of a backend that plays one
};
// Makes a new backend of that kind the active one; false and a message for
// the user when the kind is unknown or the backend cannot start.
VORN_API bool selectBackend(const BackendOptions& options, std::string* error);
// The host's Connect and Disconnect of the device's connection.
VORN_API void setDeviceConnected(bool connected);

// The SDK functions, for making them fail and counting their calls.
enum Function {
    RegisterCallback,
    UnregisterCallback,
    GetReport,
    GetSpecHistory,
    Reset,
    GetCustomizeName,
    FunctionCount
};
// A failing function returns 1 without reaching the backend.
VORN_API void setFailing(Function function, bool failing);
VORN_API int callCount(Function function);
// Clears failures and counts, restores a fresh test device, unregisters the callback.
VORN_API void resetAll();

// Test device: the report for a report type and connect type (all zero until set).
VORN_API void setReport(int reportType, int connectType, const Report& report);
// Test device: the answer of VORN_Statistics_GetSpecHistroryData, and the
// point in time asked for last.
VORN_API void setHistory(const Report& report);
VORN_API std::uint64_t lastHistoryQuery();
// Test device: the customisation name; 129 bytes or more fill the whole buffer
// without a terminating NUL, as a faulty device would.
VORN_API void setCustomizeName(const std::string& name);
// Test device: the connect type of the last reset, -1 before any.
VORN_API int lastResetConnectType();

// Events. Both return the callback's result, false when none is registered.
VORN_API bool fireEvent(int eventCode, void* eventRecord);
VORN_API bool fireStatisticsEvent(bool connected, int connectType);
// Fires `count` statistics events from a worker thread, `intervalMs` apart
// (0: as fast as possible). One worker at a time; waitForEventThread joins it.
VORN_API void startEventThread(int count, int intervalMs, bool connected, int connectType);
VORN_API void waitForEventThread();
VORN_API int eventsFiredByThread();
VORN_API bool isCallbackRegistered();

} // namespace VornControl

#endif // VORNSDKCONTROL_H
