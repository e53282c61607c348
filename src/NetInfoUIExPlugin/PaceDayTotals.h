// The use of the counted period's days that set the pace of its forecast:
// the volume and the connection time of each complete day, read through the
// SDK's history once those days are known, and again only when they change
// (a new day, another period, a reset), never on every statistics event.
#ifndef PACEDAYTOTALS_H
#define PACEDAYTOTALS_H

#include "UsageLimitState.h"

class NetInfoUILogic;

class PaceDayTotals
{
public:
    // The days of the period that starts at `periodStart`, at `now`.
    const UsageLimitState::PaceDays& read(NetInfoUILogic& logic, qint64 periodStart, qint64 now, qint64 lastReset);
    // What the last read found; nothing after forget().
    const UsageLimitState::PaceDays& days() const { return m_days; }
    // The next read asks the SDK again.
    void forget();

private:
    bool m_bKnown = false;
    qint64 m_nLastReset = 0;
    UsageLimitState::PaceDays m_days;
};

#endif // PACEDAYTOTALS_H
