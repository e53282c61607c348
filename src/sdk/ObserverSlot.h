// One observer function of the host, called from any thread. Replacing or
// removing it returns when no call of the old one is running any more
// (unless it is done from inside such a call).
#ifndef VORN_OBSERVERSLOT_H
#define VORN_OBSERVERSLOT_H

#include "Log.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace vorn {

template <typename Value>
class ObserverSlot
{
public:
    using Observer = std::function<void(const Value&)>;

    void set(Observer observer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_observer = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
        const int own = t_depth;
        m_idle.wait(lock, [this, own] { return m_running <= own; });
    }

    void notify(const Value& value)
    {
        std::shared_ptr<const Observer> observer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            observer = m_observer;
            if (!observer)
                return;
            ++m_running;
        }
        ++t_depth;
        try {
            (*observer)(value);
        } catch (...) {
            logWarning("an observer of the host threw an exception; it was ignored");
        }
        --t_depth;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_idle.notify_all();
    }

private:
    // Calls of this kind of observer on this thread, so that replacing it
    // from inside a call does not wait for itself.
    static inline thread_local int t_depth = 0;

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::shared_ptr<const Observer> m_observer;
    int m_running = 0;
};

} // namespace vorn

#endif // VORN_OBSERVERSLOT_H
