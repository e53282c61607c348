// Calls the registered statistics callback and lets unregistration wait until
// no call is running.
#ifndef EVENTDISPATCHER_H
#define EVENTDISPATCHER_H

#include "vorn_sdk.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vorn {

class EventDispatcher
{
public:
    int registerCallback(VORN_STATISTICS_CALLBACK callback);
    // Returns when no call of the callback is running and none will start.
    int unregisterCallback(VORN_STATISTICS_CALLBACK callback);
    bool isRegistered() const;

    // Calls the callback on the calling thread; false when none is registered.
    bool dispatch(int eventCode, void* eventRecord);
    // Builds a statistics event record and dispatches it.
    bool dispatchStatistics(bool connected, int connectType);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    VORN_STATISTICS_CALLBACK m_callback = nullptr;
    int m_running = 0;
};

EventDispatcher& eventDispatcher();

} // namespace vorn

#endif // EVENTDISPATCHER_H
