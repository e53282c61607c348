// Local wall-clock times for tests that count days, weeks and months: one
// fixed time zone for the whole process, and the epoch second of a date in it.
#ifndef LOCALTIME_H
#define LOCALTIME_H

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace TestTime {

// Central European time: whole-hour offsets and both daylight-saving switches
// (2024-03-31 02:00 -> 03:00, 2023-10-29 03:00 -> 02:00).
inline void useCentralEuropeanTime()
{
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
}

// mktime() chooses the daylight-saving offset that holds on that date.
inline qint64 localTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    std::tm date {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_isdst = -1;
    return qint64(std::mktime(&date));
}

} // namespace TestTime

#endif // LOCALTIME_H
