// What a period's use means against its limit: the projection rule on a
// table of histories, the days that set the pace, and where periods reset.
#include "PeriodCalendar.h"
#include "LocalTime.h"
#include "UsageForecast.h"

#include <QtTest>

using TestTime::localTime;
using usage::Forecast;
using usage::Period;
using usage::PeriodCalendar;
using usage::Usage;

// Lets a test table hold a Period: addColumn and QFETCH pass values through QMetaType, which must
// know the enum. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(usage::Period)

namespace {

// 64 bits wide on purpose: 2048 * MB is 2147483648, one more than a 32-bit int holds. It also
// gives products such as 0 * MB the quint64 type that their columns demand.
const quint64 MB = 1048576;

// A history of equal complete days. days(11, 0) is eleven days without use, which is not the same
// as an empty vector, a period with no complete day behind it.
QVector<quint64> days(int count, quint64 each)
{
    return QVector<quint64>(count, each);
}

} // namespace

// Each slot with a _data twin runs once per row of the table that twin fills.
class TestUsageForecast : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any _data function, which matters because the tables call localTime() while they
    // are filled and need the time zone set by then.
    void initTestCase()
    {
        // Central European time, with its daylight-saving switches.
        TestTime::useCentralEuropeanTime();
    }

    // A month from 1 December to 1 January with a limit of 1 GB (2 GB for the
    // burst), each history a row: the days before today, today's use, now.
    void projectionTable_data()
    {
        // Each row must stream its values in the order of these columns and with exactly their
        // types, hence the casts such as qint64(0) and quint64(0) in the rows.
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("periodStart");
        QTest::addColumn<qint64>("periodEnd");
        // Oldest day first, today not included; projectionTable() relies on this order when it
        // drops days from the front.
        QTest::addColumn<QVector<quint64>>("dayTotals");
        QTest::addColumn<quint64>("today");
        // In the unit of the use: bytes in most rows, seconds in the connection time row.
        QTest::addColumn<quint64>("limit");
        // Expected: the pace per day, the use by the reset (0: none), when it
        // runs out (0: not before the reset), the days left and the allowance.
        QTest::addColumn<double>("pace");
        QTest::addColumn<quint64>("projected");
        QTest::addColumn<qint64>("runsOut");
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<quint64>("allowance");

        // 31 days without a daylight-saving switch, so every day in these rows is 86400 seconds
        // long. At noon of the 12th 19.5 days remain for the projection, but daysLeft is 20
        // because today counts as a whole day.
        const qint64 december = localTime(2024, 12, 1);
        const qint64 january = localTime(2025, 1, 1);
        // 11 days of 10 MB, 5 MB by noon of the 12th: 10 MB a day for the 19.5 days left.
        QTest::newRow("steady use") << localTime(2024, 12, 12, 12) << december << january << days(11, 10 * MB) << 5 * MB
                                    << 1024 * MB << double(10 * MB) << quint64(310 * MB) << qint64(0) << 20
                                    << quint64((1024 - 115) * MB / 20);
        // 900 MB on the 1st, then 10 MB a day: the burst sets no pace.
        QTest::newRow("a burst on day 1") << localTime(2024, 12, 12, 12) << december << january
                                          << (QVector<quint64>{900 * MB} + days(10, 10 * MB)) << 5 * MB << 2048 * MB
                                          << double(10 * MB) << quint64(1200 * MB) << qint64(0) << 20
                                          << quint64((2048 - 1005) * MB / 20);
        // Without a pace nothing is projected and nothing runs out, yet there is an allowance: the
        // whole limit spread over 20 days.
        QTest::newRow("an empty period") << localTime(2024, 12, 12, 12) << december << january << days(11, 0)
                                         << quint64(0) << 1024 * MB << 0.0 << quint64(0) << qint64(0) << 20
                                         << quint64(1024 * MB / 20);
        // The last four weeks set the pace: 30 MB a day, a quarter of a day left.
        QTest::newRow("the last day of the period")
            << localTime(2024, 12, 31, 18) << december << january << days(30, 30 * MB) << 20 * MB << 1024 * MB
            << double(30 * MB) << quint64(927 * MB + MB / 2) << qint64(0) << 1 << quint64(104 * MB);
        // Six hours in: 50 MB count as the use of one day, not of a quarter.
        QTest::newRow("a period that started today")
            << localTime(2024, 12, 1, 6) << december << january << QVector<quint64>() << 50 * MB << 1024 * MB
            << double(50 * MB) << quint64(1587 * MB + MB / 2) << qint64(localTime(2024, 12, 1, 6) + 1683072) << 31
            << quint64(974 * MB / 31);
        // 11 * 60 + 30 = 690 MB are used, so 334 MB remain. At 60 MB a day they last 334 / 60
        // days, or 480960 seconds, well inside the 19.5 days left.
        QTest::newRow("runs out before the reset")
            << localTime(2024, 12, 12, 12) << december << january << days(11, 60 * MB) << 30 * MB << 1024 * MB
            << double(60 * MB) << quint64(1860 * MB) << qint64(localTime(2024, 12, 12, 12) + 334 * 86400 / 60) << 20
            << quint64(334 * MB / 20);
        // 1100 MB are used against 1024 MB. The projection still goes on, 1100 + 19.5 * 100 = 3050
        // MB, but no time of running out is given, since the limit already lies behind.
        QTest::newRow("over the limit") << localTime(2024, 12, 12, 12) << december << january << days(11, 100 * MB)
                                        << 0 * MB << 1024 * MB << double(100 * MB) << quint64(3050 * MB) << qint64(0)
                                        << 20 << quint64(0);
        // Counted from a start date: no reset, so no use by then and no allowance.
        QTest::newRow("since a start date") << localTime(2024, 12, 12, 12) << december << qint64(usage::NoEnd)
                                            << days(11, 10 * MB) << 5 * MB << 1024 * MB << double(10 * MB)
                                            << quint64(0) << qint64(localTime(2024, 12, 12, 12) + 909 * 8640) << 0
                                            << quint64(0);
        // Two hours a day of a 40-hour limit, in seconds: the 17 hours left last 8.5 days.
        QTest::newRow("connection time") << localTime(2024, 12, 12, 12) << december << january << days(11, 7200)
                                         << quint64(3600) << quint64(40 * 3600) << 7200.0 << quint64(23 * 3600 + 7200 * 39 / 2)
                                         << qint64(localTime(2024, 12, 12, 12) + 17 * 86400 / 2) << 20 << quint64((40 * 3600 - 23 * 3600) / 20);
    }

    void projectionTable()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, periodStart);
        QFETCH(qint64, periodEnd);
        QFETCH(QVector<quint64>, dayTotals);
        QFETCH(quint64, today);
        QFETCH(quint64, limit);
        QFETCH(double, pace);
        QFETCH(quint64, projected);
        QFETCH(qint64, runsOut);
        QFETCH(int, daysLeft);
        QFETCH(quint64, allowance);

        Usage usage;
        usage.now = now;
        usage.periodStart = periodStart;
        usage.periodEnd = periodEnd;
        usage.limit = limit;
        usage.used = today;
        // The use counts every day of the period, including days too old to set the pace, so it
        // must be summed before the history is trimmed.
        for (quint64 day : dayTotals) {
            usage.used += day;
            usage.dayTotals.push_back(day);
        }
        // At most the last four weeks set the pace.
        const int paceDays = int(usage::paceDays(periodStart, now).size());
        // A failed QCOMPARE leaves the function, so the erase below is reached only with a count
        // that fits the history.
        QCOMPARE(paceDays, qMin(int(dayTotals.size()), usage::PaceDays));
        // Drops the oldest days and keeps the newest paceDays. On the last day of the period 30
        // days become 28, while the use stays at 30 * 30 + 20 = 920 MB.
        usage.dayTotals.erase(usage.dayTotals.begin(), usage.dayTotals.end() - paceDays);

        const Forecast forecast = usage::forecast(usage);
        QCOMPARE(double(forecast.pacePerDay), pace);
        // An expected 0 stands for no projection, and the value itself is then not compared.
        QCOMPARE(forecast.projects, projected > 0);
        if (forecast.projects)
            QCOMPARE(forecast.projected, projected);
        QCOMPARE(forecast.runsOut, runsOut != 0);
        // One second of tolerance, as the moment comes from dividing what remains by the pace and
        // may be rounded.
        if (forecast.runsOut)
            QVERIFY2(qAbs(forecast.runsOutTime - runsOut) <= 1, qPrintable(QString::number(forecast.runsOutTime)));
        QCOMPARE(forecast.daysLeft, daysLeft);
        QCOMPARE(forecast.hasAllowance, allowance > 0);
        // Compared even when there is no allowance, so the field must then be 0.
        QCOMPARE(forecast.dailyAllowance, allowance);
        QCOMPARE(forecast.reached, usage.used >= limit);
        // The values are unsigned, so each difference is taken only where it cannot wrap. At most
        // one of remaining and over is non-zero; with the use exactly at the limit both are 0.
        QCOMPARE(forecast.remaining, usage.used < limit ? limit - usage.used : 0);
        QCOMPARE(forecast.over, usage.used > limit ? usage.used - limit : 0);
        QCOMPARE(forecast.resets, periodEnd != usage::NoEnd);
    }

    // The limit itself already counts as reached, so a limit of 0 is reached before anything is
    // used.
    void limitIsReachedAtItsValue_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("reached");
        QTest::newRow("below") << 99.99 << 100.0 << false;
        QTest::newRow("at") << 100.0 << 100.0 << true;
        QTest::newRow("over") << 100.01 << 100.0 << true;
        QTest::newRow("a limit of 0, nothing used") << 0.0 << 0.0 << true;
    }

    void limitIsReachedAtItsValue()
    {
        QFETCH(double, used);
        QFETCH(double, limit);
        QFETCH(bool, reached);
        QCOMPARE(usage::limitReached(used, limit), reached);
    }

    void paceDaysAreTheCompleteDaysBeforeToday_data()
    {
        QTest::addColumn<qint64>("periodStart");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("from a midnight") << localTime(2024, 12, 1) << localTime(2024, 12, 4, 9) << localTime(2024, 12, 1) << 3;
        // The 1st is only covered from 15:48, so the count starts with the 2nd: the 2nd and the
        // 3rd make two days.
        QTest::newRow("from the middle of a day, which is not complete")
            << localTime(2024, 12, 1, 15, 48) << localTime(2024, 12, 4, 9) << localTime(2024, 12, 2) << 2;
        QTest::newRow("started today") << localTime(2024, 12, 4) << localTime(2024, 12, 4, 9) << qint64(0) << 0;
        // 27 October has 25 hours, so the two days span 49 hours; counting in steps of 86400
        // seconds would miss a midnight.
        QTest::newRow("across the autumn switch")
            << localTime(2024, 10, 26) << localTime(2024, 10, 28, 9) << localTime(2024, 10, 26) << 2;
        // 28 days back from 4 December is 6 November; the months before are left out.
        QTest::newRow("a long period: the last four weeks")
            << localTime(2024, 1, 1) << localTime(2024, 12, 4, 9) << localTime(2024, 11, 6) << 28;
    }

    void paceDaysAreTheCompleteDaysBeforeToday()
    {
        QFETCH(qint64, periodStart);
        QFETCH(qint64, now);
        QFETCH(qint64, first);
        QFETCH(int, count);
        const std::vector<std::int64_t> starts = usage::paceDays(periodStart, now);
        QCOMPARE(int(starts.size()), count);
        // With no complete day the list is empty, and front() and back() must not be called on it.
        // The last entry has to be yesterday, as today is still running.
        if (count > 0) {
            QCOMPARE(qint64(starts.front()), first);
            QCOMPARE(qint64(starts.back()), qint64(PeriodCalendar::addDays(now, -1)));
        }
    }

    // The week day 3 is Wednesday, while the month day counts from 0, so 14 means the 15th. The
    // end is the start of the next period, not the last second of this one.
    void periodsResetAtTheNextStart_data()
    {
        QTest::addColumn<int>("startWeekDay");
        QTest::addColumn<int>("startMonthDay");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<usage::Period>("period");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::newRow("day") << 0 << 0 << localTime(2024, 12, 31, 23, 59) << Period::Day << localTime(2024, 12, 31)
                             << localTime(2025, 1, 1);
        // Adding 86400 seconds to the start would give 01:00 on 1 April instead of midnight.
        QTest::newRow("day of the spring switch, 23 hours")
            << 0 << 0 << localTime(2024, 3, 31, 12) << Period::Day << localTime(2024, 3, 31) << localTime(2024, 4, 1);
        QTest::newRow("week from Wednesday, across the new year")
            << 3 << 0 << localTime(2025, 1, 2, 8) << Period::Week << localTime(2025, 1, 1) << localTime(2025, 1, 8);
        QTest::newRow("month from the 1st") << 0 << 0 << localTime(2024, 12, 12) << Period::Month
                                            << localTime(2024, 12, 1) << localTime(2025, 1, 1);
        // The 15th has not come yet on 10 January, so the period began in the month before, here
        // also in the year before.
        QTest::newRow("billing day 15, before it") << 0 << 14 << localTime(2024, 1, 10) << Period::Month
                                                   << localTime(2023, 12, 15) << localTime(2024, 1, 15);
        // From 28 February to 28 March are 29 days in 2024, as the leap day falls inside the
        // period.
        QTest::newRow("billing day 28, February of a leap year")
            << 0 << 27 << localTime(2024, 2, 29) << Period::Month << localTime(2024, 2, 28) << localTime(2024, 3, 28);
        QTest::newRow("year") << 0 << 0 << localTime(2024, 6, 1) << Period::Year << localTime(2024, 1, 1)
                              << localTime(2025, 1, 1);
    }

    void periodsResetAtTheNextStart()
    {
        QFETCH(int, startWeekDay);
        QFETCH(int, startMonthDay);
        QFETCH(qint64, now);
        QFETCH(usage::Period, period);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        PeriodCalendar calendar;
        calendar.setStarts(startWeekDay, startMonthDay);
        QCOMPARE(qint64(calendar.periodStart(period, now)), start);
        QCOMPARE(qint64(calendar.periodEnd(period, now)), end);
    }
};

// Runs on a QCoreApplication, without a display, since nothing here uses a widget.
QTEST_GUILESS_MAIN(TestUsageForecast)
#include "tst_usageforecast.moc"
