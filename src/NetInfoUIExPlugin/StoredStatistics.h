// The records the device stored, as the view reads them after every
// statistics event: the current day, week, month and year, and the history
// since the start of the usage period.
#ifndef STOREDSTATISTICS_H
#define STOREDSTATISTICS_H

#include "NetInfoUILogic.h"

struct StoredStatistics
{
    NetInfoData daily;
    NetInfoData weekly;
    NetInfoData monthly;
    NetInfoData yearly;
    NetInfoData sinceStart; // the history window, see UsageLimitState::historyStart
};

#endif // STOREDSTATISTICS_H
