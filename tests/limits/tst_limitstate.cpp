// The usage-limit state: what the stored settings switch on, the limits and
// the start date they give, the history window, when the warnings are armed
// again; and in the running view: the unit label for the settings page, new
// settings, and the events after which a warning shows again.
#include "CommonUtils.h"
#include "control/HostCoreControl.h"
#include "LcProgressBar.h"
#include "NetInfoClock.h"
#include "NetInfoSettingUIPlugin.h"
#include "SettingPageTestAccess.h"
#include "UsageLimitState.h"
#include "ViewFixture.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QSignalSpy>

using namespace ViewFixture;

// A list of switches lets one QCOMPARE check them together, and on a mismatch Qt Test names the
// index that differs. What a position means depends on the test: switchesFromTheStore compares six
// values, the re-arming test the five of flagsOf, so a new row has to follow the order of its own
// test.
typedef QList<bool> Flags;
// QTest::addColumn and QFETCH pass a value through Qt's meta-type system, which has to know the
// type. The macro must stand outside any namespace and before the first column that uses it.
Q_DECLARE_METATYPE(ViewFixture::Settings)

namespace {

// Recurring, with neither the daily nor the weekly radio button set, which the state reads as a
// monthly period. Both limits are off, so re-arming is tested without a limit being on. The two
// ShowTime keys differ, so a result shows which key fed which time flag.
Settings monthly(bool warnBefore, bool warnAfter)
{
    return {{"chkRecurrence", "true"},         {"radioDaily", "false"},
            {"radioWeekly", "false"},          {"chkVolume", "false"},
            {"chkTimeVolume", "false"},        {"chkWarnbefore", warnBefore ? "true" : "false"},
            {"chkWarnAfter", warnAfter ? "true" : "false"}, {"ShowTimeWarnBefor", "true"},
            {"ShowTimeWarnAfter", "false"}};
}

// Works on its own copy, so the caller's settings stay as they were. The rows rely on a key that
// is already there being replaced: "radioWeekly" goes from "false" to "true" and turns the monthly
// set into a weekly one.
Settings with(Settings settings, const QString& key, const QString& value)
{
    settings.insert(key, value);
    return settings;
}

UsageLimitState::SettingLookup lookup(const Settings& settings)
{
    // The settings are captured by value, so the function stays usable after the caller's set is
    // gone, as with the temporaries the data rows build. A key that is not in the set gives an
    // empty default value, which is how a missing key looks to the state.
    return [settings](const QString& key) { return settings.value(key); };
}

const QDateTime Now(QDate(2024, 6, 15), QTime(10, 30));

// A state that offers both limits, loaded from `settings`.
UsageLimitState loaded(const Settings& settings)
{
    UsageLimitState state;
    // Has to come before load(): a limit that is not offered at that moment is not taken from the
    // store, as limitNotOfferedKeepsItsValue shows.
    state.setOffered(true, true);
    state.setUnitBytes(1024);
    state.load(lookup(settings));
    return state;
}

// Data before, data after, time before, time after armed, data before shown.
Flags flagsOf(const UsageLimitState::Arming& arming)
{
    return {arming.dataBefore, arming.dataAfter, arming.timeBefore, arming.timeAfter, arming.dataBeforeShown};
}

// The inverse of flagsOf, so both must keep the same order. The list needs all five entries,
// because at() does not accept an index past the end.
UsageLimitState::Arming armingOf(const Flags& flags)
{
    UsageLimitState::Arming arming;
    arming.dataBefore = flags.at(0);
    arming.dataAfter = flags.at(1);
    arming.timeBefore = flags.at(2);
    arming.timeAfter = flags.at(3);
    arming.dataBeforeShown = flags.at(4);
    return arming;
}

// The state once the warnings have been used up: nothing armed, and the warning before the data
// limit marked as shown. Because that last flag starts true, a row can tell an event that clears
// it from one that leaves it alone.
const Flags Disarmed = {false, false, false, false, true};

// Records whose every period has counted `seconds`.
StoredStatistics timed(qint64 seconds)
{
    StoredStatistics records;
    // The periods start with equal times, so a test can lower a single one and know that any
    // effect comes from that period.
    for (NetInfoData* record : {&records.daily, &records.weekly, &records.monthly, &records.yearly,
                                &records.sinceStart})
        record->llTime = quint64(seconds);
    return records;
}

} // namespace

// Each function with a _data partner runs once per row, with init() and cleanup() around every
// run. The first half drives a bare UsageLimitState through loaded(). The second half drives a
// whole view: VornControl holds the figures the device would report, View::fire() makes the view
// read them, and the test then looks at the bar, takeWarning() or the recorded calls.
class TestLimitState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> m_view;

    // Leaves the view ready for View::fire(). The default function list has the limit functions
    // added to the view's own; without them a test would have no limits to watch.
    void build(const Settings& settings, const QStringList& functions = viewFunctions() + limitFunctions())
    {
        QVERIFY(m_view->build(functions, settings));
    }

    // The settings page in a widget of the host's, as the host's dialog shows it.
    CNetInfoUIService* showSettingsPage(QWidget* host)
    {
        QRect rect(0, 0, 480, 400);
        CNetInfoUIService* service = m_view->service();
        // The page's fields become children of the host widget, so a test can look them up with
        // host.findChild() only after this call. The returned service is the one whose
        // OnClickSettingOkButton() stands for the OK button.
        service->ShowSettingDialog(host, rect);
        return service;
    }

private slots:
    // reset() takes the new view before it deletes the old one. It is cleanup() emptying the
    // pointer after each run that keeps two views from existing side by side.
    void init() { m_view.reset(new View); }
    void cleanup() { m_view.reset(); }

    // --- the state on its own

    void switchesFromTheStore_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("period");
        // data limit on, time limit on, warn before, warn after, time before
        // armed, time after armed
        QTest::addColumn<Flags>("expected");

        // With the keys missing, the two kinds of switch fall on opposite sides: the limits and
        // the armed time warnings count as on, the two warn switches as off, and the period as
        // daily.
        QTest::newRow("no check-box or radio keys")
            << Settings{{"SizeVolume", "5"}} << int(UsageLimitState::Daily)
            << Flags{true, true, false, false, true, true};
        QTest::newRow("shipped template")
            << Settings{{"chkRecurrence", "true"}, {"radioDaily", "false"}, {"radioWeekly", "false"},
                        {"radioMonthly", "true"}, {"chkVolume", "true"}, {"chkTimeVolume", "false"},
                        {"chkWarnbefore", "true"}, {"chkWarnAfter", "true"}, {"ShowTimeWarnBefor", "true"},
                        {"ShowTimeWarnAfter", "true"}}
            << int(UsageLimitState::Monthly) << Flags{true, false, true, true, true, true};
        // "radioDaily" has to be "false" in so many letters here, because a missing key would
        // already mean daily.
        QTest::newRow("weekly") << Settings{{"radioDaily", "false"}, {"radioWeekly", "true"}}
                                << int(UsageLimitState::Weekly) << Flags{true, true, false, false, true, true};
        // "chkRecurrence" set to "false" outranks the radio buttons. With these same radio values
        // and recurrence on, the period would be monthly, as in the shipped template.
        QTest::newRow("everything false")
            << Settings{{"chkRecurrence", "false"}, {"radioDaily", "false"}, {"radioWeekly", "false"},
                        {"chkVolume", "false"}, {"chkTimeVolume", "false"}, {"chkWarnbefore", "false"},
                        {"chkWarnAfter", "false"}, {"ShowTimeWarnBefor", "false"}, {"ShowTimeWarnAfter", "false"}}
            << int(UsageLimitState::SinceStartDate) << Flags{false, false, false, false, false, false};
        // Two rules show here. The limits, the recurrence, the daily radio button and the ShowTime
        // flags are on unless the text is exactly "false", so "no", "0", "FALSE" and the empty
        // string leave them on. The warn switches are on only for exactly "true", so "TRUE" and
        // "true " with its trailing blank leave them off.
        QTest::newRow("comparisons are exact")
            << Settings{{"chkRecurrence", "FALSE"}, {"radioDaily", "False"}, {"radioWeekly", "false"},
                        {"chkVolume", "no"}, {"chkTimeVolume", "0"}, {"chkWarnbefore", "TRUE"},
                        {"chkWarnAfter", "true "}, {"ShowTimeWarnBefor", "False"}, {"ShowTimeWarnAfter", ""}}
            << int(UsageLimitState::Daily) << Flags{true, true, false, false, true, true};
    }

    void switchesFromTheStore()
    {
        QFETCH(Settings, settings);
        QFETCH(int, period);
        QFETCH(Flags, expected);

        const UsageLimitState state = loaded(settings);
        QCOMPARE(int(state.period()), period);
        QCOMPARE(state.isRecurring(), period != UsageLimitState::SinceStartDate);
        // The order must match the comment on the "expected" column, since only the position says
        // which switch is meant.
        const Flags actual = {state.isDataLimitOn(), state.isTimeLimitOn(), state.warnsBefore(),
                              state.warnsAfter(),    state.arming().timeBefore, state.arming().timeAfter};
        QCOMPARE(actual, expected);
        // The data warnings start armed whatever the store says.
        QVERIFY(state.arming().dataBefore);
        QVERIFY(state.arming().dataAfter);
        QVERIFY(!state.arming().dataBeforeShown);
    }

    void limitsFromTheStore_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<quint64>("dataLimit");
        QTest::addColumn<quint32>("warnPercent");
        QTest::addColumn<quint64>("timeLimit");

        QTest::newRow("numbers") << "500" << "80" << "12" << quint64(500) << 80u << quint64(12);
        QTest::newRow("empty") << "" << "" << "" << quint64(0) << 0u << quint64(0);
        // Text that is not a whole number counts as nothing. The leading digits are not used:
        // "12MB" gives 0, not 12, and "1.5" gives 0, not 1.
        QTest::newRow("no numbers") << "12MB" << "x" << "1.5" << quint64(0) << 0u << quint64(0);
        // The percentage may use the full unsigned range up to 4294967295, while the volume and
        // the hours stop at the signed maximum of 2147483647.
        QTest::newRow("largest signed 32-bit") << "2147483647" << "4294967295" << "2147483647"
                                               << quint64(2147483647) << 4294967295u << quint64(2147483647);
        // One more than the largest value, for the volume and for the percentage, gives 0. The
        // value is neither wrapped round nor cut to the maximum.
        QTest::newRow("beyond 32 bits") << "2147483648" << "4294967296" << "99999999999" << quint64(0) << 0u
                                        << quint64(0);
        // -2147483648 still fits a signed 32-bit number, so here it is the sign and not the
        // parsing that turns the limit into 0. Converted straight to an unsigned type it would
        // become a huge limit.
        QTest::newRow("negative") << "-1" << "-5" << "-2147483648" << quint64(0) << 0u << quint64(0);
    }

    void limitsFromTheStore()
    {
        QFETCH(QString, volume);
        QFETCH(QString, percent);
        QFETCH(QString, hours);
        QFETCH(quint64, dataLimit);
        QFETCH(quint32, warnPercent);
        QFETCH(quint64, timeLimit);

        const UsageLimitState state =
            loaded({{"SizeVolume", volume}, {"WarnBeforPercentage", percent}, {"SizeTimeVolume", hours}});
        QCOMPARE(state.dataLimit(), dataLimit);
        QCOMPARE(state.warnBeforePercent(), warnPercent);
        QCOMPARE(state.timeLimit(), timeLimit);
    }

    void limitNotOfferedKeepsItsValue()
    {
        // Only the time limit is offered; the data limit comes from the
        // page's signal alone.
        UsageLimitState state;
        state.setOffered(false, true);
        // The stored volume of 500 must not reach the state, while the time limit of 10 that comes
        // with these settings must.
        const Settings settings = dailyDataLimit(500, 80);
        state.load(lookup(settings));
        QCOMPARE(state.dataLimit(), quint64(0));
        QCOMPARE(state.timeLimit(), quint64(10));

        // The 300 is passed in as the page's signal would bring it, and it wins over the 500 in
        // the store. The stored 80 percent is still not taken over, because it belongs to the data
        // limit that is not offered.
        state.applyNewSettings(300, lookup(settings));
        QCOMPARE(state.dataLimit(), quint64(300));
        QCOMPARE(state.warnBeforePercent(), 0u);
        // A negative volume is no limit, not a huge one.
        state.applyNewSettings(-1, lookup(settings));
        QCOMPARE(state.dataLimit(), quint64(0));
    }

    void startDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<bool>("logged");

        QTest::newRow("none") << "" << QDateTime() << false;
        // Midnight here is local time, the default of QDateTime, so the result does not depend on
        // the zone the test runs in.
        QTest::newRow("a date: its midnight") << "2024-06-08" << QDateTime(QDate(2024, 6, 8), QTime(0, 0)) << false;
        QTest::newRow("not ISO 8601") << "08.06.2024" << QDateTime() << true;
        // The form is right but the day does not exist, and the outcome is the same as for
        // unreadable text: no start date and a logged warning.
        QTest::newRow("no such day") << "2024-02-30" << QDateTime() << true;
    }

    void startDate()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        QFETCH(bool, logged);

        // Must be registered before the state is loaded, since the warning is written while
        // loading. Qt Test also fails a run in which an announced message does not arrive, so this
        // line checks that the bad date is logged.
        if (logged)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QDate Invalid$")));
        const UsageLimitState state = loaded({{"startdate", stored}});
        QCOMPARE(state.limitStart(), expected);
        QCOMPARE(state.limitStart().isValid(), expected.isValid());
    }

    void historyWindow_data()
    {
        QTest::addColumn<QString>("stored"); // the start date
        QTest::addColumn<QDateTime>("lastReset");
        QTest::addColumn<QDateTime>("expected");

        const QTime midnight(0, 0);
        const QDateTime reset(QDate(2024, 2, 1), QTime(8, 15));
        // An invalid QDateTime stands for a device that reports no last reset. The window then
        // opens at second 0, which takes in everything.
        const QDateTime unknown;
        QTest::newRow("no start date: since the last reset") << "" << reset << reset;
        QTest::newRow("no start date, no reset known: the whole history")
            << "" << unknown << QDateTime::fromSecsSinceEpoch(0);
        QTest::newRow("unreadable start: since the last reset") << "2024-13-01" << reset << reset;
        QTest::newRow("start a week ago") << "2024-06-08" << reset << QDateTime(QDate(2024, 6, 8), midnight);
        // No cut after three months: the whole use since the start counts.
        QTest::newRow("start long ago") << "2023-01-01" << reset << QDateTime(QDate(2023, 1, 1), midnight);
        // A start date wins even when the counter was reset after it: the window opens on 15
        // January, not at the reset of 1 February.
        QTest::newRow("start before the last reset") << "2024-01-15" << reset << QDateTime(QDate(2024, 1, 15), midnight);
        // The start is an unsigned number of seconds, and a date before 1970 has a negative count.
        // It is held at 0, because a negative value turned unsigned would lie far in the future.
        QTest::newRow("start before 1970") << "1969-12-31" << reset << QDateTime::fromSecsSinceEpoch(0);
    }

    void historyWindow()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, lastReset);
        QFETCH(QDateTime, expected);

        // The warning is due only when there is text and it does not parse. An empty start date is
        // an ordinary case and logs nothing.
        if (!stored.isEmpty() && !QDate::fromString(stored, Qt::ISODate).isValid())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QDate Invalid$")));
        const UsageLimitState state = loaded({{"startdate", stored}});
        QCOMPARE(state.historyStart(lastReset), quint64(expected.toSecsSinceEpoch()));
    }

    void rearming_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("droppingPeriod"); // whose time falls from 5000 to 10
        QTest::addColumn<bool>("wlan");
        QTest::addColumn<QString>("event");
        // data before armed, data after armed, time before armed, time after
        // armed, data before shown; all start as Disarmed
        QTest::addColumn<Flags>("expected");

        // Only the "before" pair is armed again, and the mark that the data warning was shown is
        // cleared with it. The "after" flags stay as they were because their switch is off.
        QTest::newRow("new month, warn-before switches") << monthly(true, false) << "monthly" << false << "update"
                                                         << Flags{true, false, true, false, false};
        // The "shown" mark belongs to the warning before the limit, so with that switch off it
        // stays true even though a new month has begun.
        QTest::newRow("new month, warn-after switches") << monthly(false, true) << "monthly" << false << "update"
                                                        << Flags{false, true, false, true, true};
        QTest::newRow("new month, both") << monthly(true, true) << "monthly" << false << "update"
                                         << Flags{true, true, true, true, false};
        QTest::newRow("new week, warn-after switches")
            << with(monthly(false, true), "radioWeekly", "true") << "weekly" << false << "update"
            << Flags{false, true, false, true, true};
        QTest::newRow("new day") << with(monthly(true, true), "radioDaily", "true") << "daily" << false << "update"
                                 << Flags{true, true, true, true, false};
        // Only the period the limit counts by is looked at. A day that starts over says nothing
        // about a monthly limit.
        QTest::newRow("monthly period, the day begins anew")
            << monthly(true, true) << "daily" << false << "update" << Disarmed;
        QTest::newRow("same values") << monthly(true, true) << "" << false << "update" << Disarmed;
        // Without recurrence there is no next period, so a fall in the counted time changes
        // nothing.
        QTest::newRow("no recurrence") << with(monthly(true, true), "chkRecurrence", "false") << "monthly" << false
                                       << "update" << Disarmed;
        // The month's time falls just as in the "both" row, but on WLAN the fall is not taken for
        // a new period.
        QTest::newRow("WLAN connection") << monthly(true, true) << "monthly" << true << "update" << Disarmed;
        // The time flags come from "ShowTimeWarnBefor" and "ShowTimeWarnAfter".
        QTest::newRow("new settings") << monthly(true, true) << "" << false << "settings"
                                      << Flags{true, true, true, false, false};
        // Both data flags are armed although both warn switches are off, and the time flags are
        // not touched. Whether a warning is wanted is decided later, when it is asked for.
        QTest::newRow("re-armed data warnings") << monthly(false, false) << "" << false << "rearm"
                                                << Flags{true, true, false, false, false};
    }

    void rearming()
    {
        QFETCH(Settings, settings);
        QFETCH(QString, droppingPeriod);
        QFETCH(bool, wlan);
        QFETCH(QString, event);
        QFETCH(Flags, expected);

        UsageLimitState state = loaded(settings);
        // Comes after loaded(), because loading sets the flags from the store and would overwrite
        // the starting point.
        state.setArming(armingOf(Disarmed));
        const StoredStatistics previous = timed(5000);
        // Starts as a copy, so a row without a dropping period hands over equal figures. With
        // "monthly" the time goes from 5000 to 10 in that one record, and time running backwards
        // is how a new period is recognised.
        StoredStatistics current = previous;
        if (droppingPeriod == QLatin1String("daily"))
            current.daily.llTime = 10;
        else if (droppingPeriod == QLatin1String("weekly"))
            current.weekly.llTime = 10;
        else if (droppingPeriod == QLatin1String("monthly"))
            current.monthly.llTime = 10;

        if (event == QLatin1String("update"))
            state.checkNewPeriod(current, previous, wlan);
        else if (event == QLatin1String("settings"))
            state.applyNewSettings(0, lookup(settings));
        else
            state.rearmDataWarnings();
        QCOMPARE(flagsOf(state.arming()), expected);
    }

    // --- in the running view

    void unitLabelGoesToThePage_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("sent");

        // The label is sent once, not once for each unit. The comparison is of whole lists, so a
        // repeated signal fails the test as well.
        QTest::newRow("second flux unit") << int(AllUnits) << QStringList{"IDS_UNIT_KB"};
        QTest::newRow("no flux units") << int(SpeedUnits) << QStringList();
    }

    void unitLabelGoesToThePage()
    {
        QFETCH(int, units);
        QFETCH(QStringList, sent);

        // The signal goes out during Init, so it is watched from the start.
        CNetInfoUIService* service = m_view->create(configuration(viewFunctions(), units), {});
        QVERIFY(service);
        QSignalSpy spy(service, &CNetInfoUIService::getXMLUnit);
        service->Init();
        QStringList actual;
        for (const QList<QVariant>& call : spy)
            actual << call.at(0).toString();
        QCOMPARE(actual, sent);
    }

    void languageChangeSendsTheUnitBeforeThePageIsRebuilt()
    {
        build(dailyDataLimit(100, 80));
        m_view->switchLanguage();

        // Looked up after the language change, because the page is rebuilt by it. The "fr:" prefix
        // shows that the rebuilt page received the label in the new language and not the one sent
        // at the start.
        QLabel* unit = SettingPageTestAccess(NetInfoSettingUIPlugin::GetInstance()).dataUnit();
        QVERIFY(unit);
        QCOMPARE(unit->text(), QStringLiteral("fr:IDS_UNIT_KB"));
    }

    void extraThresholds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("thresholds");
        QTest::addColumn<bool>("valid");
        QTest::newRow("two") << "50,90" << QList<int>{50, 90} << true;
        // The result is sorted, trimmed and free of duplicates: 90, 50 and 50 come back as 50 and
        // 90.
        QTest::newRow("in any order, blanks, twice") << " 90 , 50,50 " << QList<int>{50, 90} << true;
        QTest::newRow("none") << "" << QList<int>() << true;
        // 0 and 100 are both outside the range, so the usable values run from 1 to 99. One bad
        // entry makes the text invalid but does not cost the good ones: 75 is kept while ok turns
        // false.
        QTest::newRow("out of range or no number, left out") << "0,100,abc,75,-5" << QList<int>{75} << false;
    }

    void extraThresholds()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, thresholds);
        QFETCH(bool, valid);
        // Starts as the opposite of what is expected, so the test passes only if parseThresholds()
        // really writes the flag.
        bool ok = !valid;
        QList<int> parsed;
        for (quint32 percent : UsageLimitState::parseThresholds(text, &ok))
            parsed << int(percent);
        QCOMPARE(parsed, thresholds);
        QCOMPARE(ok, valid);
        // The view reads them from the optional key.
        Settings settings = dailyDataLimit(100, 80);
        settings.insert("ExtraWarnPercentages", text);
        const UsageLimitState state = loaded(settings);
        QCOMPARE(state.extraThresholds().size(), thresholds.size());
    }

    // The host measures its window and report by what the view tells it.
    void viewTellsTheHostTheLimitItCountsBy_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QStringList>("told"); // period, since, data limit, time limit
        Settings month = dailyDataLimit(100, 80);
        month.insert("radioDaily", "false");
        month.insert("radioMonthly", "true");
        // The data limit is told in bytes: 100 units of 1024 make 102400. A recurring period has
        // no start to tell, and a limit that is off is told as an empty text, not as 0.
        QTest::newRow("a month, its data limit") << month << QStringList{"month", "", "102400", ""};
        Settings both = dailyDataLimit(100, 80);
        both.insert("chkTimeVolume", "true");
        both.insert("SizeTimeVolume", "2");
        // The time limit is told in seconds: 2 hours make 7200.
        QTest::newRow("a day, both limits") << both << QStringList{"day", "", "102400", "7200"};
        Settings since = dailyDataLimit(100, 80);
        since.insert("chkRecurrence", "false");
        since.insert("chkVolume", "false");
        // Worked out from local midnight of the start date that dailyDataLimit() brings along, so
        // the expected number follows the time zone of the machine.
        const QString june = QString::number(QDateTime(QDate(2024, 6, 1), QTime(0, 0)).toSecsSinceEpoch());
        QTest::newRow("since a start date, no limit on") << since << QStringList{"since", june, "", ""};
    }

    void viewTellsTheHostTheLimitItCountsBy()
    {
        QFETCH(Settings, settings);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        // Set before the view is built, so that whatever the view tells the host lands in the
        // temporary file.
        HostCoreControl::setSettingsFile(dir.filePath(QStringLiteral("host.ini")));
        build(settings);
        View::fire();
        QStringList values;
        for (const char* key : {"countedperiod", "countedsince", "datalimit", "timelimit"})
            values << HostCoreControl::settingsValue(QStringLiteral("uselimit"), QLatin1String(key));
        // Comes before the comparison, because a failing QCOMPARE leaves the function at once. The
        // host would then still point to a file in a directory that is removed with dir.
        HostCoreControl::setSettingsFile(QString());
        QCOMPARE(values, told);
    }

    // The days that set the pace are asked of the device once a day, and a
    // monthly period's use comes with the month's report: every further event
    // asks nothing of the history.
    void paceDaysAreReadOncePerDay()
    {
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 12, 12), QTime(12, 0)));
        Settings settings = dailyDataLimit(100, 80);
        settings.insert("radioDaily", "false");
        settings.insert("radioMonthly", "true");
        build(settings);
        View::fire();
        // The count is taken after the first event, so the test does not depend on how many
        // queries building the view and filling it for the first time need.
        const int afterFirst = VornControl::callCount(VornControl::GetSpecHistory);
        for (int i = 0; i < 5; ++i)
            View::fire();
        QCOMPARE(VornControl::callCount(VornControl::GetSpecHistory), afterFirst);
        // A new day: the days that set the pace are asked once more.
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 12, 13), QTime(0, 5)));
        // Only twelve hours and five minutes lie between the two clock settings, so it is the
        // change of date that counts, not a full day gone by.
        View::fire();
        QCOMPARE(VornControl::callCount(VornControl::GetSpecHistory), afterFirst + 13);
    }

    void savedSettingsApplyAtOnce()
    {
        build(dailyDataLimit(100, 80));
        auto* bar = m_view->find<LcProgressBar>("NetInfoUIPlugin_ProgressDatavolume");
        QVERIFY(bar);
        // 150 KB against a limit of 100 KB: the bar takes the colour for a reached limit and the
        // warning after the limit is due.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 150 * 1024));
        View::fire();
        QCOMPARE(bar->barColor(), reachedWarning());
        QCOMPARE(takeWarning(), QStringLiteral("IDS_BOX_WARNAFTER"));

        // The user raises the limit on the settings page and presses OK.
        QWidget host;
        CNetInfoUIService* service = showSettingsPage(&host);
        auto* field = host.findChild<QLineEdit*>(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
        QVERIFY(field);
        field->setText(QStringLiteral("1000"));
        QCOMPARE(service->OnClickSettingOkButton(), 1);

        // No event is fired after OK. Saving alone has to give the bar its new maximum and judge
        // the figures already known again.
        QCOMPARE(double(bar->barMaximum()), 1000.0 * 1024);
        QCOMPARE(bar->barColor(), noWarning());
        // New settings arm the data warnings again, but 150 KB is now 15 percent of the limit and
        // below the 80 percent threshold, so nothing may show.
        QVERIFY(takeWarning().isEmpty());
    }

    void settingsThatCannotBeWrittenLeaveTheViewAsItWas()
    {
        build(dailyDataLimit(100, 80));
        auto* bar = m_view->find<LcProgressBar>("NetInfoUIPlugin_ProgressDatavolume");
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 50 * 1024));
        View::fire();
        QCOMPARE(double(bar->barMaximum()), 100.0 * 1024);

        // The settings file's directory takes no new file.
        QWidget host;
        CNetInfoUIService* service = showSettingsPage(&host);
        auto* field = host.findChild<QLineEdit*>(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
        QVERIFY(field);
        field->setText(QStringLiteral("1000"));
        const QString temporary = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/tempDataUsageLimit.ini");
        // A directory now sits where the temporary settings file would go, so that file cannot be
        // created. The inner directory keeps it from being empty, and an ordinary removal of the
        // path fails too.
        QVERIFY(QDir().mkpath(temporary + QStringLiteral("/keep")));
        // The answer has to be queued before OK is pressed, since the message box appears during
        // that call.
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});
        QCOMPARE(service->OnClickSettingOkButton(), 0);

        QCOMPARE(HostCoreControl::messages().size(), 1);
        QVERIFY(HostCoreControl::messages().first().text.startsWith(QLatin1String("IDS_SETTINGS_NOT_SAVED\n")));
        // The view and the store stay on the limit in the file; the page keeps
        // what the user typed.
        View::fire();
        // The extra event shows that the typed value does not slip in later either: the bar still
        // ends at 100 KB.
        QCOMPARE(double(bar->barMaximum()), 100.0 * 1024);
        QCOMPARE(NetInfoSettingUIPlugin::GetInstance()->getVolumeLimitSettings("SizeVolume"), QStringLiteral("100"));
        QCOMPARE(field->text(), QStringLiteral("1000"));

        // Once the file can be written, the same OK goes through.
        QVERIFY(QDir(temporary).removeRecursively());
        QCOMPARE(service->OnClickSettingOkButton(), 1);
        QCOMPARE(double(bar->barMaximum()), 1000.0 * 1024);
    }

    void firstOkStoresTheStartDateShown()
    {
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        const QDateTime lastReset(QDate(2024, 2, 1), QTime(8, 15));
        VornControl::Report reset;
        reset.lastResetTime = quint32(lastReset.toSecsSinceEpoch());
        VornControl::setReport(VORN_REPORT_LAST_RESET, 0, reset);
        Settings settings = dailyDataLimit(100, 80);
        settings.insert("chkRecurrence", "false");
        // Replaces the start date dailyDataLimit() brings along, so the state has none and falls
        // back to the last reset.
        settings.insert("startdate", "");
        build(settings);

        // Before any save the use counts since the last reset.
        View::fire();
        QCOMPARE(VornControl::lastHistoryQuery(), quint64(lastReset.toSecsSinceEpoch()));

        // The page shows today; OK stores it, and the use counts from it.
        QWidget host;
        CNetInfoUIService* service = showSettingsPage(&host);
        QCOMPARE(service->OnClickSettingOkButton(), 1);
        QCOMPARE(NetInfoSettingUIPlugin::GetInstance()->getVolumeLimitSettings("startdate"), QStringLiteral("2024-06-15"));
        // OK by itself makes the view ask the history again, this time from midnight of 15 June
        // and not from 10:30, the moment of saving.
        QCOMPARE(VornControl::lastHistoryQuery(), quint64(QDateTime(QDate(2024, 6, 15), QTime(0, 0)).toSecsSinceEpoch()));
    }

    void eventsThatWarnAgain_data()
    {
        QTest::addColumn<bool>("timeLimit"); // else the data-volume limit
        QTest::addColumn<QString>("before"); // a dial-up state reported first
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("warnsAgain");

        QTest::newRow("reset confirmed") << false << "" << "reset" << true;
        QTest::newRow("reset refused") << false << "" << "refused reset" << false;
        QTest::newRow("dial-up comes up") << false << "" << "dial-up 1" << true;
        QTest::newRow("dial-up state 8") << false << "" << "dial-up 8" << true;
        // It is the change of state that arms the warning again: 8 after 1 is a change, while the
        // next row reports 1 twice and stays silent.
        QTest::newRow("8 after 1") << false << "1" << "dial-up 8" << true;
        QTest::newRow("1 again") << false << "1" << "dial-up 1" << false;
        QTest::newRow("dial-up goes down") << false << "" << "dial-up 0" << false;
        QTest::newRow("new settings") << false << "" << "settings" << true;
        QTest::newRow("a new day") << false << "" << "new day" << true;
        // The reset empties the records, which also counts as a new period.
        QTest::newRow("time: reset confirmed") << true << "" << "reset" << true;
        // A new connection arms only the data warnings, so the time warning stays silent here
        // where the data row shows again.
        QTest::newRow("time: dial-up comes up") << true << "" << "dial-up 1" << false;
        QTest::newRow("time: a new day") << true << "" << "new day" << true;
    }

    void eventsThatWarnAgain()
    {
        QFETCH(bool, timeLimit);
        QFETCH(QString, before);
        QFETCH(QString, event);
        QFETCH(bool, warnsAgain);

        Settings settings = dailyDataLimit(100, 80);
        if (timeLimit) {
            settings.insert("chkVolume", "false");
            settings.insert("chkTimeVolume", "true");
            settings.insert("SizeTimeVolume", "1");
        }
        build(settings);
        CNetInfoUIService* service = m_view->service();
        // Reported before the first warning, so that whatever this state arms is used up by the
        // time the event under test comes.
        if (!before.isEmpty())
            service->Notify(529, before.toUInt(), 0);
        // Over the limit: the warning shows once.
        const auto use = [](qint64 seconds) {
            // The volume stays at 120 KB, over the limit of 100, and only the time varies. 5000
            // seconds are over the limit of one hour, and dropping to 10 looks like a new day
            // while the data limit remains exceeded.
            VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 120 * 1024, seconds));
        };
        const QString warning = timeLimit ? QStringLiteral("IDS_BOX_TIMEWARNAFTER") : QStringLiteral("IDS_BOX_WARNAFTER");
        use(5000);
        View::fire();
        QCOMPARE(takeWarning(), warning);
        // The same figures once more must stay silent. Otherwise a warning after the event would
        // prove nothing.
        View::fire();
        QVERIFY(takeWarning().isEmpty());

        if (event.endsWith(QLatin1String("reset"))) {
            // Queued before the click, because the question is put while the click is handled. The
            // comparison tells "reset" from "refused reset", which both end in the word tested
            // above.
            HostCoreControl::answerNextMessageBoxes(
                {event == QLatin1String("reset") ? int(QMessageBox::Ok) : int(QMessageBox::Cancel)});
            m_view->find<QPushButton>("NetInfoUIPlugin_ButtonResetCounter")->click(); // the panel's road
            QCOMPARE(HostCoreControl::messages().size(), 1);
        } else if (event == QLatin1String("settings")) {
            emit NetInfoSettingUIPlugin::GetInstance()->netInfoSettingsChanged(100, 1, true, true);
        } else if (event == QLatin1String("new day")) {
            use(10);
            View::fire();
        } else {
            // Takes the number after the blank: "dial-up 8" reports state 8.
            service->Notify(529, event.section(QLatin1Char(' '), 1).toUInt(), 0);
        }
        // The warning may come with the event itself or only with one of the next two updates;
        // after a new day the time warning needs the time to climb to 5000 again. What shows at
        // the three points is collected and the blanks dropped, so a warning that shows twice
        // fails just like a missing one.
        QStringList shown = {takeWarning()};
        for (int i = 0; i < 2; ++i) {
            use(5000);
            View::fire();
            shown << takeWarning();
        }
        shown.removeAll(QString());
        QCOMPARE(shown, warnsAgain ? QStringList{warning} : QStringList());
    }
};

// Supplies main() with an application object for the widgets. The .moc include after it is needed
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestLimitState)
#include "tst_limitstate.moc"
