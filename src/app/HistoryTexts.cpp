/*
 * Turns amounts, durations and bucket starts into texts of the current locale, reading the locale
 * on each call so that a change shows the next time.
 */
#include "HistoryTexts.h"
#include "HostText.h"

#include "Change.h"

#include <QDateTime>
#include <QLocale>

namespace HistoryTexts {

QString volume(quint64 bytes)
{
    // 1023 stays in bytes, 1536 becomes 1.50 of the next unit. The loop stops at the last unit, so
    // larger amounts just grow in number there.
    static const char* const units[] = {"IDS_UNIT_B", "IDS_UNIT_KB", "IDS_UNIT_MB", "IDS_UNIT_GB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    const QString number = QLocale().toString(value, 'f', unit == 0 ? 0 : 2);
    return number + QLatin1Char(' ') + Change::tr(QString::fromLatin1(units[unit]), QStringLiteral("NetInfoUIExPlugin"));
}

QString duration(qint64 seconds)
{
    // Seconds are cut off, not rounded, and a negative time counts as 0: 3725 seconds are 62
    // minutes, shown as 1 and "02".
    const qint64 minutes = qMax<qint64>(seconds, 0) / 60;
    const QLocale locale;
    return HostText::tr("IDS_HOST_HISTORY_DURATION")
        .arg(locale.toString(minutes / 60), locale.toString(minutes % 60).rightJustified(2, locale.zeroDigit()));
}

QString bucket(HistoryChartData::View view, qint64 start)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(start);
    const QLocale locale;
    switch (view) {
    case HistoryChartData::PeriodDays:
        return locale.toString(time.date(), QLocale::ShortFormat);
    case HistoryChartData::Months:
        return locale.standaloneMonthName(time.date().month(), QLocale::LongFormat) + QLatin1Char(' ')
            + locale.toString(time.date().year());
    case HistoryChartData::Hours:
        break;
    }
    // Reached for hours, and also keeps a value outside the enum from leaving without a result.
    return locale.toString(time, QLocale::ShortFormat);
}

QString axisLabel(HistoryChartData::View view, qint64 start)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(start);
    const QLocale locale;
    switch (view) {
    case HistoryChartData::PeriodDays:
        return locale.toString(time.date().day());
    case HistoryChartData::Months:
        return locale.standaloneMonthName(time.date().month(), QLocale::ShortFormat);
    case HistoryChartData::Hours:
        break;
    }
    return locale.toString(time.time().hour());
}

QString deviceName(const std::string& id, const std::string& label)
{
    if (id == "sim")
        return HostText::tr("IDS_HOST_DEVICE_SIMULATED");
    if (id == "unknown")
        return HostText::tr("IDS_HOST_DEVICE_UNKNOWN");
    // A device without a label is shown by its identifier.
    return QString::fromStdString(label.empty() ? id : label);
}

} // namespace HistoryTexts
