// Where the stored periods begin, in local time: hours and days for the
// history's buckets, and the day, week (from a chosen week day), month (from a
// chosen billing day) and year that the reports cover. Times are seconds
// since 1970-01-01 00:00 UTC.
#ifndef VORN_PERIODCALENDAR_H
#define VORN_PERIODCALENDAR_H

#include <cstdint>

namespace vorn {

enum class Period { Day, Week, Month, Year };

class PeriodCalendar
{
public:
    // 0 Sunday .. 6 Saturday; 0 for the 1st .. 27 for the 28th. Values out of
    // range fall back to the defaults, Sunday and the 1st.
    void setStarts(int startWeekDay, int startMonthDay);
    int startWeekDay() const { return m_startWeekDay; }
    int startMonthDay() const { return m_startMonthDay; }

    std::int64_t periodStart(Period period, std::int64_t now) const;

    // The local hour and the local day that contain a moment.
    static std::int64_t hourStart(std::int64_t time);
    static std::int64_t dayStart(std::int64_t time);
    // The local midnight after the day that starts at dayStart.
    static std::int64_t nextDayStart(std::int64_t dayStart);

private:
    int m_startWeekDay = 0;
    int m_startMonthDay = 0;
};

} // namespace vorn

#endif // VORN_PERIODCALENDAR_H
