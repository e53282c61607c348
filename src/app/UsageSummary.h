// A device's use of the counted period against the limits the plug-in
// counts by, for the host's history window and report: the period's bounds,
// its counted traffic (every connect type but WLAN) and, for the data volume
// and the connection time, the usage forecast of the one rule they share
// with the plug-in's panel.
#ifndef USAGESUMMARY_H
#define USAGESUMMARY_H

#include "CountedLimit.h"
#include "HistorySource.h"
#include "UsageForecast.h"

struct UsageSummary
{
    qint64 now = 0;
    qint64 periodStart = 0;
    qint64 periodEnd = 0; // usage::NoEnd without a reset
    VornControl::HistoryEntry counted; // from the period's start on
    bool hasDataLimit = false;
    bool hasTimeLimit = false;
    // Against the limit where there is one; without one, the pace and the
    // use by the reset still tell.
    usage::Forecast data;
    usage::Forecast time;

    bool limitReached() const { return (hasDataLimit && data.reached) || (hasTimeLimit && time.reached); }
};

UsageSummary summarize(const HistorySource& source, const CountedLimit& limit, qint64 now);

#endif // USAGESUMMARY_H
