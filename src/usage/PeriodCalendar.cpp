#include "PeriodCalendar.h"

#include <ctime>

namespace usage {

namespace {

std::tm localTime(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local {};
    localtime_r(&t, &local);
    return local;
}

// Local midnight of a calendar date; the day and month may be out of range
// and are normalised (day 0 is the last day of the month before).
std::int64_t localMidnight(int year, int month, int day)
{
    std::tm date {};
    date.tm_year = year;
    date.tm_mon = month;
    date.tm_mday = day;
    date.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&date));
}

// Local midnight `days` days after the day that holds `time`. Days are
// 86400 seconds unless the clock is set between them (daylight saving), and
// mktime() reads the time zone anew on every call: it is asked only then.
std::int64_t midnightAfter(std::int64_t time, int days)
{
    const std::tm local = localTime(time);
    const std::int64_t guess = time - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) + std::int64_t(days) * 86400;
    const std::tm atGuess = localTime(guess);
    if (atGuess.tm_hour == 0 && atGuess.tm_min == 0 && atGuess.tm_sec == 0)
        return guess;
    return localMidnight(local.tm_year, local.tm_mon, local.tm_mday + days);
}

} // namespace

void PeriodCalendar::setStarts(int startWeekDay, int startMonthDay)
{
    m_startWeekDay = startWeekDay >= 0 && startWeekDay <= 6 ? startWeekDay : 0;
    m_startMonthDay = startMonthDay >= 0 && startMonthDay <= 27 ? startMonthDay : 0;
}

std::int64_t PeriodCalendar::periodStart(Period period, std::int64_t now) const
{
    const std::tm today = localTime(now);
    switch (period) {
    case Period::Day:
        return midnightAfter(now, 0);
    case Period::Week:
        return midnightAfter(now, -((today.tm_wday - m_startWeekDay + 7) % 7));
    case Period::Month: {
        const int billingDay = m_startMonthDay + 1;
        const int month = today.tm_mday >= billingDay ? today.tm_mon : today.tm_mon - 1;
        return localMidnight(today.tm_year, month, billingDay);
    }
    case Period::Year:
        return localMidnight(today.tm_year, 0, 1);
    }
    return now;
}

std::int64_t PeriodCalendar::periodEnd(Period period, std::int64_t now) const
{
    const std::int64_t first = periodStart(period, now);
    const std::tm start = localTime(first);
    switch (period) {
    case Period::Day:
        return addDays(first, 1);
    case Period::Week:
        return addDays(first, 7);
    case Period::Month:
        return localMidnight(start.tm_year, start.tm_mon + 1, start.tm_mday);
    case Period::Year:
        return localMidnight(start.tm_year + 1, 0, 1);
    }
    return now;
}

std::int64_t PeriodCalendar::hourStart(std::int64_t time)
{
    // Local hours follow the UTC offset, which need not be whole hours.
    const std::int64_t local = time + localTime(time).tm_gmtoff;
    const std::int64_t intoHour = ((local % 3600) + 3600) % 3600;
    return time - intoHour;
}

std::int64_t PeriodCalendar::dayStart(std::int64_t time)
{
    return midnightAfter(time, 0);
}

std::int64_t PeriodCalendar::nextDayStart(std::int64_t dayStart)
{
    return addDays(dayStart, 1);
}

std::int64_t PeriodCalendar::addDays(std::int64_t time, int days)
{
    return midnightAfter(time, days);
}

std::int64_t PeriodCalendar::monthStart(std::int64_t time, int addMonths)
{
    const std::tm local = localTime(time);
    return localMidnight(local.tm_year, local.tm_mon + addMonths, 1);
}

std::int64_t PeriodCalendar::yearStart(std::int64_t time, int addYears)
{
    const std::tm local = localTime(time);
    return localMidnight(local.tm_year + addYears, 0, 1);
}

} // namespace usage
