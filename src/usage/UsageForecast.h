// What the use of a counted period means against its limit: what is left or
// over, when the period resets, the pace of the period's own history, the use
// that pace leads to by the reset, when it runs out, and what may be used per
// day until the reset. One rule for the data volume (bytes) and the
// connection time (seconds) alike, and for everyone who shows it: the
// plug-in's limit panel, the host's history window and its report.
//
// The pace: the average use of the period's complete days before today (the
// last PaceDays of them), leaving out the heaviest one once there are at
// least three, so that one burst (an update, a film) does not set the pace
// for the rest of the period. With fewer than three complete days, the use so
// far over the time elapsed, counted as at least one day, so that the first
// minutes of a period do not predict a month.
#ifndef USAGE_USAGEFORECAST_H
#define USAGE_USAGEFORECAST_H

#include <cstdint>
#include <vector>

namespace usage {

constexpr std::int64_t SecondsPerDay = 86400;
// How many complete days of the period set the pace at most.
constexpr int PaceDays = 28;
// A period counted from a start date has no reset.
constexpr std::int64_t NoEnd = INT64_MAX;
// How far ahead a period without a reset says when its limit runs out.
constexpr std::int64_t RunsOutHorizon = 366 * SecondsPerDay;

// Whether a use has reached its limit; a limit of 0 is reached by any use.
bool limitReached(long double used, long double limit);

// The starts of the complete local days of a period before the day of `now`,
// oldest first, the last PaceDays of them. A day the period starts in after
// its midnight is not complete.
std::vector<std::int64_t> paceDays(std::int64_t periodStart, std::int64_t now);

struct Usage
{
    std::int64_t now = 0;
    std::int64_t periodStart = 0;
    std::int64_t periodEnd = NoEnd;
    std::uint64_t used = 0;  // in the period so far
    std::uint64_t limit = 0;
    // The use of each day of paceDays(periodStart, now), in that order.
    std::vector<std::uint64_t> dayTotals;
    // The local midnight that began the day of `now`, when the caller knows
    // it; 0: found from `now`.
    std::int64_t today = 0;
};

struct Forecast
{
    bool reached = false;
    std::uint64_t remaining = 0; // before the limit is reached
    std::uint64_t over = 0;      // beyond the limit
    bool resets = false;
    std::int64_t resetTime = 0;
    long double pacePerDay = 0;
    // The use by the reset at the pace; only for a period that resets, at a pace above 0.
    bool projects = false;
    std::uint64_t projected = 0;
    // When the pace reaches the limit, if before the reset (or within the
    // horizon, without one).
    bool runsOut = false;
    std::int64_t runsOutTime = 0;
    // The local days left until the reset, today included, and what is left
    // for each of them; only while the limit is not reached.
    int daysLeft = 0;
    bool hasAllowance = false;
    std::uint64_t dailyAllowance = 0;

    bool operator==(const Forecast& other) const;
    bool operator!=(const Forecast& other) const { return !(*this == other); }
};

Forecast forecast(const Usage& usage);

} // namespace usage

#endif // USAGE_USAGEFORECAST_H
