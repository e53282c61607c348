#include "PaceDayTotals.h"
#include "NetInfoUILogic.h"
#include "PeriodCalendar.h"

#include <vector>

const UsageLimitState::PaceDays& PaceDayTotals::read(NetInfoUILogic& logic, qint64 periodStart, qint64 now,
                                                     qint64 lastReset)
{
    // The same day of the same period: nothing to ask, no calendar to consult.
    if (m_bKnown && periodStart == m_days.periodStart && now >= m_days.today && now < m_days.tomorrow
        && lastReset == m_nLastReset)
        return m_days;
    const qint64 today = usage::PeriodCalendar::dayStart(now);
    m_bKnown = true;
    m_nLastReset = lastReset;
    m_days = UsageLimitState::PaceDays();
    m_days.periodStart = periodStart;
    m_days.today = today;
    m_days.tomorrow = usage::PeriodCalendar::nextDayStart(today);

    // A day's use is the history since its midnight less the history since
    // the next one; the last of them is today's.
    std::vector<std::int64_t> boundaries = usage::paceDays(periodStart, now);
    if (boundaries.empty())
        return m_days;
    boundaries.push_back(today);
    std::vector<NetInfoData> since(boundaries.size());
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        logic.GetHistrorySpecData(quint64(qMax<qint64>(boundaries[i], 0)), since[i]);
    for (std::size_t i = 0; i + 1 < since.size(); ++i) {
        const quint64 from = since[i].ullUpData + since[i].ullDownData;
        const quint64 to = since[i + 1].ullUpData + since[i + 1].ullDownData;
        m_days.bytes.push_back(from > to ? from - to : 0);
        m_days.seconds.push_back(since[i].llTime > since[i + 1].llTime ? since[i].llTime - since[i + 1].llTime : 0);
    }
    return m_days;
}

void PaceDayTotals::forget()
{
    m_bKnown = false;
    m_days = UsageLimitState::PaceDays();
}
