/*
 * Combines the traffic history with the user's limits into one summary of the current period. The
 * limit gives the period's bounds, the history source gives the totals within them and the daily
 * figures for the pace, and usage::forecast runs once for data and once for time. Nothing is
 * stored between calls.
 */
#include "UsageSummary.h"

#include "PeriodCalendar.h"

#include <limits>

namespace {

using usage::PeriodCalendar;
using VornControl::HistoryEntry;
using VornControl::Resolution;

void add(HistoryEntry& total, const std::vector<HistoryEntry>& entries)
{
    for (const HistoryEntry& entry : entries) {
        total.upBytes += entry.upBytes;
        total.downBytes += entry.downBytes;
        total.seconds += entry.seconds;
    }
}

int daysFrom(qint64 firstDay, qint64 lastDay)
{
    // Steps from midnight to midnight, because a day of a clock change has 23 or 25 hours and a
    // division by 86400 could miscount. Both ends count: equal days give 1, and a first day after
    // the last gives 0.
    int count = 0;
    for (qint64 day = firstDay; day <= lastDay; day = PeriodCalendar::nextDayStart(day))
        ++count;
    return count;
}

// What the period has counted so far: the hours of a first day that it
// starts in after midnight, then whole days to today.
HistoryEntry periodTotals(const HistorySource& source, qint64 start, qint64 now)
{
    HistoryEntry total;
    total.start = start;
    qint64 firstMidnight = PeriodCalendar::dayStart(start);
    if (firstMidnight < start) {
        firstMidnight = PeriodCalendar::nextDayStart(firstMidnight);
        // Rounded up to cover a part hour before midnight. A start at 15:30 on a plain day gives
        // (32400 + 3599) / 3600 = 9, the hours 15 to 23.
        const int hours = int((firstMidnight - PeriodCalendar::hourStart(start) + 3599) / 3600);
        add(total, source.history(Resolution::Hour, start, hours, VornControl::CountedConnectTypes));
    }
    // A period that began today after midnight has its first midnight tomorrow, so the day query
    // is left out.
    const qint64 today = PeriodCalendar::dayStart(now);
    if (firstMidnight <= today)
        add(total, source.history(Resolution::Day, firstMidnight, daysFrom(firstMidnight, today),
                                  VornControl::CountedConnectTypes));
    return total;
}

} // namespace

UsageSummary summarize(const HistorySource& source, const CountedLimit& limit, qint64 now)
{
    UsageSummary summary;
    summary.now = now;
    summary.periodStart = limit.periodStart(now);
    summary.periodEnd = limit.periodEnd(now);
    summary.counted = periodTotals(source, summary.periodStart, now);
    summary.hasDataLimit = limit.hasDataLimit;
    summary.hasTimeLimit = limit.hasTimeLimit;

    usage::Usage data;
    data.now = now;
    data.periodStart = summary.periodStart;
    data.periodEnd = summary.periodEnd;
    // Copied while only the times are set, so both forecasts share the same bounds.
    usage::Usage time = data;
    data.used = summary.counted.upBytes + summary.counted.downBytes;
    // A negative count would become a huge number in the unsigned type, so it is raised to 0.
    time.used = quint64(qMax<qint64>(summary.counted.seconds, 0));
    data.limit = limit.hasDataLimit ? limit.dataLimit : std::numeric_limits<quint64>::max();
    time.limit = limit.hasTimeLimit ? limit.timeLimit : std::numeric_limits<quint64>::max();

    const std::vector<std::int64_t> paceDays = usage::paceDays(summary.periodStart, now);
    // front() needs a first element. The query passes only the first day and the count, so it
    // relies on the days being consecutive.
    if (!paceDays.empty()) {
        for (const HistoryEntry& day : source.history(Resolution::Day, paceDays.front(), int(paceDays.size()),
                                                      VornControl::CountedConnectTypes)) {
            data.dayTotals.push_back(day.upBytes + day.downBytes);
            time.dayTotals.push_back(quint64(qMax<qint64>(day.seconds, 0)));
        }
    }
    summary.data = usage::forecast(data);
    summary.time = usage::forecast(time);
    return summary;
}
