// Time for the backends, injectable so that tests and benchmarks decide what
// "now" is: the wall clock places traffic in its hour, a monotonic clock
// measures the time between two readings, so that setting the clock neither
// adds nor takes away connection time.
#ifndef VORN_CLOCK_H
#define VORN_CLOCK_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <time.h>

namespace vorn {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t nowMs() const = 0;
    std::int64_t nowSeconds() const { return floorDiv(nowMs(), 1000); }
    // Milliseconds from an arbitrary start; never steps, and goes on through
    // a suspend.
    virtual std::int64_t monotonicMs() const = 0;

    static std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
    {
        return value / divisor - (value % divisor < 0 ? 1 : 0);
    }
};

class SystemClock : public Clock
{
public:
    std::int64_t nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    std::int64_t monotonicMs() const override
    {
        timespec now {};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
};

// A clock that moves only when told to. Time that passes moves both clocks;
// setting the wall clock is a step that the monotonic clock does not see.
class ManualClock : public Clock
{
public:
    explicit ManualClock(std::int64_t startMs = 0, std::int64_t monotonicStartMs = 0)
        : m_ms(startMs), m_monotonicMs(monotonicStartMs)
    {
    }
    std::int64_t nowMs() const override { return m_ms.load(); }
    std::int64_t monotonicMs() const override { return m_monotonicMs.load(); }
    void setMs(std::int64_t ms) { m_ms.store(ms); }
    void setSeconds(std::int64_t seconds) { m_ms.store(seconds * 1000); }
    void advanceMs(std::int64_t ms)
    {
        m_ms.fetch_add(ms);
        m_monotonicMs.fetch_add(ms);
    }

private:
    std::atomic<std::int64_t> m_ms;
    std::atomic<std::int64_t> m_monotonicMs;
};

} // namespace vorn

#endif // VORN_CLOCK_H
