// Calls a function at a fixed interval on a thread of its own, starting at
// once. stop() wakes the thread, waits for a running call and joins it.
#ifndef VORN_TICKER_H
#define VORN_TICKER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vorn {

class Ticker
{
public:
    Ticker() = default;
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    ~Ticker();

    void start(std::chrono::milliseconds interval, std::function<void()> tick);
    // Must not be called from inside the tick.
    void stop();
    bool isRunning() const;

private:
    void run(std::chrono::milliseconds interval, const std::function<void()>& tick);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace vorn

#endif // VORN_TICKER_H
