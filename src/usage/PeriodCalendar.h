// Where the counted periods begin and end, in local time: hours and days for
// the history's buckets, calendar months and years for its long views, and
// the day, week (from a chosen week day), month (from a chosen billing day)
// and year that the reports and the usage limits count in. Times are seconds
// since 1970-01-01 00:00 UTC.
//
// The device's reports, the plug-in's limit panel and the host's history
// window and report all take their periods from here, so that they agree on
// when a period resets.
#ifndef USAGE_PERIODCALENDAR_H
#define USAGE_PERIODCALENDAR_H

#include <cstdint>

namespace usage {

enum class Period { Day, Week, Month, Year };

class PeriodCalendar
{
public:
    // 0 Sunday .. 6 Saturday; 0 for the 1st .. 27 for the 28th. Values out of
    // range fall back to the defaults, Sunday and the 1st.
    void setStarts(int startWeekDay, int startMonthDay);
    int startWeekDay() const { return m_startWeekDay; }
    int startMonthDay() const { return m_startMonthDay; }

    // The start of the period that holds `now`, and the start of the next
    // one: the moment the period resets.
    std::int64_t periodStart(Period period, std::int64_t now) const;
    std::int64_t periodEnd(Period period, std::int64_t now) const;

    // The local hour and the local day that contain a moment.
    static std::int64_t hourStart(std::int64_t time);
    static std::int64_t dayStart(std::int64_t time);
    // The local midnight after the day that starts at dayStart.
    static std::int64_t nextDayStart(std::int64_t dayStart);
    // Local midnight `days` days after (or before) the day that holds `time`.
    static std::int64_t addDays(std::int64_t time, int days);
    // The first local midnight of the calendar month, and of the year, that
    // hold `time`; months may be added or taken away.
    static std::int64_t monthStart(std::int64_t time, int addMonths = 0);
    static std::int64_t yearStart(std::int64_t time, int addYears = 0);

private:
    int m_startWeekDay = 0;
    int m_startMonthDay = 0;
};

} // namespace usage

#endif // USAGE_PERIODCALENDAR_H
