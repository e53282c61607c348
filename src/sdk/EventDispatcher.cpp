/*
 * Hands events from SDK threads to the host: the statistics callback is kept here under one mutex,
 * the observers in their ObserverSlot members. dispatch takes the callback and counts itself as
 * running in one locked step, then calls it unlocked. unregisterCallback clears the pointer and
 * waits on that count. A thread-local depth lets a callback unregister itself without waiting for
 * its own call.
 */
#include "EventDispatcher.h"
#include "Log.h"

namespace vorn {

namespace {
// Depth of callback calls on this thread, so that unregistering from inside
// the callback does not wait for itself.
thread_local int t_callbackDepth = 0;
}

EventDispatcher& eventDispatcher()
{
    static EventDispatcher dispatcher;
    return dispatcher;
}

int EventDispatcher::registerCallback(VORN_STATISTICS_CALLBACK callback)
{
    if (!callback)
        return 1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    return 0;
}

int EventDispatcher::unregisterCallback(VORN_STATISTICS_CALLBACK callback)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A null argument removes whatever is registered; a pointer that does not match returns 1 and
    // leaves the registration alone.
    if (callback && m_callback != callback)
        return 1;
    m_callback = nullptr;
    const int own = t_callbackDepth;
    // A callback that unregisters itself sees m_running 1 and own 1 and goes on at once; with a
    // second thread inside, m_running is 2 and the wait lasts until it drops to 1.
    m_idle.wait(lock, [this, own] { return m_running <= own; });
    return 0;
}

long long EventDispatcher::callbackCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

bool EventDispatcher::isRegistered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback != nullptr;
}

bool EventDispatcher::dispatch(int eventCode, void* eventRecord)
{
    VORN_STATISTICS_CALLBACK callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
        if (!callback)
            return false;
        // Counted under the lock that read the pointer, so an unregistration either sees this call
        // or makes it find null.
        ++m_running;
        ++m_calls;
    }
    ++t_callbackDepth;
    const bool result = callback(eventCode, eventRecord);
    --t_callbackDepth;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
    }
    m_idle.notify_all();
    return result;
}

bool EventDispatcher::dispatchStatistics(bool connected, int connectType)
{
    unsigned char record[VORN_STATISTICS_EVENT_SIZE] = {};
    record[VORN_EVENT_CONNECTED] = connected ? 1 : 0;
    VornRecord::writeU32(record, VORN_EVENT_CONNECT_TYPE, static_cast<std::uint32_t>(connectType));
    const bool dispatched = dispatch(VORN_EVENT_STATISTICS, record);
    m_statisticsObserver.notify();
    return dispatched;
}

void EventDispatcher::setConnectionObserver(ConnectionObserver observer)
{
    m_connectionObserver.set(std::move(observer));
}

void EventDispatcher::notifyConnection(bool connected)
{
    m_connectionObserver.notify(connected);
}

void EventDispatcher::setNoticeObserver(ObserverSlot<const VornControl::DeviceNotices&>::Observer observer)
{
    m_noticeObserver.set(std::move(observer));
}

void EventDispatcher::notifyNotices(const VornControl::DeviceNotices& notices)
{
    m_noticeObserver.notify(notices);
}

} // namespace vorn
