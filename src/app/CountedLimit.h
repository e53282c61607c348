// The usage limit that the plug-in counts against, as it told the host
// (CountedLimitKeys): the period and its data-volume and time limits, and
// where that period begins and resets.
#ifndef COUNTEDLIMIT_H
#define COUNTEDLIMIT_H

#include <QString>

#include <functional>

struct CountedLimit
{
    enum Kind { Day, Week, Month, Since };

    Kind kind = Month;
    qint64 since = 0; // the start of a period of kind Since
    bool hasDataLimit = false;
    quint64 dataLimit = 0; // bytes
    bool hasTimeLimit = false;
    quint64 timeLimit = 0; // seconds
    int startWeekDay = 0;
    int startMonthDay = 0;

    // What is not there, or cannot be read, means no limit and the month
    // from the 1st.
    static CountedLimit read(const std::function<QString(const char* key)>& setting);
    // From the host's settings file.
    static CountedLimit fromHostSettings();

    qint64 periodStart(qint64 now) const;
    // usage::NoEnd for a period without a reset.
    qint64 periodEnd(qint64 now) const;
    // "day", "week", "month" or "since".
    QString kindName() const;
    bool operator==(const CountedLimit& other) const;
    bool operator!=(const CountedLimit& other) const { return !(*this == other); }
};

#endif // COUNTEDLIMIT_H
