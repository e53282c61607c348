// Calls the registered statistics callback and the host's statistics,
// connection, notice and status observers, and lets unregistration of each
// wait until no call of it is running.
#ifndef EVENTDISPATCHER_H
#define EVENTDISPATCHER_H

#include "ObserverSlot.h"
#include "control/VornSdkControl.h"
#include "vorn_sdk.h"

#include <condition_variable>
#include <functional>
#include <memory>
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
    // Calls of the callback since the process started.
    long long callbackCalls() const;

    // Calls the callback on the calling thread; false when none is registered.
    bool dispatch(int eventCode, void* eventRecord);
    // Builds a statistics event record and dispatches it; then tells the
    // statistics observer, whether a callback was registered or not.
    bool dispatchStatistics(bool connected, int connectType);
    void setStatisticsObserver(std::function<void()> observer) { m_statisticsObserver.set(std::move(observer)); }

    using ConnectionObserver = std::function<void(bool connected)>;
    // An empty observer removes the current one; returns when no call of the
    // old one is running (unless called from inside it).
    void setConnectionObserver(ConnectionObserver observer);
    // Tells the observer that the device's connection came up or went down.
    void notifyConnection(bool connected);

    // The same for what the user should be told besides the figures.
    void setNoticeObserver(ObserverSlot<const VornControl::DeviceNotices&>::Observer observer);
    void notifyNotices(const VornControl::DeviceNotices& notices);

    // Tells the host that the device's status may have changed.
    void setStatusObserver(std::function<void()> observer) { m_statusObserver.set(std::move(observer)); }
    void notifyStatus() { m_statusObserver.notify(); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    VORN_STATISTICS_CALLBACK m_callback = nullptr;
    int m_running = 0;
    long long m_calls = 0;

    ObserverSlot<> m_statisticsObserver;
    ObserverSlot<bool> m_connectionObserver;
    ObserverSlot<const VornControl::DeviceNotices&> m_noticeObserver;
    ObserverSlot<> m_statusObserver;
};

EventDispatcher& eventDispatcher();

} // namespace vorn

#endif // EVENTDISPATCHER_H
