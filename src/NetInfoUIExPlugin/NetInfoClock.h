// The view's source of the current date and time. Tests fix it to a moment
// of their choice; otherwise it follows the system clock.
#ifndef NETINFOCLOCK_H
#define NETINFOCLOCK_H

#include <QDate>
#include <QDateTime>

class NetInfoClock
{
public:
    // Local date and time now.
    static QDateTime currentDateTime();
    static QDate currentDate();
    // The same moment as seconds since 1970, without a time zone's arithmetic.
    static qint64 currentSecsSinceEpoch();

    // From now on the clock answers this moment; an invalid one restores the
    // system clock.
    static void setFixedDateTime(const QDateTime& moment);

private:
    NetInfoClock() = delete;
};

#endif // NETINFOCLOCK_H
