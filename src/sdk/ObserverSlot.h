// One observer function that any thread may call, and whose removal waits
// until no call of it runs, so that whatever it captured can go afterwards.
#ifndef VORN_OBSERVERSLOT_H
#define VORN_OBSERVERSLOT_H

#include "Log.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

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
        const int own = depth();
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
        ++depth();
        try {
            (*observer)(args...);
        } catch (...) {
            logWarning("an observer of the host threw an exception; it was ignored");
        }
        --depth();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_idle.notify_all();
    }

private:
    // Calls of this slot's observer on the calling thread.
    int& depth()
    {
        thread_local int calls = 0;
        return calls;
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::shared_ptr<const Observer> m_observer;
    int m_running = 0;
};

} // namespace vorn

#endif // VORN_OBSERVERSLOT_H
