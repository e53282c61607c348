// What the history window shows of a device, apart from how it is painted:
// one bar per bucket (upload and download), and in the period view the use
// of the counted period so far, its limit and the use that the period's
// pace leads to by the reset.
#ifndef HISTORYCHARTDATA_H
#define HISTORYCHARTDATA_H

#include "CountedLimit.h"
#include "HistorySource.h"
#include "UsageSummary.h"

#include <QVector>

struct HistoryBar
{
    qint64 start = 0;
    qint64 end = 0;
    quint64 up = 0;
    quint64 down = 0;
    qint64 seconds = 0;

    quint64 total() const { return up + down; }
    bool operator==(const HistoryBar& other) const
    {
        return start == other.start && end == other.end && up == other.up && down == other.down
            && seconds == other.seconds;
    }
};

struct HistoryChartData
{
    enum View {
        PeriodDays, // the days of the counted period and the 30 before it
        Months,     // the last 12 calendar months
        Hours       // the last 24 hours
    };

    View view = PeriodDays;
    QVector<HistoryBar> bars;

    // The period view: the bar the counted period starts at (-1 when it
    // started before the first bar), and the period's use at the end of
    // each of its bars up to now.
    int periodFirstBar = -1;
    quint64 periodUseBefore = 0; // before the first bar of the line
    QVector<quint64> periodUse;
    bool hasLimit = false; // a data-volume limit that the device's traffic counts against
    quint64 limit = 0;
    // The dashed continuation from now and the period's use so far to the
    // reset and the use the pace leads to.
    bool projects = false;
    qint64 now = 0;
    quint64 used = 0;
    qint64 resetTime = 0;
    quint64 projected = 0;

    bool operator==(const HistoryChartData& other) const;
    bool operator!=(const HistoryChartData& other) const { return !(*this == other); }

    static HistoryChartData build(View view, const HistorySource& source, const CountedLimit& limit, qint64 now);
};

#endif // HISTORYCHARTDATA_H
