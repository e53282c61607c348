// The figures the view shows: the live Transfer rows after events from the
// SDK stand-in, the stored Statistics rows, the history window, the one-hour
// notification and the confirmed reset.
#include "GraphWidget.h"
#include "LcProgressBar.h"
#include "ViewFixture.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>

using namespace ViewFixture;

// The alias removes the comma that a macro would otherwise read as an argument separator: neither
// Q_DECLARE_METATYPE nor QFETCH could take QList<QPair<unsigned int, unsigned int>> written out.
typedef QList<QPair<unsigned int, unsigned int>> EventList;
// Without this registration the list could not travel through QVariant, so it could not be a data
// column of oneHourNotification.
Q_DECLARE_METATYPE(EventList)

namespace {
// The constant is 64 bits wide so that products such as 5 * GiB, which is 5368709120, do not wrap
// at 32 bits.
const quint64 GiB = Q_UINT64_C(1) << 30;
// This is local time. Both the device's last reset and the expected window start are converted
// from this one object, so the comparison holds in whatever time zone the tests run.
const QDateTime LastReset(QDate(2024, 2, 1), QTime(8, 15));
}

// Each test follows the same path: build the view, put figures into VornControl, cause a read by
// an event, an update or showing the window, then compare the row texts. The figures have to be in
// place before the read, because the rows change only when the view fetches them. Labels and units
// appear as their IDS_ keys, so the expected texts do not depend on a translation.
class TestViewStatistics : public QObject
{
    Q_OBJECT

private:
    // A new view is made for each data row and destroyed after it, so armed notifications,
    // remembered figures and graph history inside the view cannot leak from one row to the next.
    std::unique_ptr<View> m_view;

    // This returns void because QVERIFY leaves its function with a plain return. That return ends
    // only build, not the test that called it. The defaults give the view all units and the
    // standard functions; tests pass other values to take units away or to add functions and
    // settings.
    void build(int units = AllUnits, const QStringList& functions = viewFunctions(),
               const Settings& settings = Settings())
    {
        QVERIFY(m_view->build(functions, settings, units));
        QVERIFY(m_view->treeWidget());
    }

    // The host shows the window, which reads the stored statistics.
    void showWindow()
    {
        QRect rect(0, 0, 800, 500);
        QCOMPARE(m_view->service()->ShowWindow(m_view->window(), rect), 1);
    }

    // The row is chosen by a short key such as "upSpeed". The result is the whole row text, label
    // and figure together, so a comparison covers both.
    QString text(const char* row) const { return m_view->text(QLatin1String(row)); }

    // The one-hour notifications, without the graph's minimum-width reports
    // that go through the same service.
    QList<RecordingNotifyService::Call> usageNotifications() { return m_view->host().calls(0x1101u); }

    // The time comes from NetInfoUILogic and is not formatted here, so comparing with it shows
    // that the row and the logic agree, not that the time itself is right. If there is no
    // instance, or no time, only the label and its trailing space remain.
    QString lastResetText() const
    {
        QString text;
        NetInfoUILogic* logic = NetInfoUILogic::Instance();
        if (logic)
            logic->GetLastResetTime(text);
        return QStringLiteral("IDS_TREE_TIME_LASTRESET ") + text;
    }

private slots:
    // Qt Test runs init and cleanup around each data row, not just once per function. reset(new
    // View) constructs the new object before it deletes an old one, so cleanup has to empty the
    // pointer first to keep two views from existing at once.
    void init() { m_view.reset(new View); }
    void cleanup() { m_view.reset(); }

    void liveRowsFollowAnEvent_data()
    {
        QTest::addColumn<quint32>("upSpeed");
        QTest::addColumn<quint32>("downSpeed");
        QTest::addColumn<quint64>("upData");
        QTest::addColumn<quint64>("downData");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QStringList>("texts"); // upSpeed, upData, downSpeed, downData, time

        // A volume of zero is a plain "0" in bytes, while a speed of zero already has two decimals
        // and the kilobyte unit.
        QTest::newRow("zeros as at start")
            << 0u << 0u << quint64(0) << quint64(0) << qint64(0)
            << QStringList{"IDS_TREE_SPEED 0.00 IDS_UNIT_KBPS", "IDS_TREE_DATA 0 IDS_UNIT_B",
                           "IDS_TREE_SPEED 0.00 IDS_UNIT_KBPS", "IDS_TREE_DATA 0 IDS_UNIT_B",
                           "IDS_TREE_TIME_TRANSFER 00:00:00"};
        // Each step divides by 1024: 1536 gives 1.50 KB/s, 3 * 1048576 gives 3.00 MB/s and 4.5 *
        // GiB gives 4.50 GB. Both volumes exceed 32 bits, so a truncated value would show a wrong
        // figure. The time 3725 is 3600 + 2 * 60 + 5, hence 01:02:05.
        QTest::newRow("volumes above 4 GiB")
            << 1536u << 3u * 1048576u << 5 * GiB << 4 * GiB + GiB / 2 << qint64(3725)
            << QStringList{"IDS_TREE_SPEED 1.50 IDS_UNIT_KBPS", "IDS_TREE_DATA 5.00 IDS_UNIT_GB",
                           "IDS_TREE_SPEED 3.00 IDS_UNIT_MBPS", "IDS_TREE_DATA 4.50 IDS_UNIT_GB",
                           "IDS_TREE_TIME_TRANSFER 01:02:05"};
        // 4294967295 / 1048576 is just below 4096 and rounds to 4096.00, still in megabytes. The
        // volumes stand on either side of a unit change: 512 stays in bytes, 1024 becomes 1.00 KB.
        // The hours are not folded into days, so 360000 seconds read 100:00:00.
        QTest::newRow("largest speed the device reports")
            << 0xFFFFFFFFu << 1024u << quint64(512) << quint64(1024) << qint64(360000)
            << QStringList{"IDS_TREE_SPEED 4096.00 IDS_UNIT_MBPS", "IDS_TREE_DATA 512 IDS_UNIT_B",
                           "IDS_TREE_SPEED 1.00 IDS_UNIT_KBPS", "IDS_TREE_DATA 1.00 IDS_UNIT_KB",
                           "IDS_TREE_TIME_TRANSFER 100:00:00"};
    }

    void liveRowsFollowAnEvent()
    {
        QFETCH(quint32, upSpeed);
        QFETCH(quint32, downSpeed);
        QFETCH(quint64, upData);
        QFETCH(quint64, downData);
        QFETCH(qint64, seconds);
        QFETCH(QStringList, texts);

        build();
        // The event itself carries only the connected flag and the connection type. The figures
        // come from the current report, so it must be set before the event is fired.
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(upSpeed, downSpeed, upData, downData, seconds));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));

        // The list must keep the order of the texts column: upload speed and volume, download
        // speed and volume, then time.
        QCOMPARE(QStringList({text("upSpeed"), text("upData"), text("downSpeed"), text("downData"), text("time")}),
                 texts);
    }

    void eventFromTheSdkThreadIsHandledInTheGuiThread()
    {
        build();
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 0, 0, 0, 59));
        VornControl::startEventThread(3, 0, true, 0);
        // After this wait all three events have been fired, so the unchanged row below cannot be
        // explained by a thread that has not got that far.
        VornControl::waitForEventThread();
        QCOMPARE(VornControl::eventsFiredByThread(), 3);

        // Queued: nothing has changed until the GUI thread's loop runs.
        QCOMPARE(text("time"), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:00"));
        // QTRY_COMPARE runs the event loop while it waits, which is what lets the queued events
        // reach the view.
        QTRY_COMPARE(text("time"), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:59"));
        QCOMPARE(text("upSpeed"), QStringLiteral("IDS_TREE_SPEED 2.00 IDS_UNIT_KBPS"));
    }

    void disconnectedEventShowsZeros()
    {
        build();
        // The report keeps these nonzero figures for both events. The zeros expected at the end
        // can therefore come only from the disconnected flag, and the first event moves the rows
        // off their initial zeros.
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 2048, 4096, 4096, 100));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QVERIFY(VornControl::fireStatisticsEvent(false, 0));
        QCOMPARE(text("upData"), QStringLiteral("IDS_TREE_DATA 0 IDS_UNIT_B"));
        QCOMPARE(text("time"), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:00"));
    }

    void emptySpeedUnitTableStillShowsTheSpeeds()
    {
        // With no speed units the number appears undivided and without a unit: 2048 stays 2048 and
        // does not become 2.00.
        build(FluxUnits);
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 77, 0, 0, 0));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QCOMPARE(text("upSpeed"), QStringLiteral("IDS_TREE_SPEED 2048"));
        QCOMPARE(text("downSpeed"), QStringLiteral("IDS_TREE_SPEED 77"));
    }

    void graphGetsTheSpeedsInTheFirstSpeedUnit_data()
    {
        QTest::addColumn<bool>("withSpeedUnits");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        // The graph gets speeds divided by 1024: 2048 becomes 2.0 and 512 becomes 0.5, without
        // moving down to bytes for the small one. With no speed units it gets 0.0, although the
        // rows still show the raw numbers.
        QTest::newRow("kilobytes per second") << true << 2.0 << 0.5;
        QTest::newRow("no speed units") << false << 0.0 << 0.0;
    }

    void graphGetsTheSpeedsInTheFirstSpeedUnit()
    {
        QFETCH(bool, withSpeedUnits);
        QFETCH(double, up);
        QFETCH(double, down);
        build(withSpeedUnits ? AllUnits : FluxUnits);
        auto* graph = m_view->find<GraphWidget>("NetInfoUIPlugin_WidgetGraph");
        QVERIFY(graph);
        QCOMPARE(graph->parentWidget(), m_view->find<QSplitter>("NetInfoUIPlugin_SplitterPane"));

        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 512, 0, 0, 1));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        const GraphSpeedHistory& history = graph->history();
        // Exactly one point shows that the event added a single sample and that building the view
        // added none.
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.upSpeeds().first(), up);
        QCOMPARE(history.downSpeeds().first(), down);
    }

    void transferCaption_data()
    {
        QTest::addColumn<bool>("dialupPlugin");
        QTest::addColumn<int>("connectType");
        QTest::addColumn<QString>("atBuild");
        QTest::addColumn<QString>("afterEvent");

        // Without the plug-in the caption has no prefix, even for type 1. With it, type 1 gives
        // the WLAN prefix, and both 0 and the unlisted type 2 give the dial-up prefix, which is
        // also the caption before the first event.
        QTest::newRow("no dial-up plug-in") << false << 1 << "IDS_TREE_TRANSFER" << "IDS_TREE_TRANSFER";
        QTest::newRow("dial-up plug-in, WLAN") << true << 1 << "IDS_DIALUP_TRANSFER IDS_TREE_TRANSFER"
                                               << "IDS_WLAN_TRANSFER IDS_TREE_TRANSFER";
        QTest::newRow("dial-up plug-in, dial-up") << true << 0 << "IDS_DIALUP_TRANSFER IDS_TREE_TRANSFER"
                                                  << "IDS_DIALUP_TRANSFER IDS_TREE_TRANSFER";
        QTest::newRow("dial-up plug-in, other type") << true << 2 << "IDS_DIALUP_TRANSFER IDS_TREE_TRANSFER"
                                                     << "IDS_DIALUP_TRANSFER IDS_TREE_TRANSFER";
    }

    void transferCaption()
    {
        QFETCH(bool, dialupPlugin);
        QFETCH(int, connectType);
        QFETCH(QString, atBuild);
        QFETCH(QString, afterEvent);

        // The plug-in has to be in the host before build, because the caption checked right after
        // building already depends on it.
        if (dialupPlugin)
            m_view->host().addDialupPlugin();
        build();
        QCOMPARE(text("transfer"), atBuild);

        QVERIFY(VornControl::fireStatisticsEvent(true, connectType));
        QCOMPARE(text("transfer"), afterEvent);
        m_view->service()->Notify(320, 0, 0); // the language change asks the type too
        QCOMPARE(text("transfer"), afterEvent);
    }

    void languageChangeRedrawsTheStoredFigures()
    {
        build();
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(1536, 0, 5 * GiB, 0, 61));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));

        // No event follows the switch, so the translated rows must be redrawn from figures the
        // view remembered. The fr: prefix is expected on label and unit alike, since both have to
        // be looked up again.
        m_view->switchLanguage();

        QCOMPARE(text("upSpeed"), QStringLiteral("fr:IDS_TREE_SPEED 1.50 fr:IDS_UNIT_KBPS"));
        QCOMPARE(text("upData"), QStringLiteral("fr:IDS_TREE_DATA 5.00 fr:IDS_UNIT_GB"));
        QCOMPARE(text("time"), QStringLiteral("fr:IDS_TREE_TIME_TRANSFER 00:01:01"));
        QCOMPARE(text("upload"), QStringLiteral("fr:IDS_TREE_UPLOAD"));
        QCOMPARE(text("monthly"), QStringLiteral("fr:IDS_TREE_MONTHLY"));
        QCOMPARE(text("statistics"), QStringLiteral("fr:IDS_TREE_STATISTICS"));
        QCOMPARE(text("monthlyUp"), QStringLiteral("fr:IDS_TREE_UPLOADED_DATA 0 fr:IDS_UNIT_B"));
    }

    void storedRowsShowTheDevicesRecords()
    {
        build();
        // Each period has its own numbers, so a row fed from the wrong report would show a wrong
        // figure. The week and the history are set as well, but their values must not turn up in
        // any row.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(1536, 2048, 10));
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(3 * 1048576, 5 * GiB, 20));
        VornControl::setReport(VORN_REPORT_YEAR, 0, volumes(6 * GiB, 7 * GiB, 30));
        VornControl::setReport(VORN_REPORT_WEEK, 0, volumes(11, 12, 13));
        VornControl::setHistory(volumes(21, 22, 23));
        VornControl::Report reset;
        reset.lastResetTime = 1700000000;
        VornControl::setReport(VORN_REPORT_LAST_RESET, 0, reset);

        showWindow();

        const QMap<QString, QString> texts = {
            {"dailyUp", "IDS_TREE_UPLOADED_DATA 1.50 IDS_UNIT_KB"},
            {"dailyDown", "IDS_TREE_DOWNLOADED_DATA 2.00 IDS_UNIT_KB"},
            {"monthlyUp", "IDS_TREE_UPLOADED_DATA 3.00 IDS_UNIT_MB"},
            {"monthlyDown", "IDS_TREE_DOWNLOADED_DATA 5.00 IDS_UNIT_GB"},
            {"yearlyUp", "IDS_TREE_UPLOADED_DATA 6.00 IDS_UNIT_GB"},
            {"yearlyDown", "IDS_TREE_DOWNLOADED_DATA 7.00 IDS_UNIT_GB"},
        };
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            QCOMPARE(m_view->text(it.key()), it.value());
        // This guards the comparison below: if no time were available, both sides could be the
        // bare label and still be equal.
        QVERIFY(lastResetText().size() > QStringLiteral("IDS_TREE_TIME_LASTRESET ").size());
        QCOMPARE(text("lastReset"), lastResetText());
    }

    void failedReadKeepsTheRows()
    {
        build();
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(1024, 2048, 5));
        showWindow();
        const QString monthly = text("monthlyUp");
        const QString lastReset = text("lastReset");
        QCOMPARE(monthly, QStringLiteral("IDS_TREE_UPLOADED_DATA 1.00 IDS_UNIT_KB"));

        // The new volume differs from the one shown, so a row that changed despite the failure
        // would be noticed. It must appear once reading works again, which proves that one failure
        // does not stop later reads.
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(GiB, GiB, 6));
        VornControl::setFailing(VornControl::GetReport, true);
        showWindow();
        QCOMPARE(text("monthlyUp"), monthly);
        QCOMPARE(text("lastReset"), lastReset);

        VornControl::setFailing(VornControl::GetReport, false);
        showWindow();
        QCOMPARE(text("monthlyUp"), QStringLiteral("IDS_TREE_UPLOADED_DATA 1.00 IDS_UNIT_GB"));
    }

    void failedHistoryKeepsItsRecordOnly()
    {
        // The history is the usage since the start date, which the data bar
        // shows.
        build(AllUnits, viewFunctions() << "DATAVOLUMELIMIT",
              {{"chkRecurrence", "false"}, {"chkVolume", "true"}, {"SizeVolume", "1000"}});
        auto* bar = m_view->find<LcProgressBar>("NetInfoUIPlugin_ProgressDatavolume");
        QVERIFY(bar);
        VornControl::setHistory(volumes(5, 6, 7));
        showWindow();
        // The bar adds both directions, 5 + 6 = 11; the 7 seconds do not count.
        QCOMPARE(double(bar->barValue()), 11.0);

        // Had this record been taken, the bar would show 50 + 60 = 110. The daily report is still
        // read in the same pass, so a failing history must not stop the other figures.
        VornControl::setHistory(volumes(50, 60, 70));
        VornControl::setFailing(VornControl::GetSpecHistory, true);
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(1024, 0));
        showWindow();
        QCOMPARE(double(bar->barValue()), 11.0);
        QCOMPARE(text("dailyUp"), QStringLiteral("IDS_TREE_UPLOADED_DATA 1.00 IDS_UNIT_KB"));
    }

    // create makes the window without the rows that build provides. ShowWindow still has to return
    // 1, and the call counts show that the device was not asked at all.
    void viewWithoutRowsReadsNothing()
    {
        // Shown before Init: there is nothing to show the statistics in.
        QVERIFY(m_view->create(configuration(viewFunctions()), Settings()));
        showWindow();
        QCOMPARE(VornControl::callCount(VornControl::GetReport), 0);
        QCOMPARE(VornControl::callCount(VornControl::GetSpecHistory), 0);
    }

    void historyWindowFollowsTheStartDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");

        const QTime midnight(0, 0);
        QTest::newRow("start a week ago") << "2024-06-08" << QDateTime(QDate(2024, 6, 8), midnight);
        // The device keeps years: a start long ago counts in full.
        QTest::newRow("start long ago") << "2023-01-01" << QDateTime(QDate(2023, 1, 1), midnight);
        // Without a usable start the period runs from the last reset, the
        // time the last-reset row shows.
        QTest::newRow("unreadable start") << "2024-13-01" << LastReset;
        // The fallback keeps the time of day, 08:15, whereas a stored date starts at midnight.
        QTest::newRow("no start date") << "" << LastReset;
    }

    void historyWindowFollowsTheStartDate()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);

        // The clock is fixed before the view is built, so that nothing in the test depends on the
        // day it runs.
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        // ignoreMessage fails the test if the warning does not come, so it is registered only for
        // the row with month 13, and before build.
        if (stored == QLatin1String("2024-13-01"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QDate Invalid$")));
        VornControl::Report reset;
        reset.lastResetTime = quint32(LastReset.toSecsSinceEpoch());
        VornControl::setReport(VORN_REPORT_LAST_RESET, 0, reset);
        // Without recurrence the limits count from the start date.
        build(AllUnits, viewFunctions(), {{"chkRecurrence", "false"}, {"startdate", stored}});
        // The device is asked for exactly that window, at every update.
        showWindow();
        QCOMPARE(VornControl::lastHistoryQuery(), quint64(expected.toSecsSinceEpoch()));
        // Half an hour passes between the queries, yet the start must stay the same; it may not
        // move along with the clock.
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 6, 15), QTime(11, 0)));
        View::fire();
        QCOMPARE(VornControl::lastHistoryQuery(), quint64(expected.toSecsSinceEpoch()));
        // Only the year is looked for, so the test does not depend on how the locale arranges the
        // date. The locale also writes the expected year, in case it uses other digits.
        QVERIFY2(text("lastReset").contains(QLocale::system().toString(LastReset.date(), QStringLiteral("yyyy"))),
                 qPrintable(text("lastReset")));
    }

    void oneHourNotification_data()
    {
        QTest::addColumn<qint64>("yearlySeconds");
        QTest::addColumn<EventList>("dialup"); // event 529 (state, flag) before the updates
        QTest::addColumn<int>("sent");

        // The limit is strict: 3600 seconds send nothing, 3601 send one notification.
        QTest::newRow("exactly one hour") << qint64(3600) << EventList({{1, 0}}) << 0;
        QTest::newRow("one second more") << qint64(3601) << EventList({{1, 0}}) << 1;
        // Usage alone is not enough. Event 529 with state 1 and flag 0 has to arm the notification
        // first; the rows below show that flag 1 or state 8 does not arm it and that state 0 takes
        // it back.
        QTest::newRow("never armed") << qint64(3601) << EventList() << 0;
        QTest::newRow("state 1 with flag 1") << qint64(3601) << EventList({{1, 1}}) << 0;
        QTest::newRow("state 8 does not arm") << qint64(3601) << EventList({{8, 0}}) << 0;
        QTest::newRow("disarmed by state 0") << qint64(3601) << EventList({{1, 0}, {0, 0}}) << 0;
        // 90000 seconds are 25 hours, and still only one notification is sent.
        QTest::newRow("state 2 keeps it armed") << qint64(90000) << EventList({{1, 0}, {2, 0}}) << 1;
    }

    void oneHourNotification()
    {
        QFETCH(qint64, yearlySeconds);
        QFETCH(EventList, dialup);
        QFETCH(int, sent);

        build();
        VornControl::setReport(VORN_REPORT_YEAR, 0, volumes(0, 0, yearlySeconds));
        for (const auto& event : dialup)
            m_view->service()->Notify(529, event.first, event.second);
        // The condition stays true for all three updates, so a count of 1 shows that the
        // notification is not repeated.
        for (int i = 0; i < 3; ++i)
            View::fire();

        const QList<RecordingNotifyService::Call> calls = usageNotifications();
        QCOMPARE(calls.size(), sent);
        // first() needs a non-empty list, so the details are checked only where a call is
        // expected.
        if (sent) {
            QVERIFY(calls.first().extended);
            QCOMPARE(calls.first().pluginId, QString::fromLatin1(HostPluginId::UsageReceiver));
            QCOMPARE(calls.first().code, 0x1101u);
            QCOMPARE(calls.first().param1, 0u);
            QCOMPARE(calls.first().param2, 0u);
            QVERIFY(m_view->host().container().requests().contains(
                QStringLiteral("C986A689-A5F6-4215-84BD-39BA626F1F57/2011")));
        }
    }

    void notificationWaitsForTheHostsService()
    {
        build();
        VornControl::setReport(VORN_REPORT_YEAR, 0, volumes(0, 0, 4000));
        m_view->service()->Notify(529, 1, 0);

        // The view is armed and 4000 seconds exceed the hour, but without a container the
        // notification cannot be delivered. The missed attempt must not use it up: the two updates
        // after the container returns have to send exactly one.
        HostCoreControl::setPluginContainer(nullptr);
        View::fire();
        HostCoreControl::setPluginContainer(&m_view->host().container());
        QVERIFY(usageNotifications().isEmpty());

        View::fire();
        View::fire();
        QCOMPARE(usageNotifications().size(), 1);
    }

    void reset_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("reset");

        QTest::newRow("confirmed") << int(QMessageBox::Ok) << true;
        QTest::newRow("refused") << int(QMessageBox::Cancel) << false;
        // Only Ok confirms; another button counts as a refusal, not just Cancel.
        QTest::newRow("third button") << int(QMessageBox::Ignore) << false;
    }

    void reset()
    {
        QFETCH(int, answer);
        QFETCH(bool, reset);

        build();
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(4096, 8192, 100));
        showWindow();
        const QString daily = text("dailyUp");
        const QString lastReset = text("lastReset");

        // The answer must be queued before the trigger, because the question is asked and answered
        // while trigger runs.
        HostCoreControl::answerNextMessageBoxes({answer});
        auto* resetAll = m_view->treeWidget()->findChild<QAction*>(QStringLiteral("NetInfoUIPlugin_ActionResetAll"));
        QVERIFY(resetAll);
        QCOMPARE(resetAll->text(), QStringLiteral("IDS_CLEAR_VOLUME"));
        resetAll->trigger();

        const QList<HostCoreControl::MessageRecord> messages = HostCoreControl::messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Question);
        QCOMPARE(messages.first().title, QStringLiteral("IDS_CONFIRM"));
        QCOMPARE(messages.first().text, QStringLiteral("IDS_RESET_QUERY"));
        QCOMPARE(messages.first().buttons, QStringList({"IDS_YES", "IDS_NO"}));
        QCOMPARE(int(messages.first().windowFlags), 0x2001001);

        QCOMPARE(VornControl::callCount(VornControl::Reset), reset ? 1 : 0);
        // After a reset the row must drop to zero without another showWindow. After a refusal it
        // must still hold the text saved before the question.
        QCOMPARE(text("dailyUp"), reset ? QStringLiteral("IDS_TREE_UPLOADED_DATA 0 IDS_UNIT_B") : daily);
        QCOMPARE(text("lastReset"), lastResetText());
        // Comparing two booleans checks both directions: the time has to change after a reset and
        // must not change after a refusal.
        QCOMPARE(text("lastReset") != lastReset, reset);
    }

    void everyRoadAsksTheSameQuestion_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("context menu") << "menu";
        QTest::newRow("limit panel") << "panel";
        QTest::newRow("graph") << "graph";
    }

    void everyRoadAsksTheSameQuestion()
    {
        QFETCH(QString, road);

        // The extra function brings in the limit panel with its reset button. It is set for all
        // three rows, so they differ only in the control that is used.
        build(AllUnits, viewFunctions() << "DATAVOLUMELIMIT");
        HostCoreControl::answerNextMessageBoxes({int(QMessageBox::Ok)});
        if (road == QLatin1String("menu"))
            m_view->treeWidget()->findChild<QAction*>(QStringLiteral("NetInfoUIPlugin_ActionResetAll"))->trigger();
        else if (road == QLatin1String("panel"))
            m_view->find<QPushButton>("NetInfoUIPlugin_ButtonResetCounter")->click();
        else
            m_view->find<QPushButton>("NetInfoGraphWidget_ResetButton")->click();

        const QList<HostCoreControl::MessageRecord> messages = HostCoreControl::messages();
        // One message and one Reset call per road show that none of them skips the question, asks
        // twice or resets twice.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("IDS_CONFIRM"));
        QCOMPARE(messages.first().text, QStringLiteral("IDS_RESET_QUERY"));
        QCOMPARE(VornControl::callCount(VornControl::Reset), 1);
    }
};

// QTEST_MAIN supplies main and the application object that widgets need. The moc output is
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestViewStatistics)
#include "tst_viewstatistics.moc"
