#include "CounterTracker.h"
#include "Log.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::uint64_t kWrap = std::uint64_t(1) << 32;
// A 32-bit counter wraps only from this close to its top to this close to zero.
constexpr std::uint64_t kWrapWindow = std::uint64_t(1) << 28;

} // namespace

CounterTracker::CounterTracker(std::string label, bool may32Bit)
    : m_label(std::move(label))
    , m_kernel32Bit(may32Bit)
{
}

std::uint64_t CounterTracker::advance(std::uint64_t reading, std::int64_t monotonicMs, const LinkSpeed& linkSpeed)
{
    if (reading >= kWrap)
        m_proven64Bit = true;
    const bool hadPrevious = m_hasPrevious;
    m_hasPrevious = false;

    switch (m_state) {
    case State::NoBase:
        rebase(reading, monotonicMs);
        return 0;
    case State::NewCounter:
        return take(reading, reading, m_baseMs, monotonicMs, linkSpeed);
    case State::Tracking:
        break;
    }
    // Back at or above the base before a reset or a dropped jump, and closer
    // to it than to the current base: the reading in between was a misreading,
    // and the traffic since that older base is the true, smaller figure.
    if (hadPrevious && reading >= m_previous && (reading < m_base || m_previous > m_base)
        && fits(reading - m_previous, monotonicMs - m_previousMs, linkSpeed)) {
        rebase(reading, monotonicMs);
        return reading - m_previous;
    }
    if (reading >= m_base)
        return take(reading - m_base, reading, m_baseMs, monotonicMs, linkSpeed);

    const bool nearTopToNearZero = m_base < kWrap && m_base >= kWrap - kWrapWindow && reading < kWrapWindow;
    if (nearTopToNearZero && may32Bit()) {
        const std::uint64_t wrapped = kWrap - m_base + reading;
        if (fits(wrapped, monotonicMs - m_baseMs, linkSpeed)) {
            rebase(reading, monotonicMs);
            return wrapped;
        }
    }
    if (nearTopToNearZero && !m_proven64Bit && !m_seenWrapping) {
        m_seenWrapping = true;
        logWarning(m_label + " went from near 2^32 to near zero: taken for a restart; later ones count as 32-bit wraps");
    }
    // The counter started again from zero.
    m_hasPrevious = true;
    m_previous = m_base;
    m_previousMs = m_baseMs;
    return take(reading, reading, m_baseMs, monotonicMs, linkSpeed);
}

void CounterTracker::startNewCounter(std::int64_t sinceMs)
{
    m_state = State::NewCounter;
    m_baseMs = sinceMs;
    m_hasPrevious = false;
    m_seenWrapping = false;
    m_proven64Bit = false;
}

bool CounterTracker::fits(std::uint64_t bytes, std::int64_t milliseconds, const LinkSpeed& linkSpeed) const
{
    // Readings closer together than a second still get a second's worth.
    const long double seconds = static_cast<long double>(std::max<std::int64_t>(milliseconds, 1000)) / 1000.0L;
    const long double amount = static_cast<long double>(bytes);
    if (amount <= static_cast<long double>(kFloorBytesPerSecond) * seconds)
        return true;
    std::uint64_t rate = kCeilingBytesPerSecond;
    const std::uint64_t reported = linkSpeed ? linkSpeed() : 0;
    if (reported > 0 && reported < kCeilingBytesPerSecond / kSpeedFactor)
        rate = std::max(reported * kSpeedFactor, kFloorBytesPerSecond);
    return amount <= static_cast<long double>(rate) * seconds;
}

std::uint64_t CounterTracker::take(std::uint64_t bytes, std::uint64_t reading, std::int64_t sinceMs,
                                   std::int64_t nowMs, const LinkSpeed& linkSpeed)
{
    if (fits(bytes, nowMs - sinceMs, linkSpeed)) {
        rebase(reading, nowMs);
        return bytes;
    }
    logWarning(m_label + ": a jump of " + std::to_string(bytes) + " bytes in " + std::to_string(nowMs - sinceMs)
               + " ms is more than the link can carry; not counted, counting goes on from the new value");
    if (m_state == State::Tracking && !m_hasPrevious) {
        m_hasPrevious = true;
        m_previous = m_base;
        m_previousMs = m_baseMs;
    }
    rebase(reading, nowMs);
    return 0;
}

void CounterTracker::rebase(std::uint64_t reading, std::int64_t nowMs)
{
    m_state = State::Tracking;
    m_base = reading;
    m_baseMs = nowMs;
}

} // namespace vorn
