// The figures the view shows: the live Transfer rows after events from the
// SDK stand-in, the stored Statistics rows, the history window, the one-hour
// notification and the confirmed reset.
#include "ViewFixture.h"

#include <QMessageBox>
#include <QSplitter>

using namespace ViewFixture;

typedef QList<QPair<unsigned int, unsigned int>> EventList;
Q_DECLARE_METATYPE(EventList)

namespace {

VornControl::Report live(quint32 upSpeed, quint32 downSpeed, quint64 upData, quint64 downData, qint64 seconds)
{
    VornControl::Report report = volumes(upData, downData, seconds);
    report.upSpeed = upSpeed;
    report.downSpeed = downSpeed;
    return report;
}

const quint64 GiB = Q_UINT64_C(1) << 30;

} // namespace

class TestViewStatistics : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Tree> m_tree;
    std::unique_ptr<Host> m_host;
    // The host's window, which holds the view once shown; it outlives the
    // view as the host's does.
    std::unique_ptr<QWidget> m_window;
    CNetInfoUIService* m_service = nullptr;

    ServiceTestAccess access() const { return ServiceTestAccess(m_service); }

    void build(bool withSpeedUnits = true)
    {
        m_tree.reset(new Tree(configuration(allFunctions(), withSpeedUnits)));
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
        QCOMPARE(m_service->Init(), 1);
        QVERIFY(access().tree());
    }

    // The one-hour notifications, without the graph's minimum-width reports
    // that go through the same service.
    QList<RecordingNotifyService::Call> usageNotifications() const { return m_host->calls(0x1101u); }

    QString lastResetText() const
    {
        QString text;
        NetInfoUILogic* logic = NetInfoUILogic::Instance();
        if (logic)
            logic->GetLastResetTime(text);
        return QStringLiteral("IDS_TREE_TIME_LASTRESET ") + text;
    }

private slots:
    void init()
    {
        VornControl::resetAll();
        HostCoreControl::clearMessages();
        m_host.reset(new Host);
        m_window.reset(new QWidget);
    }

    void cleanup()
    {
        if (m_service) {
            m_service->unSDKRegisterEvent();
            CNetInfoUIService::Destroy();
            m_service = nullptr;
        }
        HostCoreControl::answerNextMessageBoxes({});
        NetInfoClock::setFixedDateTime(QDateTime());
        m_window.reset();
        m_host.reset();
        m_tree.reset();
    }

    void liveRowsFollowAnEvent_data()
    {
        QTest::addColumn<quint32>("upSpeed");
        QTest::addColumn<quint32>("downSpeed");
        QTest::addColumn<quint64>("upData");
        QTest::addColumn<quint64>("downData");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QStringList>("texts"); // upSpeed, upData, downSpeed, downData, time

        QTest::newRow("zeros as at start")
            << 0u << 0u << quint64(0) << quint64(0) << qint64(0)
            << QStringList{"IDS_TREE_SPEED 0.00 IDS_UNIT_KBPS", "IDS_TREE_DATA 0 IDS_UNIT_B",
                           "IDS_TREE_SPEED 0.00 IDS_UNIT_KBPS", "IDS_TREE_DATA 0 IDS_UNIT_B",
                           "IDS_TREE_TIME_TRANSFER 00:00:00"};
        QTest::newRow("volumes above 4 GiB")
            << 1536u << 3u * 1048576u << 5 * GiB << 4 * GiB + GiB / 2 << qint64(3725)
            << QStringList{"IDS_TREE_SPEED 1.50 IDS_UNIT_KBPS", "IDS_TREE_DATA 5.00 IDS_UNIT_GB",
                           "IDS_TREE_SPEED 3.00 IDS_UNIT_MBPS", "IDS_TREE_DATA 4.50 IDS_UNIT_GB",
                           "IDS_TREE_TIME_TRANSFER 01:02:05"};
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
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(upSpeed, downSpeed, upData, downData, seconds));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));

        ServiceTestAccess a = access();
        QCOMPARE(QStringList({a.text("upSpeed"), a.text("upData"), a.text("downSpeed"), a.text("downData"),
                              a.text("time")}),
                 texts);
        QCOMPARE(a.upSpeed(), upSpeed);
        QCOMPARE(a.downData(), downData);
    }

    void eventFromTheSdkThreadIsHandledInTheGuiThread()
    {
        build();
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 0, 0, 0, 59));
        VornControl::startEventThread(3, 0, true, 0);
        VornControl::waitForEventThread();
        QCOMPARE(VornControl::eventsFiredByThread(), 3);

        // Queued: nothing has changed until the GUI thread's loop runs.
        ServiceTestAccess a = access();
        QCOMPARE(a.text("time"), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:00"));
        QTRY_COMPARE(a.text("time"), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:59"));
        QCOMPARE(a.text("upSpeed"), QStringLiteral("IDS_TREE_SPEED 2.00 IDS_UNIT_KBPS"));
    }

    void disconnectedEventShowsZeros()
    {
        build();
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 2048, 4096, 4096, 100));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QVERIFY(VornControl::fireStatisticsEvent(false, 0));
        ServiceTestAccess a = access();
        QCOMPARE(a.text("upData"), QStringLiteral("IDS_TREE_DATA 0 IDS_UNIT_B"));
        QCOMPARE(a.text("time"), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:00"));
    }

    void emptySpeedUnitTableStillShowsTheSpeeds()
    {
        build(false);
        ServiceTestAccess a = access();
        QVERIFY(a.speedUnits().isEmpty());
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 77, 0, 0, 0));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QCOMPARE(a.text("upSpeed"), QStringLiteral("IDS_TREE_SPEED 2048"));
        QCOMPARE(a.text("downSpeed"), QStringLiteral("IDS_TREE_SPEED 77"));
    }

    void graphGetsTheSpeedsInTheFirstSpeedUnit_data()
    {
        QTest::addColumn<bool>("withSpeedUnits");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::newRow("kilobytes per second") << true << 2.0 << 0.5;
        QTest::newRow("no speed units") << false << 0.0 << 0.0;
    }

    void graphGetsTheSpeedsInTheFirstSpeedUnit()
    {
        QFETCH(bool, withSpeedUnits);
        QFETCH(double, up);
        QFETCH(double, down);
        build(withSpeedUnits);
        GraphWidget* graph = access().graph();
        QVERIFY(graph);
        QCOMPARE(graph->objectName(), QStringLiteral("NetInfoUIPlugin_WidgetGraph"));
        QCOMPARE(graph->parentWidget(), access().mainWidget()->findChild<QSplitter*>());

        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(2048, 512, 0, 0, 1));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        const GraphSpeedHistory& history = graph->history();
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

        if (dialupPlugin)
            m_host->addDialupPlugin();
        build();
        ServiceTestAccess a = access();
        QCOMPARE(a.text("transfer"), atBuild);

        QVERIFY(VornControl::fireStatisticsEvent(true, connectType));
        QCOMPARE(a.text("transfer"), afterEvent);
        m_service->Notify(320, 0, 0); // the language change asks the type too
        QCOMPARE(a.text("transfer"), afterEvent);
    }

    void languageChangeRedrawsTheStoredFigures()
    {
        build();
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(1536, 0, 5 * GiB, 0, 61));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));

        PrefixTranslator french(QStringLiteral("fr:"));
        QCoreApplication::installTranslator(&french);
        m_service->Notify(320, 0, 0);
        QCoreApplication::removeTranslator(&french);

        ServiceTestAccess a = access();
        QCOMPARE(a.text("upSpeed"), QStringLiteral("fr:IDS_TREE_SPEED 1.50 fr:IDS_UNIT_KBPS"));
        QCOMPARE(a.text("upData"), QStringLiteral("fr:IDS_TREE_DATA 5.00 fr:IDS_UNIT_GB"));
        QCOMPARE(a.text("time"), QStringLiteral("fr:IDS_TREE_TIME_TRANSFER 00:01:01"));
        QCOMPARE(a.text("upload"), QStringLiteral("fr:IDS_TREE_UPLOAD"));
        QCOMPARE(a.text("monthly"), QStringLiteral("fr:IDS_TREE_MONTHLY"));
        QCOMPARE(a.text("statistics"), QStringLiteral("fr:IDS_TREE_STATISTICS"));
    }

    void storedRowsShowTheDevicesRecords()
    {
        build();
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(1536, 2048, 10));
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(3 * 1048576, 5 * GiB, 20));
        VornControl::setReport(VORN_REPORT_YEAR, 0, volumes(6 * GiB, 7 * GiB, 30));
        VornControl::setReport(VORN_REPORT_WEEK, 0, volumes(11, 12, 13));
        VornControl::setHistory(volumes(21, 22, 23));
        VornControl::Report reset;
        reset.lastResetTime = 1700000000;
        VornControl::setReport(VORN_REPORT_LAST_RESET, 0, reset);

        // Showing the window reads the stored statistics.
        QRect rect(0, 0, 800, 500);
        QCOMPARE(m_service->ShowWindow(m_window.get(), rect), 1);

        ServiceTestAccess a = access();
        const QMap<QString, QString> texts = {
            {"dailyUp", "IDS_TREE_UPLOADED_DATA 1.50 IDS_UNIT_KB"},
            {"dailyDown", "IDS_TREE_DOWNLOADED_DATA 2.00 IDS_UNIT_KB"},
            {"monthlyUp", "IDS_TREE_UPLOADED_DATA 3.00 IDS_UNIT_MB"},
            {"monthlyDown", "IDS_TREE_DOWNLOADED_DATA 5.00 IDS_UNIT_GB"},
            {"yearlyUp", "IDS_TREE_UPLOADED_DATA 6.00 IDS_UNIT_GB"},
            {"yearlyDown", "IDS_TREE_DOWNLOADED_DATA 7.00 IDS_UNIT_GB"},
        };
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            QCOMPARE(a.text(it.key()), it.value());
        QVERIFY(lastResetText().size() > QStringLiteral("IDS_TREE_TIME_LASTRESET ").size());
        QCOMPARE(a.text("lastReset"), lastResetText());

        // The records without a row are kept for the usage limits.
        QCOMPARE(a.weekly().ullUpData, quint64(11));
        QCOMPARE(a.history().ullDownData, quint64(22));
        QCOMPARE(a.previousMonthly().ullDownData, 5 * GiB);
    }

    void failedReadKeepsTheRowsAndThePreviousRecords()
    {
        build();
        ServiceTestAccess a = access();
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(1024, 2048, 5));
        QCOMPARE(a.updateStoredStatistics(), 0);
        const QString monthly = a.text("monthlyUp");
        const QString lastReset = a.text("lastReset");

        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(GiB, GiB, 6));
        VornControl::setFailing(VornControl::GetReport, true);
        QCOMPARE(a.updateStoredStatistics(), 23);
        QCOMPARE(a.text("monthlyUp"), monthly);
        QCOMPARE(a.text("lastReset"), lastReset);
        QCOMPARE(a.previousMonthly().ullUpData, quint64(1024));

        VornControl::setFailing(VornControl::GetReport, false);
        QCOMPARE(a.updateStoredStatistics(), 0);
        QCOMPARE(a.text("monthlyUp"), QStringLiteral("IDS_TREE_UPLOADED_DATA 1.00 IDS_UNIT_GB"));
    }

    void failedHistoryKeepsItsRecordOnly()
    {
        build();
        ServiceTestAccess a = access();
        VornControl::setHistory(volumes(5, 6, 7));
        QCOMPARE(a.updateStoredStatistics(), 0);
        VornControl::setHistory(volumes(50, 60, 70));
        VornControl::setFailing(VornControl::GetSpecHistory, true);
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(1024, 0));
        QCOMPARE(a.updateStoredStatistics(), 0);
        QCOMPARE(a.history().ullUpData, quint64(5));
        QCOMPARE(a.text("dailyUp"), QStringLiteral("IDS_TREE_UPLOADED_DATA 1.00 IDS_UNIT_KB"));
    }

    void viewWithoutRowsReadsNothing()
    {
        m_service = CNetInfoUIService::instance();
        QCOMPARE(access().updateStoredStatistics(), 23);
        QCOMPARE(VornControl::callCount(VornControl::GetReport), 0);
        QCOMPARE(VornControl::callCount(VornControl::GetSpecHistory), 0);
    }

    void historyWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("expected");

        const QTime midnight(0, 0);
        const QDateTime june(QDate(2024, 6, 15), QTime(10, 30));
        QTest::newRow("no start date") << june << QDateTime() << QDateTime(QDate(2024, 3, 15), midnight);
        QTest::newRow("start a week ago") << june << QDateTime(QDate(2024, 6, 8), midnight)
                                          << QDateTime(QDate(2024, 6, 8), midnight);
        QTest::newRow("start long ago") << june << QDateTime(QDate(2023, 1, 1), midnight)
                                        << QDateTime(QDate(2024, 3, 15), midnight);
        QTest::newRow("unreadable start") << june << QDateTime(QDate(2024, 13, 1), midnight)
                                          << QDateTime(QDate(2024, 3, 15), midnight);
        QTest::newRow("January") << QDateTime(QDate(2024, 1, 20), QTime(8, 0)) << QDateTime()
                                 << QDateTime(QDate(2023, 10, 20), midnight);
        QTest::newRow("March") << QDateTime(QDate(2024, 3, 10), QTime(8, 0)) << QDateTime()
                               << QDateTime(QDate(2023, 12, 10), midnight);
        QTest::newRow("31 May") << QDateTime(QDate(2023, 5, 31), QTime(23, 59)) << QDateTime()
                                << QDateTime(QDate(2023, 2, 28), midnight);
        QTest::newRow("31 May, leap year") << QDateTime(QDate(2024, 5, 31), QTime(12, 0)) << QDateTime()
                                           << QDateTime(QDate(2024, 2, 29), midnight);
        QTest::newRow("31 December") << QDateTime(QDate(2024, 12, 31), QTime(12, 0)) << QDateTime()
                                     << QDateTime(QDate(2024, 9, 30), midnight);
    }

    void historyWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, expected);

        build();
        NetInfoClock::setFixedDateTime(now);
        ServiceTestAccess a = access();
        a.limitStart() = start;
        const unsigned long long seconds = static_cast<unsigned long long>(expected.toSecsSinceEpoch());
        QCOMPARE(a.historyWindowStart(), seconds);

        // The device is asked for exactly that window.
        QCOMPARE(a.updateStoredStatistics(), 0);
        QCOMPARE(VornControl::lastHistoryQuery(), quint64(seconds));
    }

    void oneHourNotification_data()
    {
        QTest::addColumn<qint64>("yearlySeconds");
        QTest::addColumn<EventList>("dialup"); // event 529 (state, flag) before the updates
        QTest::addColumn<int>("sent");

        QTest::newRow("exactly one hour") << qint64(3600) << EventList({{1, 0}}) << 0;
        QTest::newRow("one second more") << qint64(3601) << EventList({{1, 0}}) << 1;
        QTest::newRow("never armed") << qint64(3601) << EventList() << 0;
        QTest::newRow("state 1 with flag 1") << qint64(3601) << EventList({{1, 1}}) << 0;
        QTest::newRow("state 8 does not arm") << qint64(3601) << EventList({{8, 0}}) << 0;
        QTest::newRow("disarmed by state 0") << qint64(3601) << EventList({{1, 0}, {0, 0}}) << 0;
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
            m_service->Notify(529, event.first, event.second);
        ServiceTestAccess a = access();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(a.updateStoredStatistics(), 0);

        const QList<RecordingNotifyService::Call> calls = usageNotifications();
        QCOMPARE(calls.size(), sent);
        QCOMPARE(a.usageNotifySent(), sent > 0);
        if (sent) {
            QVERIFY(calls.first().extended);
            QCOMPARE(calls.first().pluginId, QString::fromLatin1(HostPluginId::UsageReceiver));
            QCOMPARE(calls.first().code, 0x1101u);
            QCOMPARE(calls.first().param1, 0u);
            QCOMPARE(calls.first().param2, 0u);
            QVERIFY(m_host->container().requests().contains(
                QStringLiteral("C986A689-A5F6-4215-84BD-39BA626F1F57/2011")));
        }
    }

    void notificationWaitsForTheHostsService()
    {
        build();
        VornControl::setReport(VORN_REPORT_YEAR, 0, volumes(0, 0, 4000));
        m_service->Notify(529, 1, 0);
        ServiceTestAccess a = access();

        HostCoreControl::setPluginContainer(nullptr);
        QCOMPARE(a.updateStoredStatistics(), 0);
        QVERIFY(!a.usageNotifySent());

        HostCoreControl::setPluginContainer(&m_host->container());
        QCOMPARE(a.updateStoredStatistics(), 0);
        QVERIFY(a.usageNotifySent());
        QCOMPARE(usageNotifications().size(), 1);
    }

    void reset_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("reset");

        QTest::newRow("confirmed") << int(QMessageBox::Ok) << true;
        QTest::newRow("refused") << int(QMessageBox::Cancel) << false;
        QTest::newRow("third button") << int(QMessageBox::Ignore) << false;
    }

    void reset()
    {
        QFETCH(int, answer);
        QFETCH(bool, reset);

        build();
        ServiceTestAccess a = access();
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(4096, 8192, 100));
        QCOMPARE(a.updateStoredStatistics(), 0);
        const QString daily = a.text("dailyUp");
        const QString lastReset = a.text("lastReset");
        a.warnBeforeArmed() = false;
        a.warnAfterArmed() = false;
        a.warnBeforeShown() = true;

        HostCoreControl::answerNextMessageBoxes({answer});
        QAction* resetAll = a.actions().first();
        QCOMPARE(resetAll->objectName(), QStringLiteral("NetInfoUIPlugin_ActionResetAll"));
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
        QCOMPARE(a.text("dailyUp"), reset ? QStringLiteral("IDS_TREE_UPLOADED_DATA 0 IDS_UNIT_B") : daily);
        QCOMPARE(a.text("lastReset"), lastResetText());
        QCOMPARE(a.text("lastReset") != lastReset, reset);
        QCOMPARE(a.warnBeforeArmed(), reset);
        QCOMPARE(a.warnAfterArmed(), reset);
        QCOMPARE(a.warnBeforeShown(), !reset);
    }
};

QTEST_MAIN(TestViewStatistics)
#include "tst_viewstatistics.moc"
