// The usage limits as numbers, without any widget: which period the use is
// counted in, the limits and warnings the user chose in the stored settings,
// which warnings may still be shown in the current period, and, for one
// period's record, the state of the two progress bars, what the use means
// against each limit (the usage forecast's rule, which the host's history
// window and report share) and the warnings to raise.
#ifndef USAGELIMITSTATE_H
#define USAGELIMITSTATE_H

#include "StoredStatistics.h"
#include "UsageForecast.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

class UsageLimitState
{
public:
    enum Period { SinceStartDate, Daily, Weekly, Monthly };

    // How far a bar's use has come.
    enum Level { Below = 0, WarnBeforeReached = 1, LimitReached = 2 };

    enum Warning { NoWarning, DataWarnBefore, DataWarnAfter, TimeWarnBefore, TimeWarnAfter };

    // One progress bar: the use, the amount that fills the bar, and the
    // figure its text shows (bytes on the data bar, seconds on the time bar).
    // With its limit on the maximum is the limit in the figure's unit.
    struct Bar
    {
        Level level = Below;
        long double value = 0;
        long double maximum = 0;
        quint64 figure = 0;
        bool limitOn = false;
    };

    // The counted period as moments, seconds since 1970: its start, and its
    // reset (usage::NoEnd for a period from a start date).
    struct Span
    {
        qint64 start = 0;
        qint64 end = usage::NoEnd;
        bool operator==(const Span& other) const { return start == other.start && end == other.end; }
    };

    // The use of the period's days that set the pace (usage::paceDays), for
    // the period that starts at `periodStart` and the day from `today` to
    // `tomorrow`.
    struct PaceDays
    {
        qint64 periodStart = 0;
        qint64 today = 0;
        qint64 tomorrow = 0;
        std::vector<std::uint64_t> bytes;
        std::vector<std::uint64_t> seconds;
    };

    // What the period's use means against a limit that is on: bytes on the
    // data bar, seconds on the time bar.
    struct Outlook
    {
        bool shown = false;
        quint64 used = 0;
        quint64 limit = 0;
        usage::Forecast forecast;
        bool operator==(const Outlook& other) const
        {
            return shown == other.shown && used == other.used && limit == other.limit && forecast == other.forecast;
        }
    };

    // What one statistics update shows: the bars that get a new state, what
    // their use means against their limits, and the warnings to raise, in
    // this order: the extra thresholds reached (lowest first), then the others.
    struct Reading
    {
        bool hasDataBar = false;
        bool hasTimeBar = false;
        Bar dataBar;
        Bar timeBar;
        Span span;
        Outlook dataOutlook;
        Outlook timeOutlook;
        QVector<quint32> thresholds;
        QVector<Warning> warnings;
    };

    // The warnings that may still be shown in the current period.
    struct Arming
    {
        bool dataBefore = true;
        bool dataAfter = true;
        bool timeBefore = false;
        bool timeAfter = false;
        // A data warn-before has been shown since the last re-arming.
        bool dataBeforeShown = false;
        // The extra thresholds warned of since the last re-arming.
        QVector<quint32> thresholdsShown;
    };

    // The stored value of a settings key, "" when the store lacks it.
    typedef std::function<QString(const QString& key)> SettingLookup;

    // Which limits the configuration offers; a limit it does not offer is
    // neither loaded nor evaluated.
    void setOffered(bool dataLimit, bool timeLimit);
    bool offersDataLimit() const { return m_bDataVolumeLimit; }
    bool offersTimeLimit() const { return m_bTimeVolumeLimit; }
    // A limit the view counts against: offered, and switched on.
    bool countsDataLimit() const { return m_bDataVolumeLimit && m_bDataLimitOn; }
    bool countsTimeLimit() const { return m_bTimeVolumeLimit && m_bTimeLimitOn; }
    // The bytes in one unit of the data limit; 0 or less counts no use.
    void setUnitBytes(qint64 bytes) { m_nUnitBytes = bytes; }

    // Reads the switches, the start date, the limits, the extra thresholds
    // and where weeks and months begin from the store.
    void load(const SettingLookup& setting);
    // The extra warn-before thresholds of the settings' optional key: whole
    // percentages of the data-volume limit from 1 to 99, separated by commas
    // ("50,90"), lowest first, each once; what is no such percentage is left
    // out and makes `ok` false.
    static QVector<quint32> parseThresholds(const QString& text, bool* ok = nullptr);
    // The settings page saved: its data volume, the data warnings count
    // afresh, and the store says the rest.
    void applyNewSettings(int dataVolume, const SettingLookup& setting);
    // After a reset, a new connection, new settings or a use below the
    // threshold the data warnings count afresh.
    void rearmDataWarnings();
    // A recurring period that has begun anew (its record counted less time
    // than the one before) re-arms the warnings the user wants.
    void checkNewPeriod(const StoredStatistics& current, const StoredStatistics& previous, bool wlan);

    Period period() const;
    // The counted period at `now`. One from a start date starts where the
    // history window does (see historyStart) and has no reset.
    Span span(qint64 now, const QDateTime& lastReset) const;
    // The record the use of the current period comes from.
    const NetInfoData& record(const StoredStatistics& records) const;
    // Where the history window starts, in seconds since 1970: the start
    // date; without one, `lastReset`, the last reset of the statistics, or
    // the beginning of the history when that is unknown.
    quint64 historyStart(const QDateTime& lastReset) const;

    // The bars and the warnings for the current period's record, and with
    // `now` given, what the use means against the limits that are on. On a
    // WLAN connection nothing is counted: both bars show empty.
    Reading evaluate(const StoredStatistics& records, bool wlan, qint64 now, const Span& span, const PaceDays& days);
    // The data bar for a use in units of the limit; a use below the warn-
    // before threshold re-arms the data warnings.
    Bar dataBar(long double usedUnits);
    Bar timeBar(long double usedSeconds) const;
    // The warning a bar's level raises, each once per arming.
    Warning dataWarning(Level level);
    Warning timeWarning(Level level);
    // The resource key of a warning's text.
    static QString warningKey(Warning warning);

    bool isRecurring() const { return m_bRecurrence; }
    bool isDataLimitOn() const { return m_bDataLimitOn; }
    bool isTimeLimitOn() const { return m_bTimeLimitOn; }
    bool warnsBefore() const { return m_bWarnBefore; }
    bool warnsAfter() const { return m_bWarnAfter; }
    quint32 warnBeforePercent() const { return m_nWarnBeforePercent; }
    QVector<quint32> extraThresholds() const { return m_vecExtraThresholds; }
    // The bytes of the data limit and the seconds of the time limit.
    quint64 dataLimitBytes() const;
    quint64 timeLimitSeconds() const;
    quint64 dataLimit() const { return m_ullDataLimit; }
    quint64 timeLimit() const { return m_ullTimeLimit; }
    // The start of counting when the period does not recur; null when no
    // start date is stored, invalid when the stored one is unreadable.
    QDateTime limitStart() const { return m_dtLimitStart; }
    Arming arming() const { return m_arming; }
    void setArming(const Arming& arming) { m_arming = arming; }

private:
    void loadStartDate(const SettingLookup& setting);
    void loadLimits(const SettingLookup& setting);
    // Whether the use has reached the warn-before threshold but not the
    // limit; below the threshold the data warnings are re-armed.
    bool beforeThresholdReached(long double usedUnits);
    // The extra thresholds the use has reached for the first time since they
    // were armed; those it is below again are armed.
    QVector<quint32> thresholdsReached(long double usedUnits);
    Outlook outlook(bool on, quint64 used, quint64 limit, qint64 now, const Span& span, const PaceDays& pace,
                    const std::vector<std::uint64_t>& days) const;

    bool m_bDataVolumeLimit = false;
    bool m_bTimeVolumeLimit = false;
    qint64 m_nUnitBytes = 0;

    bool m_bRecurrence = false;
    bool m_bDaily = false;
    bool m_bWeekly = false; // neither daily nor weekly: monthly
    bool m_bDataLimitOn = false;
    bool m_bTimeLimitOn = false;
    // One switch for both limits each.
    bool m_bWarnBefore = false;
    bool m_bWarnAfter = false;
    quint32 m_nWarnBeforePercent = 0; // 0: no warn-before threshold
    QVector<quint32> m_vecExtraThresholds;
    int m_nStartWeekDay = 0;
    int m_nStartMonthDay = 0;
    quint64 m_ullDataLimit = 0;       // in units of the limit
    quint64 m_ullTimeLimit = 0;       // in hours
    QDateTime m_dtLimitStart;
    Arming m_arming;
    // The recurring period last found, good for as long as it lasts.
    mutable bool m_bSpanKnown = false;
    mutable Span m_span;
};

#endif // USAGELIMITSTATE_H
