#include "NetInfoClock.h"

namespace {
// Read and written on the GUI thread only, like every caller of the clock.
QDateTime& fixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime NetInfoClock::currentDateTime()
{
    const QDateTime& fixed = fixedMoment();
    return fixed.isValid() ? fixed.toLocalTime() : QDateTime::currentDateTime();
}

qint64 NetInfoClock::currentSecsSinceEpoch()
{
    const QDateTime& fixed = fixedMoment();
    return fixed.isValid() ? fixed.toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

QDate NetInfoClock::currentDate()
{
    return currentDateTime().date();
}

void NetInfoClock::setFixedDateTime(const QDateTime& moment)
{
    fixedMoment() = moment;
}
