/*
 * Runs a function repeatedly on one thread, against a steady clock. The mutex guards the stop flag
 * and is released during each tick, so stop can set the flag while a tick runs and then join.
 */
#include "Ticker.h"
#include "Log.h"

namespace vorn {

Ticker::~Ticker()
{
    stop();
}

void Ticker::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = false;
    m_thread = std::thread([this, interval, tick = std::move(tick)] { run(interval, tick); });
}

void Ticker::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return;
        // A thread cannot join itself, so here only the flag is set and run leaves its loop after
        // the tick.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            logWarning("a ticker was asked to stop from its own tick; it stops after this tick");
            m_stopping = true;
            return;
        }
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool Ticker::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable() && !m_stopping;
}

void Ticker::run(std::chrono::milliseconds interval, const std::function<void()>& tick)
{
    using Steady = std::chrono::steady_clock;
    auto next = Steady::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        tick();
        lock.lock();
        next += interval;
        // After a stall, tick again one interval from now instead of catching up.
        const auto now = Steady::now();
        // With a 100 ms interval, a first tick lasting 250 ms leaves next at 100, so it moves to
        // 350.
        if (next < now)
            next = now + interval;
        m_wake.wait_until(lock, next, [this] { return m_stopping; });
    }
}

} // namespace vorn
