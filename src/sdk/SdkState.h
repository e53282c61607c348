// The SDK library's process-wide state.
#ifndef SDKSTATE_H
#define SDKSTATE_H

#include "control/VornSdkControl.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vorn {

class Backend;

struct SdkState
{
    // At process exit: no more events to the host, no event thread that
    // outlives the state it uses, and the history written.
    ~SdkState();

    std::atomic<bool> failing[VornControl::FunctionCount] = {};
    std::atomic<int> calls[VornControl::FunctionCount] = {};

    std::mutex backendMutex;
    std::shared_ptr<Backend> backend;
    std::string backendKind;        // the kind the backend was selected as
    std::string backendInterface;   // and its interface, for "iface"

    std::mutex settingsMutex;
    std::string accessPointName;
    std::atomic<int> startWeekDay{0};
    std::atomic<int> startMonthDay{0};

    std::mutex workerMutex;
    std::thread worker;
    std::atomic<int> workerEvents{0};
};

SdkState& sdkState();

// The active backend, selected from the environment on first use; a call
// keeps it alive even if it is replaced meanwhile.
std::shared_ptr<Backend> activeBackend();

} // namespace vorn

#endif // SDKSTATE_H
