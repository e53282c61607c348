/*
 * Turns what a period has used and its limit into what is left, a daily pace and the moments that
 * follow from it. A caller asks paceDays() for the day starts, fills Usage::dayTotals in that same
 * order and calls forecast(), which takes the pace first and bases the projection and the run-out
 * time on it. Nothing is kept between calls.
 */
#include "UsageForecast.h"
#include "PeriodCalendar.h"

#include <algorithm>
#include <limits>

namespace usage {

namespace {

// Cuts to whole units and clamps, since converting a floating value outside the target's range is
// undefined. The negated comparison also sends NaN to 0.
std::uint64_t toAmount(long double value)
{
    if (!(value > 0))
        return 0;
    if (value >= static_cast<long double>(std::numeric_limits<std::uint64_t>::max()))
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

long double pace(const Usage& usage)
{
    const std::vector<std::uint64_t>& days = usage.dayTotals;
    if (days.size() >= 3) {
        long double sum = 0;
        for (std::uint64_t day : days)
            sum += day;
        // Totals of 10, 20 and 90 give (120 - 90) / 2 = 15 per day.
        sum -= *std::max_element(days.begin(), days.end());
        return sum / static_cast<long double>(days.size() - 1);
    }
    // An hour into the period, 500 used counts as 500 per day, not 12000.
    const std::int64_t elapsed = std::max(usage.now - usage.periodStart, SecondsPerDay);
    return static_cast<long double>(usage.used) * SecondsPerDay / elapsed;
}

// The local days from the one that begins at `today` to the one before `end`,
// a midnight: whole days but for an hour taken or given by the clock's
// switches, which the rounding absorbs.
int localDaysUntil(std::int64_t today, std::int64_t end)
{
    if (end <= today)
        return 0;
    // Half a day is added before dividing: a single day of 23 hours gives (82800 + 43200) / 86400
    // = 1, not 0.
    return int((end - today + SecondsPerDay / 2) / SecondsPerDay);
}

} // namespace

bool limitReached(long double used, long double limit)
{
    return limit - used <= 0;
}

std::vector<std::int64_t> paceDays(std::int64_t periodStart, std::int64_t now)
{
    std::int64_t first = PeriodCalendar::dayStart(periodStart);
    // A period that starts at 15:00 begins its complete days at the next midnight.
    if (first < periodStart)
        first = PeriodCalendar::nextDayStart(first);
    const std::int64_t today = PeriodCalendar::dayStart(now);
    first = std::max(first, PeriodCalendar::addDays(today, -PaceDays));
    std::vector<std::int64_t> days;
    for (std::int64_t day = first; day < today; day = PeriodCalendar::nextDayStart(day))
        days.push_back(day);
    return days;
}

// A new field of Forecast must be added here too, or a change in it goes unnoticed.
bool Forecast::operator==(const Forecast& other) const
{
    return reached == other.reached && remaining == other.remaining && over == other.over && resets == other.resets
        && resetTime == other.resetTime && pacePerDay == other.pacePerDay && projects == other.projects
        && projected == other.projected && runsOut == other.runsOut && runsOutTime == other.runsOutTime
        && daysLeft == other.daysLeft && hasAllowance == other.hasAllowance && dailyAllowance == other.dailyAllowance;
}

Forecast forecast(const Usage& usage)
{
    Forecast result;
    result.reached = limitReached(usage.used, usage.limit);
    if (usage.used < usage.limit)
        result.remaining = usage.limit - usage.used;
    else
        result.over = usage.used - usage.limit;
    result.resets = usage.periodEnd != NoEnd;
    result.resetTime = usage.periodEnd;
    result.pacePerDay = pace(usage);

    const long double perSecond = result.pacePerDay / SecondsPerDay;
    if (result.resets && perSecond > 0) {
        result.projects = true;
        // A `now` past the period's end adds nothing to the use.
        const std::int64_t toGo = std::max<std::int64_t>(usage.periodEnd - usage.now, 0);
        result.projected = toAmount(usage.used + perSecond * toGo);
    }
    if (!result.reached && perSecond > 0) {
        const long double secondsLeft = result.remaining / perSecond;
        const std::int64_t until = result.resets ? usage.periodEnd - usage.now : RunsOutHorizon;
        if (secondsLeft < until) {
            result.runsOut = true;
            result.runsOutTime = usage.now + static_cast<std::int64_t>(secondsLeft);
        }
    }
    if (result.resets) {
        result.daysLeft =
            localDaysUntil(usage.today != 0 ? usage.today : PeriodCalendar::dayStart(usage.now), usage.periodEnd);
        if (!result.reached && result.daysLeft > 0) {
            result.hasAllowance = true;
            // Rounded down: 1000 left over 3 days allows 333 a day.
            result.dailyAllowance = result.remaining / std::uint64_t(result.daysLeft);
        }
    }
    return result;
}

} // namespace usage
