// One observer function that any thread may call, and whose removal waits
// until no call of it runs, so that whatever it captured can go afterwards.
#ifndef VORN_OBSERVERSLOT_H
#define VORN_OBSERVERSLOT_H

#include "Log.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vorn {

template <typename... Args>
class ObserverSlot
{
public:
    using Observer = std::function<void(Args...)>;

    // An empty observer removes the current one. Returns when no call of the
    // old one runs, except the one this thread may be inside.
    void set(Observer observer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_observer = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
        const int own = callsOnThisThread();
        m_idle.wait(lock, [this, own] { return m_running <= own; });
    }

    void notify(Args... args)
    {
        std::shared_ptr<const Observer> observer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            observer = m_observer;
            if (!observer)
                return;
            ++m_running;
        }
        slotsInside().push_back(this);
        try {
            (*observer)(args...);
        } catch (...) {
            logWarning("an observer of the host threw an exception; it was ignored");
        }
        slotsInside().pop_back();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_idle.notify_all();
    }

private:
    // The slots whose observer the calling thread is inside, innermost last.
    // One list for every slot of the same type: each is told by its address.
    static std::vector<const ObserverSlot*>& slotsInside()
    {
        thread_local std::vector<const ObserverSlot*> inside;
        return inside;
    }

    int callsOnThisThread() const
    {
        const std::vector<const ObserverSlot*>& inside = slotsInside();
        return int(std::count(inside.begin(), inside.end(), this));
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::shared_ptr<const Observer> m_observer;
    int m_running = 0;
};

} // namespace vorn

#endif // VORN_OBSERVERSLOT_H
