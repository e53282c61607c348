/*
 * Turns the stored limit settings into one value and works out where its period begins and ends.
 * read() gets its strings through a callback, so the parsing does not depend on where they are
 * kept; fromHostSettings() supplies the host's settings as that source. The period methods set up
 * a calendar from the stored start days on each call, except for a period of kind Since, which has
 * its own start and no end.
 */
#include "CountedLimit.h"

#include "CountedLimitKeys.h"
#include "PeriodCalendar.h"
#include "UsageForecast.h"
#include "control/HostCoreControl.h"

namespace {

// By CountedLimit::Kind.
const char* const KindNames[] = {CountedLimitKeys::PeriodDay, CountedLimitKeys::PeriodWeek,
                                 CountedLimitKeys::PeriodMonth, CountedLimitKeys::PeriodSince};

// Empty text, a non-number or a value beyond 64 bits gives false and an amount of 0. The text "0"
// gives true, so a limit of zero differs from no limit.
bool readAmount(const QString& text, quint64* amount)
{
    bool ok = false;
    *amount = text.toULongLong(&ok);
    return ok;
}

// Since shares the month's result to complete the switch; periodStart() and periodEnd() return
// before calling this for that kind.
usage::Period calendarPeriod(CountedLimit::Kind kind)
{
    switch (kind) {
    case CountedLimit::Day:
        return usage::Period::Day;
    case CountedLimit::Week:
        return usage::Period::Week;
    case CountedLimit::Month:
    case CountedLimit::Since:
        break;
    }
    return usage::Period::Month;
}

} // namespace

CountedLimit CountedLimit::read(const std::function<QString(const char* key)>& setting)
{
    CountedLimit limit;
    const QString kind = setting(CountedLimitKeys::Period);
    // The index doubles as the Kind value, so KindNames must keep the order of the enum. An
    // unknown name matches nothing and leaves the default, Month.
    for (int i = 0; i < 4; ++i) {
        if (kind == QLatin1String(KindNames[i]))
            limit.kind = Kind(i);
    }
    bool ok = false;
    limit.since = setting(CountedLimitKeys::Since).toLongLong(&ok);
    // A period of kind Since is meaningless without its start, so an unreadable one falls back to
    // the month.
    if (limit.kind == Since && !ok)
        limit.kind = Month;
    limit.hasDataLimit = readAmount(setting(CountedLimitKeys::DataLimit), &limit.dataLimit);
    limit.hasTimeLimit = readAmount(setting(CountedLimitKeys::TimeLimit), &limit.timeLimit);
    // The calendar takes what is out of range as its defaults.
    usage::PeriodCalendar calendar;
    calendar.setStarts(setting(CountedLimitKeys::StartWeekDay).toInt(), setting(CountedLimitKeys::StartMonthDay).toInt());
    // Reading the days back stores what the calendar really uses, so operator== compares effective
    // days and not raw settings.
    limit.startWeekDay = calendar.startWeekDay();
    limit.startMonthDay = calendar.startMonthDay();
    return limit;
}

CountedLimit CountedLimit::fromHostSettings()
{
    return read([](const char* key) {
        return HostCoreControl::settingsValue(QString::fromLatin1(CountedLimitKeys::Group), QString::fromLatin1(key));
    });
}

qint64 CountedLimit::periodStart(qint64 now) const
{
    if (kind == Since)
        return since;
    usage::PeriodCalendar calendar;
    calendar.setStarts(startWeekDay, startMonthDay);
    return calendar.periodStart(calendarPeriod(kind), now);
}

qint64 CountedLimit::periodEnd(qint64 now) const
{
    if (kind == Since)
        return usage::NoEnd;
    usage::PeriodCalendar calendar;
    calendar.setStarts(startWeekDay, startMonthDay);
    return calendar.periodEnd(calendarPeriod(kind), now);
}

QString CountedLimit::kindName() const
{
    return QString::fromLatin1(KindNames[kind]);
}

bool CountedLimit::operator==(const CountedLimit& other) const
{
    return kind == other.kind && since == other.since && hasDataLimit == other.hasDataLimit
        && dataLimit == other.dataLimit && hasTimeLimit == other.hasTimeLimit && timeLimit == other.timeLimit
        && startWeekDay == other.startWeekDay && startMonthDay == other.startMonthDay;
}
