// Wall-clock time for the backends, injectable so that tests and benchmarks
// decide what "now" is.
#ifndef VORN_CLOCK_H
#define VORN_CLOCK_H

#include <atomic>
#include <chrono>
#include <cstdint>

namespace vorn {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t nowMs() const = 0;
    std::int64_t nowSeconds() const { return floorDiv(nowMs(), 1000); }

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
};

// Milliseconds on a clock that no one sets (it starts at an arbitrary point),
// for durations that must not jump with the wall clock.
class MonotonicClock : public Clock
{
public:
    std::int64_t nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told to.
class ManualClock : public Clock
{
public:
    explicit ManualClock(std::int64_t startMs = 0) : m_ms(startMs) {}
    std::int64_t nowMs() const override { return m_ms.load(); }
    void setMs(std::int64_t ms) { m_ms.store(ms); }
    void setSeconds(std::int64_t seconds) { m_ms.store(seconds * 1000); }
    void advanceMs(std::int64_t ms) { m_ms.fetch_add(ms); }

private:
    std::atomic<std::int64_t> m_ms;
};

} // namespace vorn

#endif // VORN_CLOCK_H
