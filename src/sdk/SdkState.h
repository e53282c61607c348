// The SDK library's process-wide state.
#ifndef SDKSTATE_H
#define SDKSTATE_H

#include "control/VornSdkControl.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace vorn {

class Backend;

struct SdkState
{
    // At process exit: no event thread may outlive the state it uses.
    ~SdkState();

    std::atomic<bool> failing[VornControl::FunctionCount] = {};
    std::atomic<int> calls[VornControl::FunctionCount] = {};

    std::mutex backendMutex;
    std::shared_ptr<Backend> backend;

    std::mutex workerMutex;
    std::thread worker;
    std::atomic<int> workerEvents{0};
};

SdkState& sdkState();

// The active backend; a call keeps it alive even if it is replaced meanwhile.
std::shared_ptr<Backend> activeBackend();

} // namespace vorn

#endif // SDKSTATE_H
