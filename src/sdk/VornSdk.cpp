// The VORN_ calls: count, fail on request, then hand over to the active backend.
#include "vorn_sdk.h"
#include "EventDispatcher.h"
#include "SdkState.h"
#include "backends/VornBackend.h"

#include <cstring>

using vorn::sdkState;
using VornControl::Function;

namespace {

// Counts the call; true when the test asked this function to fail.
bool failing(Function function)
{
    auto& state = sdkState();
    state.calls[function].fetch_add(1);
    return state.failing[function].load();
}

} // namespace

extern "C" {

int VORN_Statistics_RegisterStatisticsCallbackEvent(VORN_STATISTICS_CALLBACK callback)
{
    if (failing(VornControl::RegisterCallback))
        return 1;
    return vorn::eventDispatcher().registerCallback(callback);
}

int VORN_Statistics_UnRegisterStatisticsCallbackEvent(VORN_STATISTICS_CALLBACK callback)
{
    // Even a failing unregistration stops the callbacks: callers rely on it.
    const int result = vorn::eventDispatcher().unregisterCallback(callback);
    return failing(VornControl::UnregisterCallback) ? 1 : result;
}

int VORN_Statistics_GetReport(int reportType, void* record, int connectType)
{
    if (!record || failing(VornControl::GetReport))
        return 1;
    auto* bytes = static_cast<unsigned char*>(record);
    std::memset(bytes, 0, VORN_STATISTICS_RECORD_SIZE);
    return vorn::activeBackend()->getReport(reportType, bytes, connectType);
}

int VORN_Statistics_GetSpecHistroryData(void* record, unsigned long long sinceUtc)
{
    if (!record || failing(VornControl::GetSpecHistory))
        return 1;
    auto* bytes = static_cast<unsigned char*>(record);
    std::memset(bytes, 0, VORN_STATISTICS_RECORD_SIZE);
    return vorn::activeBackend()->getSpecHistoryData(bytes, sinceUtc);
}

int VORN_Statistics_Reset(int connectType)
{
    if (failing(VornControl::Reset))
        return 1;
    return vorn::activeBackend()->reset(connectType);
}

int VORN_DevSrv_GetCustomizeName(char* buffer)
{
    if (!buffer || failing(VornControl::GetCustomizeName))
        return 1;
    std::string name;
    const int result = vorn::activeBackend()->getCustomizeName(name);
    if (result != 0)
        return result;
    // A name that fills the whole buffer is passed on without its NUL, as a
    // device with a faulty firmware does; readers must bound their reads.
    const std::size_t length = std::min(name.size(), std::size_t(VORN_CUSTOMIZE_NAME_SIZE));
    std::memcpy(buffer, name.data(), length);
    if (length < VORN_CUSTOMIZE_NAME_SIZE)
        buffer[length] = '\0';
    return 0;
}

} // extern "C"
