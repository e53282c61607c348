// Turns successive readings of one byte counter of a network interface into
// the bytes in between, without ever making traffic up:
// - a counter that goes down started again from zero, and its new value
//   counts; a 32-bit wrap is assumed only for a counter that may be 32 bits
//   wide (a 32-bit kernel, or one seen wrapping before), from near the top
//   to near zero, and only when the traffic it implies fits the time;
// - a new counter (a re-created interface, one that appeared or came back)
//   counts from zero;
// - a jump beyond what the link can carry is dropped and becomes the new
//   base; when the next reading is back near the old value, it counts from
//   the old value.
#ifndef VORN_COUNTERTRACKER_H
#define VORN_COUNTERTRACKER_H

#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

class CounterTracker
{
public:
    // Whatever a link reports, no interface carries more than this.
    static constexpr std::uint64_t kCeilingBytesPerSecond = 10000000000ULL; // 10 GB/s
    // A reported link speed is trusted up to this factor...
    static constexpr std::uint64_t kSpeedFactor = 10;
    // ...but never below this rate: modems and USB links report speeds of
    // their own invention.
    static constexpr std::uint64_t kFloorBytesPerSecond = 125000000ULL; // 1 Gbit/s

    // The bytes per second the link reports, 0 when it reports none; asked
    // only for readings above the floor.
    using LinkSpeed = std::function<std::uint64_t()>;

    // `label` names the counter in log lines ("wwan0 received").
    CounterTracker(std::string label, bool may32Bit);

    // A reading at a monotonic time. The first reading only sets the base
    // and gives 0.
    std::uint64_t advance(std::uint64_t reading, std::int64_t monotonicMs, const LinkSpeed& linkSpeed);
    // The next reading is of a counter that started from zero after
    // `sinceMs`: its value counts.
    void startNewCounter(std::int64_t sinceMs);

private:
    enum class State { NoBase, NewCounter, Tracking };

    bool may32Bit() const { return (m_kernel32Bit || m_seenWrapping) && !m_proven64Bit; }
    bool fits(std::uint64_t bytes, std::int64_t milliseconds, const LinkSpeed& linkSpeed) const;
    // Counts `bytes` since the reading at `sinceMs` if the link can carry
    // them; either way `reading` becomes the base.
    std::uint64_t take(std::uint64_t bytes, std::uint64_t reading, std::int64_t sinceMs, std::int64_t nowMs,
                       const LinkSpeed& linkSpeed);
    void rebase(std::uint64_t reading, std::int64_t nowMs);

    const std::string m_label;
    const bool m_kernel32Bit;
    bool m_seenWrapping = false; // went from near 2^32 to near zero before
    bool m_proven64Bit = false;  // read above 2^32

    State m_state = State::NoBase;
    std::uint64_t m_base = 0;
    std::int64_t m_baseMs = 0;
    // The base before the last reset or dropped jump, for one reading.
    bool m_hasPrevious = false;
    std::uint64_t m_previous = 0;
    std::int64_t m_previousMs = 0;
};

} // namespace vorn

#endif // VORN_COUNTERTRACKER_H
