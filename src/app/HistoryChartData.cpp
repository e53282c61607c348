/*
 * Collects the bars and period figures that the history chart paints. The hour and month views
 * need only one query and return early. The period view first takes a summary of the counted
 * period, picks the range of days around it, and then asks for the history twice: all traffic for
 * the bars, and only the counted traffic for the running use.
 */
#include "HistoryChartData.h"

#include "PeriodCalendar.h"

namespace {

using usage::PeriodCalendar;
using VornControl::HistoryEntry;
using VornControl::Resolution;

const int DaysBeforeThePeriod = 30;
// A period without a reset shows its last days, as many as a month and the 30 before it.
const int DaysOfALongPeriod = 61;

QVector<HistoryBar> barsOf(const std::vector<HistoryEntry>& entries)
{
    QVector<HistoryBar> bars;
    bars.reserve(int(entries.size()));
    for (const HistoryEntry& entry : entries) {
        HistoryBar bar;
        bar.start = entry.start;
        bar.end = entry.end;
        bar.up = entry.upBytes;
        bar.down = entry.downBytes;
        bar.seconds = entry.seconds;
        bars << bar;
    }
    return bars;
}

// Steps from one day start to the next, so the count does not depend on days being 86400 seconds
// long. A day that has only begun by the end counts in full; an end at or before the first day
// gives 0.
int daysBetween(qint64 firstDay, qint64 end)
{
    int count = 0;
    for (qint64 day = firstDay; day < end; day = PeriodCalendar::nextDayStart(day))
        ++count;
    return count;
}

} // namespace

// A later `now` alone makes a difference only with a projection, so the chart is not repainted for
// it otherwise.
bool HistoryChartData::operator==(const HistoryChartData& other) const
{
    return view == other.view && bars == other.bars && periodFirstBar == other.periodFirstBar
        && periodUseBefore == other.periodUseBefore && periodUse == other.periodUse && hasLimit == other.hasLimit && limit == other.limit
        && projects == other.projects && used == other.used && resetTime == other.resetTime
        && projected == other.projected && (!projects || now == other.now);
}

HistoryChartData HistoryChartData::build(View view, const HistorySource& source, const CountedLimit& limit, qint64 now)
{
    HistoryChartData data;
    data.view = view;
    data.now = now;
    switch (view) {
    case Hours:
        // The current hour is one of the 24, hence 23 hours back; the months below count the same
        // way, 11 back and the current one.
        data.bars = barsOf(source.history(Resolution::Hour, now - 23 * 3600, 24, VornControl::AllConnectTypes));
        return data;
    case Months:
        data.bars = barsOf(source.history(Resolution::Month, PeriodCalendar::monthStart(now, -11), 12,
                                          VornControl::AllConnectTypes));
        return data;
    case PeriodDays:
        break;
    }

    // The counted period by day, to its reset, and the 30 days before it.
    const UsageSummary summary = summarize(source, limit, now);
    const qint64 periodDay = PeriodCalendar::dayStart(summary.periodStart);
    const qint64 tomorrow = PeriodCalendar::nextDayStart(PeriodCalendar::dayStart(now));
    // The days run on to the reset, which leaves room for the projection, and never end before
    // today is included.
    const qint64 end = summary.data.resets ? qMax<qint64>(summary.periodEnd, tomorrow) : tomorrow;
    qint64 first = PeriodCalendar::addDays(periodDay, -DaysBeforeThePeriod);
    // Today and the 60 days before it make the 61. A period that began earlier than that gets -1
    // as its first bar below.
    if (!summary.data.resets)
        first = qMax<qint64>(first, PeriodCalendar::addDays(now, 1 - DaysOfALongPeriod));
    data.bars = barsOf(source.history(Resolution::Day, first, daysBetween(first, end), VornControl::AllConnectTypes));

    // The period's use, counted as the limit counts it, from the first of
    // its days in view; what came before that is in the period's total.
    const int firstPeriodBar = periodDay >= first ? daysBetween(first, periodDay) : 0;
    data.periodFirstBar = periodDay >= first ? firstPeriodBar : -1;
    // Counting starts exactly at a bar's start, so that each entry of periodUse matches a bar.
    const qint64 countedFrom = data.bars.isEmpty() ? periodDay : data.bars.at(firstPeriodBar).start;
    const std::vector<HistoryEntry> counted = source.history(
        Resolution::Day, countedFrom, daysBetween(countedFrom, tomorrow), VornControl::CountedConnectTypes);
    quint64 inView = 0;
    for (const HistoryEntry& day : counted)
        inView += day.upBytes + day.downBytes;
    data.used = summary.counted.upBytes + summary.counted.downBytes;
    // What the days in view do not explain came earlier. With 500 used and days of 20 and 400 in
    // view, 80 came before and the running use is 100, then 500. The qMin keeps the unsigned
    // difference from wrapping when the days sum to more than the total.
    quint64 use = data.used - qMin(inView, data.used);
    data.periodUseBefore = use;
    for (const HistoryEntry& day : counted) {
        use += day.upBytes + day.downBytes;
        data.periodUse << use;
    }

    // The limit counts only where the device's traffic counts against it.
    const bool counts = source.device().connectType != VORN_CONNECT_TYPE_WLAN;
    // The limit's amount is copied either way, so readers must check hasLimit first.
    data.hasLimit = counts && limit.hasDataLimit;
    data.limit = limit.dataLimit;
    data.projects = summary.data.projects;
    data.resetTime = summary.data.resetTime;
    data.projected = summary.data.projected;
    return data;
}
