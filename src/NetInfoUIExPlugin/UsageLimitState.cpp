/*
 * Turns stored settings and usage records into what a limit display needs: bars, warnings to show
 * once, and forecasts. load() reads the settings, period() picks from them which record counts,
 * and span() gives the matching time range. evaluate() then takes the records and that span,
 * builds each bar, and derives the warnings from the bar's level. The arming flags in m_arming are
 * the memory between calls: a warning clears its flag when given, and falling use, a new period or
 * new settings set it again.
 */
#include "UsageLimitState.h"
#include "NetInfoLog.h"
#include "NetInfoSettingUILogic.h"
#include "PeriodCalendar.h"

#include <algorithm>
#include <limits>

namespace {

const QString FalseText = QStringLiteral("false");
const QString TrueText = QStringLiteral("true");
const quint64 SecondsPerHour = 3600;

// A stored limit: a signed 32-bit decimal number. Text that is no such
// number, and a negative one, give no limit at all rather than a huge one.
quint64 storedLimit(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // Zero stands for no limit from here on. A text such as "3000000000" does not fit an int, so
    // it gives zero too.
    return ok && number > 0 ? quint64(number) : 0;
}

// A byte count from an extended-precision product, kept inside the range.
quint64 toBytes(long double bytes)
{
    // Written as a negation so that a NaN also ends here, not only zero and negative values.
    if (!(bytes > 0))
        return 0;
    // Converting a floating value outside the integer's range is undefined, so the top is cut off
    // before the cast. The comparison includes equality because the maximum may round up to 2^64
    // where long double is no wider than double.
    if (bytes >= static_cast<long double>(std::numeric_limits<quint64>::max()))
        return std::numeric_limits<quint64>::max();
    return static_cast<quint64>(bytes);
}

// A moment before 1970 starts the history at its beginning.
quint64 secondsSince1970(const QDateTime& moment)
{
    return quint64(qMax<qint64>(0, moment.toSecsSinceEpoch()));
}

// A start day as the calendar takes it; what is no number counts as the default.
int startDay(const QString& text)
{
    bool ok = false;
    const int day = text.toInt(&ok);
    // Zero is passed on to PeriodCalendar::setStarts(), and load() reads back the day the calendar
    // settled on.
    return ok ? day : 0;
}

} // namespace

// Gives the percentages sorted and without duplicates, and sets ok to false if any part was left
// out. For "80, 50,80,abc" the result is 50 and 80 with ok false; an empty text gives an empty
// list with ok true.
QVector<quint32> UsageLimitState::parseThresholds(const QString& text, bool* ok)
{
    QVector<quint32> thresholds;
    bool valid = true;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool number = false;
        const uint percent = part.trimmed().toUInt(&number);
        if (!number || percent < 1 || percent > 99) {
            valid = false;
            continue;
        }
        if (!thresholds.contains(percent))
            thresholds << percent;
    }
    std::sort(thresholds.begin(), thresholds.end());
    if (ok)
        *ok = valid;
    return thresholds;
}

// These flags decide which limits loadLimits() reads, so they have to be set before load().
void UsageLimitState::setOffered(bool dataLimit, bool timeLimit)
{
    m_bDataVolumeLimit = dataLimit;
    m_bTimeVolumeLimit = timeLimit;
}

void UsageLimitState::load(const SettingLookup& setting)
{
    auto value = [&setting](const char* key) { return setting(QLatin1String(key)); };
    // A switch compared with "false" is on when the store lacks it; one
    // compared with "true" is off.
    m_bRecurrence = value("chkRecurrence") != FalseText;
    m_bDataLimitOn = value("chkVolume") != FalseText;
    m_bTimeLimitOn = value("chkTimeVolume") != FalseText;
    m_bWarnBefore = value("chkWarnbefore") == TrueText;
    m_bWarnAfter = value("chkWarnAfter") == TrueText;
    loadStartDate(setting);
    loadLimits(setting);
    // Only the time warnings take their armed state from the store; the data warnings keep theirs
    // across a load().
    m_arming.timeBefore = value("ShowTimeWarnBefor") != FalseText;
    m_arming.timeAfter = value("ShowTimeWarnAfter") != FalseText;
    m_bDaily = value("radioDaily") != FalseText;
    m_bWeekly = value("radioWeekly") != FalseText;
    usage::PeriodCalendar calendar;
    calendar.setStarts(startDay(value("startweekdate")), startDay(value("startmonthdate")));
    m_nStartWeekDay = calendar.startWeekDay();
    m_nStartMonthDay = calendar.startMonthDay();
    // The start days or the kind of period may have changed, and the kept span does not say which
    // period it was made for.
    m_bSpanKnown = false;
}

void UsageLimitState::loadStartDate(const SettingLookup& setting)
{
    const QString stored = setting(QStringLiteral("startdate"));
    // No date saved yet: the use counts since the statistics were reset,
    // not afresh from each start of the plug-in.
    if (stored.isEmpty()) {
        // An invalid start makes historyStart() fall back to the last reset.
        m_dtLimitStart = QDateTime();
        return;
    }
    if (!QDate::fromString(stored, Qt::ISODate).isValid())
        NETINFO_WARN(QStringLiteral("QDate Invalid"));
    // A date alone means midnight of that day; unreadable text stays invalid.
    m_dtLimitStart = QDateTime::fromString(stored, Qt::ISODate);
}

void UsageLimitState::loadLimits(const SettingLookup& setting)
{
    // A limit the configuration does not offer keeps its value.
    if (m_bDataVolumeLimit) {
        m_ullDataLimit = storedLimit(setting(QStringLiteral("SizeVolume")));
        bool ok = false;
        const uint percent = setting(QStringLiteral("WarnBeforPercentage")).toUInt(&ok);
        // Zero switches the warn-before mark off in beforeThresholdReached().
        m_nWarnBeforePercent = ok ? percent : 0;
        const QString extra = setting(QLatin1String(NetInfoSettingUILogic::ExtraWarnPercentagesKey));
        m_vecExtraThresholds = parseThresholds(extra, &ok);
        if (!ok)
            NETINFO_WARN(QStringLiteral("Extra warning thresholds that are no percentage from 1 to 99 are left out: ")
                         + extra);
    }
    if (m_bTimeVolumeLimit)
        m_ullTimeLimit = storedLimit(setting(QStringLiteral("SizeTimeVolume")));
}

void UsageLimitState::applyNewSettings(int dataVolume, const SettingLookup& setting)
{
    // Lasts only while the data limit is not offered; otherwise load() below replaces it with the
    // stored SizeVolume.
    m_ullDataLimit = dataVolume > 0 ? quint64(dataVolume) : 0;
    rearmDataWarnings();
    load(setting);
}

void UsageLimitState::rearmDataWarnings()
{
    m_arming.dataBefore = true;
    m_arming.dataAfter = true;
    m_arming.dataBeforeShown = false;
    m_arming.thresholdsShown.clear();
}

// The switches are tested in a fixed order, so Daily wins when both daily and weekly are on, and
// Monthly is what remains when neither is. With none of them stored, the result is Daily.
UsageLimitState::Period UsageLimitState::period() const
{
    if (!m_bRecurrence)
        return SinceStartDate;
    if (m_bDaily)
        return Daily;
    return m_bWeekly ? Weekly : Monthly;
}

// The result refers into `records`, so it is valid only as long as they are.
const NetInfoData& UsageLimitState::record(const StoredStatistics& records) const
{
    switch (period()) {
    case SinceStartDate:
        return records.sinceStart;
    case Daily:
        return records.daily;
    case Weekly:
        return records.weekly;
    case Monthly:
        break;
    }
    return records.monthly;
}

// Compares the connection time of the counted record in two successive readings: 7200 seconds
// followed by 30 means a new period, while equal times do not. Only the warnings that are switched
// on are armed again.
void UsageLimitState::checkNewPeriod(const StoredStatistics& current, const StoredStatistics& previous, bool wlan)
{
    if (!m_bRecurrence || wlan)
        return;
    // A period that has begun anew has counted less time than the last one.
    if (!(record(current).llTime < record(previous).llTime))
        return;
    if (m_bWarnBefore) {
        m_arming.dataBefore = true;
        m_arming.timeBefore = true;
        m_arming.dataBeforeShown = false;
        m_arming.thresholdsShown.clear();
    }
    if (m_bWarnAfter) {
        m_arming.dataAfter = true;
        m_arming.timeAfter = true;
    }
}

// Prefers the saved start date, then the last reset, and finally zero, which asks for the whole
// history.
quint64 UsageLimitState::historyStart(const QDateTime& lastReset) const
{
    // The device keeps years of history: a start long ago counts in full.
    if (m_dtLimitStart.isValid())
        return secondsSince1970(m_dtLimitStart);
    return lastReset.isValid() ? secondsSince1970(lastReset) : 0;
}

UsageLimitState::Span UsageLimitState::span(qint64 now, const QDateTime& lastReset) const
{
    Span span;
    const Period counted = period();
    if (counted == SinceStartDate) {
        span.start = qint64(historyStart(lastReset));
        return span;
    }
    // Asked after every statistics event: the calendar only when it ended.
    if (m_bSpanKnown && now >= m_span.start && now < m_span.end)
        return m_span;
    usage::PeriodCalendar calendar;
    calendar.setStarts(m_nStartWeekDay, m_nStartMonthDay);
    const usage::Period calendarPeriod =
        counted == Daily ? usage::Period::Day : counted == Weekly ? usage::Period::Week : usage::Period::Month;
    span.start = calendar.periodStart(calendarPeriod, now);
    span.end = calendar.periodEnd(calendarPeriod, now);
    // Kept although the method is const, to spare the calendar. The end is exclusive: at now ==
    // end the test above fails and the next period is computed.
    m_span = span;
    m_bSpanKnown = true;
    return span;
}

quint64 UsageLimitState::dataLimitBytes() const
{
    // The limit is stored in units: 500 with a unit of 1048576 bytes gives 524288000. A unit size
    // that is not positive gives zero.
    return m_ullDataLimit * quint64(m_nUnitBytes > 0 ? m_nUnitBytes : 0);
}

quint64 UsageLimitState::timeLimitSeconds() const
{
    return m_ullTimeLimit * SecondsPerHour;
}

UsageLimitState::Outlook UsageLimitState::outlook(bool on, quint64 used, quint64 limit, qint64 now, const Span& span,
                                                  const PaceDays& pace, const std::vector<std::uint64_t>& days) const
{
    Outlook outlook;
    if (!on || now == 0)
        return outlook;
    usage::Usage usage;
    usage.now = now;
    usage.periodStart = span.start;
    usage.periodEnd = span.end;
    usage.used = used;
    usage.limit = limit;
    // Only the days of this period, up to today.
    if (pace.periodStart == span.start && now >= pace.today && now < pace.tomorrow) {
        // If the totals belong to another period or another day, the forecast is made without
        // them.
        usage.dayTotals = days;
        usage.today = pace.today;
    }
    outlook.shown = true;
    outlook.used = used;
    outlook.limit = limit;
    outlook.forecast = usage::forecast(usage);
    return outlook;
}

// Not a pure query: it uses up armed warnings, so a second call with the same records returns the
// same bars but not the same warnings.
UsageLimitState::Reading UsageLimitState::evaluate(const StoredStatistics& records, bool wlan, qint64 now,
                                                   const Span& span, const PaceDays& days)
{
    Reading reading;
    reading.span = span;
    if (wlan) {
        // A WLAN connection is not counted against the limits.
        reading.hasDataBar = reading.hasTimeBar = true;
        // These maxima are in the setting's own units and hours, not in bytes and seconds as for a
        // limit that is being counted.
        reading.dataBar.maximum = m_ullDataLimit;
        reading.timeBar.maximum = m_ullTimeLimit;
        return reading;
    }
    const NetInfoData& used = record(records);
    if (m_bDataVolumeLimit) {
        const long double units =
            m_nUnitBytes > 0 ? static_cast<long double>(used.ullUpData + used.ullDownData) / m_nUnitBytes : 0;
        reading.hasDataBar = true;
        reading.dataBar = dataBar(units);
        if (m_bDataLimitOn)
            reading.thresholds = thresholdsReached(units);
        // Must follow dataBar(), which may arm the warnings again while it finds the level. The
        // condition also needs NoWarning to be the enumerator with value zero.
        if (const Warning warning = dataWarning(reading.dataBar.level))
            reading.warnings << warning;
        reading.dataOutlook = outlook(m_bDataLimitOn, used.ullUpData + used.ullDownData, dataLimitBytes(), now, span,
                                      days, days.bytes);
    }
    if (m_bTimeVolumeLimit) {
        reading.hasTimeBar = true;
        reading.timeBar = timeBar(static_cast<long double>(used.llTime));
        if (const Warning warning = timeWarning(reading.timeBar.level))
            reading.warnings << warning;
        reading.timeOutlook = outlook(m_bTimeLimitOn, used.llTime, timeLimitSeconds(), now, span, days, days.seconds);
    }
    return reading;
}

// Reports each extra threshold once per crossing. With marks at 50 and 80 and a limit of 100
// units, a jump from 40 to 85 reports both; staying at 85 reports nothing, and falling to 60 arms
// only the 80 again.
QVector<quint32> UsageLimitState::thresholdsReached(long double usedUnits)
{
    QVector<quint32> reached;
    if (m_ullDataLimit == 0)
        return reached;
    const long double ratio = usedUnits / m_ullDataLimit;
    for (quint32 percent : m_vecExtraThresholds) {
        QVector<quint32>& shown = m_arming.thresholdsShown;
        if (ratio < static_cast<long double>(percent) / 100) {
            // Below it again: the next crossing warns afresh.
            shown.removeAll(percent);
        } else if (m_bWarnBefore && ratio < 1 && !shown.contains(percent)) {
            // Past the limit, the limit's own warning speaks.
            shown << percent;
            reached << percent;
        }
    }
    return reached;
}

// True only from the threshold up to, but not including, the limit. With 80 percent of 100 units,
// 79 is false and arms the warnings, 80 to 99 are true, and 100 is false so that dataBar() goes on
// to test the limit itself.
bool UsageLimitState::beforeThresholdReached(long double usedUnits)
{
    if (m_nWarnBeforePercent == 0 || m_ullDataLimit == 0)
        return false;
    const long double ratio = usedUnits / m_ullDataLimit;
    const long double threshold = static_cast<long double>(m_nWarnBeforePercent) / 100;
    if (ratio < threshold) {
        // Below the threshold again: the next crossing warns afresh.
        m_arming.dataBefore = true;
        m_arming.dataAfter = true;
        m_arming.dataBeforeShown = false;
        return false;
    }
    return ratio < 1;
}

UsageLimitState::Bar UsageLimitState::dataBar(long double usedUnits)
{
    const qint64 unit = m_nUnitBytes > 0 ? m_nUnitBytes : 0;
    Bar bar;
    // The figure is filled in before the switch is looked at, so the use can be shown even with
    // the limit off.
    bar.figure = toBytes(unit * usedUnits);
    const long double limit = m_ullDataLimit;
    if (!m_bDataLimitOn) {
        // Switched off: a full bar of the limit, whatever is used.
        bar.value = bar.maximum = limit;
        return bar;
    }
    bar.limitOn = true;
    if (beforeThresholdReached(usedUnits))
        bar.level = WarnBeforeReached;
    else if (usage::limitReached(usedUnits, limit))
        bar.level = LimitReached;
    // Value and maximum are both in bytes here: 50 of 100 units of 1048576 bytes give 52428800 of
    // 104857600.
    bar.value = unit * usedUnits;
    bar.maximum = m_ullDataLimit * quint64(unit);
    return bar;
}

UsageLimitState::Bar UsageLimitState::timeBar(long double usedSeconds) const
{
    Bar bar;
    bar.figure = usedSeconds > 0 ? static_cast<quint64>(usedSeconds) : 0;
    if (!m_bTimeLimitOn) {
        // A full bar as in dataBar(), in hours; only the ratio of the two is meaningful.
        bar.value = bar.maximum = m_ullTimeLimit;
        return bar;
    }
    // The time bar has no warn-before state: only the limit counts.
    bar.limitOn = true;
    // The use is counted in seconds and the limit in hours, so a limit of 2 becomes 7200.
    const quint64 maxSeconds = m_ullTimeLimit * SecondsPerHour;
    if (usage::limitReached(usedSeconds, maxSeconds))
        bar.level = LimitReached;
    bar.value = usedSeconds;
    bar.maximum = maxSeconds;
    return bar;
}

// Returns a warning at most once per arming, since the flag is cleared as the warning is given.
UsageLimitState::Warning UsageLimitState::dataWarning(Level level)
{
    if (level == WarnBeforeReached) {
        if (m_bWarnBefore && m_arming.dataBefore) {
            m_arming.dataBefore = false;
            m_arming.dataBeforeShown = true;
            return DataWarnBefore;
        }
    } else if (level == LimitReached) {
        // With this switch off, the warn-before switch decides. A use going from 50 to 120 percent
        // between two readings then gives DataWarnBefore once, and dataBeforeShown keeps it from
        // coming again.
        if (m_bWarnAfter) {
            if (m_arming.dataAfter) {
                m_arming.dataAfter = false;
                return DataWarnAfter;
            }
        } else if (m_bWarnBefore && !m_arming.dataBeforeShown) {
            // A use that jumped past both marks still gets the one warning
            // the user asked for.
            m_arming.dataBefore = false;
            m_arming.dataBeforeShown = true;
            return DataWarnBefore;
        }
    }
    return NoWarning;
}

// Unlike the data warnings, these are not armed again by falling use alone; that takes a new
// period or a load().
UsageLimitState::Warning UsageLimitState::timeWarning(Level level)
{
    if (level == WarnBeforeReached && m_bWarnBefore && m_arming.timeBefore) {
        m_arming.timeBefore = false;
        return TimeWarnBefore;
    }
    if (level == LimitReached && m_bWarnAfter && m_arming.timeAfter) {
        m_arming.timeAfter = false;
        return TimeWarnAfter;
    }
    return NoWarning;
}

// Gives the translation key of the message, and a null string when there is nothing to show.
QString UsageLimitState::warningKey(Warning warning)
{
    switch (warning) {
    case DataWarnBefore:
        return QStringLiteral("IDS_BOX_WARNBEFORE");
    case DataWarnAfter:
        return QStringLiteral("IDS_BOX_WARNAFTER");
    case TimeWarnBefore:
        return QStringLiteral("IDS_BOX_TIMEWARNBEFORE");
    case TimeWarnAfter:
        return QStringLiteral("IDS_BOX_TIMEWARNAFTER");
    case NoWarning:
        break;
    }
    return QString();
}
