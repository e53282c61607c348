// The usage-limit state: what the stored settings switch on, the limits and
// the start date they give, the unit label for the settings page, new
// settings, and when the warnings are armed again.
#include "LimitsFixture.h"
#include "NetInfoSettingUILogic.h"
#include "NetInfoSettingUIPlugin.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>

using namespace LimitsFixture;

// Reaches the settings page's unit label.
class SettingPageTestAccess
{
public:
    explicit SettingPageTestAccess(NetInfoSettingUIPlugin* page) : p(page) {}
    QLabel* dataUnit() const { return p->m_pLabelDataUnit; }

private:
    NetInfoSettingUIPlugin* p;
};

typedef QList<bool> Flags;
Q_DECLARE_METATYPE(LimitsFixture::Settings)

namespace {

Settings monthly(bool warnBefore, bool warnAfter)
{
    return {{"chkRecurrence", "true"},         {"radioDaily", "false"},
            {"radioWeekly", "false"},          {"chkVolume", "false"},
            {"chkTimeVolume", "false"},        {"chkWarnbefore", warnBefore ? "true" : "false"},
            {"chkWarnAfter", warnAfter ? "true" : "false"}, {"ShowTimeWarnBefor", "true"},
            {"ShowTimeWarnAfter", "false"}};
}

Settings with(Settings settings, const QString& key, const QString& value)
{
    settings.insert(key, value);
    return settings;
}

const Flags Disarmed = {false, false, false, false, true};

} // namespace

class TestLimitState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> m_view;

    ServiceTestAccess access() const { return m_view->access(); }

    void build(const Settings& settings, const QStringList& functions = viewFunctions() + limitFunctions())
    {
        QVERIFY(m_view->build(functions, settings));
    }

private slots:
    void init()
    {
        VornControl::resetAll();
        HostCoreControl::clearMessages();
        m_view.reset(new View);
    }

    void cleanup()
    {
        m_view.reset();
        HostCoreControl::answerNextMessageBoxes({});
        NetInfoClock::setFixedDateTime(QDateTime());
    }

    void switchesFromTheStore_data()
    {
        QTest::addColumn<Settings>("settings");
        // recurrence, daily, weekly, data limit on, time limit on, data warn
        // before, data warn after, time warn before, time warn after, time
        // before armed, time after armed
        QTest::addColumn<Flags>("expected");

        QTest::newRow("no check-box or radio keys")
            << Settings{{"SizeVolume", "5"}}
            << Flags{true, true, true, true, true, false, false, false, false, true, true};
        QTest::newRow("shipped template")
            << Settings{{"chkRecurrence", "true"}, {"radioDaily", "false"}, {"radioWeekly", "false"},
                        {"radioMonthly", "true"}, {"chkVolume", "true"}, {"chkTimeVolume", "false"},
                        {"chkWarnbefore", "true"}, {"chkWarnAfter", "true"}, {"ShowTimeWarnBefor", "true"},
                        {"ShowTimeWarnAfter", "true"}}
            << Flags{true, false, false, true, false, true, true, true, true, true, true};
        QTest::newRow("everything false")
            << Settings{{"chkRecurrence", "false"}, {"radioDaily", "false"}, {"radioWeekly", "false"},
                        {"chkVolume", "false"}, {"chkTimeVolume", "false"}, {"chkWarnbefore", "false"},
                        {"chkWarnAfter", "false"}, {"ShowTimeWarnBefor", "false"}, {"ShowTimeWarnAfter", "false"}}
            << Flags{false, false, false, false, false, false, false, false, false, false, false};
        QTest::newRow("comparisons are exact")
            << Settings{{"chkRecurrence", "FALSE"}, {"radioDaily", "False"}, {"radioWeekly", "false"},
                        {"chkVolume", "no"}, {"chkTimeVolume", "0"}, {"chkWarnbefore", "TRUE"},
                        {"chkWarnAfter", "true "}, {"ShowTimeWarnBefor", "False"}, {"ShowTimeWarnAfter", ""}}
            << Flags{true, true, false, true, true, false, false, false, false, true, true};
    }

    void switchesFromTheStore()
    {
        QFETCH(Settings, settings);
        QFETCH(Flags, expected);

        build(settings);
        ServiceTestAccess a = access();
        const Flags actual = {a.recurrence(),     a.daily(),          a.weekly(),          a.dataLimitOn(),
                              a.timeLimitOn(),    a.dataWarnBefore(), a.dataWarnAfter(),   a.timeWarnBefore(),
                              a.timeWarnAfter(),  a.timeBeforeArmed(), a.timeAfterArmed()};
        QCOMPARE(actual, expected);
        // The data warnings start armed whatever the store says.
        QVERIFY(a.dataBeforeArmed());
        QVERIFY(a.dataAfterArmed());
        QVERIFY(!a.dataBeforeShown());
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
        QTest::newRow("no numbers") << "12MB" << "x" << "1.5" << quint64(0) << 0u << quint64(0);
        QTest::newRow("largest signed 32-bit") << "2147483647" << "4294967295" << "2147483647"
                                               << quint64(2147483647) << 4294967295u << quint64(2147483647);
        QTest::newRow("beyond 32 bits") << "2147483648" << "4294967296" << "99999999999" << quint64(0) << 0u
                                        << quint64(0);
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

        build({{"SizeVolume", volume}, {"WarnBeforPercentage", percent}, {"SizeTimeVolume", hours}});
        ServiceTestAccess a = access();
        QCOMPARE(a.dataLimit(), dataLimit);
        QCOMPARE(a.warnPercent(), warnPercent);
        QCOMPARE(a.timeLimit(), timeLimit);
    }

    void limitNotOfferedKeepsItsValue()
    {
        // Only the time limit is offered; the data limit comes from the
        // page's signal alone.
        build(dailyDataLimit(500, 80), viewFunctions() << "TIMEVOLUMELIMIT");
        ServiceTestAccess a = access();
        QCOMPARE(a.dataLimit(), quint64(0));
        QCOMPARE(a.timeLimit(), quint64(10));

        emit NetInfoSettingUIPlugin::GetInstance()->netInfoSettingsChanged(300, 4, true, true);
        QCOMPARE(a.dataLimit(), quint64(300));
        QCOMPARE(a.warnPercent(), 0u);
        // A negative volume is no limit, not a huge one.
        emit NetInfoSettingUIPlugin::GetInstance()->netInfoSettingsChanged(-1, 4, true, true);
        QCOMPARE(a.dataLimit(), quint64(0));
    }

    void startDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<bool>("logged");

        const QDateTime now(QDate(2024, 6, 15), QTime(10, 30));
        QTest::newRow("none: now") << "" << now << false;
        QTest::newRow("a date: its midnight") << "2024-06-08" << QDateTime(QDate(2024, 6, 8), QTime(0, 0)) << false;
        QTest::newRow("not ISO 8601") << "08.06.2024" << QDateTime() << true;
        QTest::newRow("no such day") << "2024-02-30" << QDateTime() << true;
    }

    void startDate()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        QFETCH(bool, logged);

        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        if (logged)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("InitDate: QDate Invalid$")));
        build({{"startdate", stored}});
        QCOMPARE(access().limitStart(), expected);
        QCOMPARE(access().limitStart().isValid(), expected.isValid());
    }

    void unitLabelGoesToThePage_data()
    {
        QTest::addColumn<bool>("withFluxUnits");
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("second flux unit") << true << QStringList{"IDS_UNIT_KB"};
        QTest::newRow("no flux units") << false << QStringList();
    }

    void unitLabelGoesToThePage()
    {
        QFETCH(bool, withFluxUnits);
        QFETCH(QStringList, sent);

        // The signal goes out during Init, so it is watched from the start.
        CNetInfoUIService* service = m_view->create(configuration(viewFunctions(), withFluxUnits), {});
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
        PrefixTranslator french(QStringLiteral("fr:"));
        QCoreApplication::installTranslator(&french);
        m_view->service()->Notify(320, 0, 0);
        QCoreApplication::removeTranslator(&french);

        QLabel* unit = SettingPageTestAccess(NetInfoSettingUIPlugin::GetInstance()).dataUnit();
        QVERIFY(unit);
        QCOMPARE(unit->text(), QStringLiteral("fr:IDS_UNIT_KB"));
    }

    void savedSettingsApplyAtOnce()
    {
        build(dailyDataLimit(100, 80));
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 150 * 1024));
        ServiceTestAccess a = access();
        QCOMPARE(a.updateStoredStatistics(), 0);
        QCOMPARE(a.dataBar()->barColor(), reachedWarning());
        QVERIFY(!a.dataAfterArmed());

        // The user raises the limit on the settings page and presses OK.
        QWidget host;
        QRect rect(0, 0, 480, 400);
        CNetInfoUIService* service = m_view->service();
        service->ShowSettingDialog(&host, rect);
        auto* field = host.findChild<QLineEdit*>(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
        QVERIFY(field);
        field->setText(QStringLiteral("1000"));
        QCOMPARE(service->OnClickSettingOkButton(), 1);

        QCOMPARE(a.dataLimit(), quint64(1000));
        QCOMPARE(double(a.dataBar()->barMaximum()), 1000.0 * 1024);
        QCOMPARE(a.dataBar()->barColor(), noWarning());
        QVERIFY(a.dataBeforeArmed());
        QVERIFY(a.dataAfterArmed());
    }

    void rearming_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("droppingReport"); // whose time falls from 5000 to 10; -1 none
        QTest::addColumn<int>("connectType");
        QTest::addColumn<QString>("event");
        // data before armed, data after armed, time before armed, time after
        // armed, data before shown; all start as Disarmed
        QTest::addColumn<Flags>("expected");

        const int none = -1;
        QTest::newRow("new month, warn-before switches")
            << monthly(true, false) << int(VORN_REPORT_MONTH) << 0 << "update" << Flags{true, false, true, false, false};
        QTest::newRow("new month, warn-after switches")
            << monthly(false, true) << int(VORN_REPORT_MONTH) << 0 << "update" << Flags{false, true, false, true, true};
        QTest::newRow("new month, both") << monthly(true, true) << int(VORN_REPORT_MONTH) << 0 << "update"
                                         << Flags{true, true, true, true, false};
        QTest::newRow("new week, warn-after switches")
            << with(monthly(false, true), "radioWeekly", "true") << int(VORN_REPORT_WEEK) << 0 << "update"
            << Flags{false, true, false, true, true};
        QTest::newRow("new day") << with(monthly(true, true), "radioDaily", "true") << int(VORN_REPORT_DAY) << 0
                                 << "update" << Flags{true, true, true, true, false};
        QTest::newRow("monthly period, the day begins anew")
            << monthly(true, true) << int(VORN_REPORT_DAY) << 0 << "update" << Disarmed;
        QTest::newRow("same values") << monthly(true, true) << none << 0 << "update" << Disarmed;
        QTest::newRow("no recurrence") << with(monthly(true, true), "chkRecurrence", "false")
                                       << int(VORN_REPORT_MONTH) << 0 << "update" << Disarmed;
        QTest::newRow("WLAN connection") << monthly(true, true) << int(VORN_REPORT_MONTH) << 1 << "update"
                                         << Disarmed;
        // The time flags come from "ShowTimeWarnBefor" and "ShowTimeWarnAfter".
        QTest::newRow("new settings") << monthly(true, true) << none << 0 << "settings"
                                      << Flags{true, true, true, false, false};
        QTest::newRow("statistics reset") << monthly(false, false) << none << 0 << "reset"
                                          << Flags{true, true, false, false, false};
        // The reset empties the records, which also counts as a new period.
        QTest::newRow("statistics reset, both switches on") << monthly(true, true) << none << 0 << "reset"
                                                            << Flags{true, true, true, true, false};
        QTest::newRow("reset refused") << monthly(true, true) << none << 0 << "refused reset" << Disarmed;
        QTest::newRow("dial-up comes up") << monthly(true, true) << none << 0 << "dial-up 1"
                                          << Flags{true, true, false, false, false};
        QTest::newRow("dial-up state 8") << monthly(true, true) << none << 0 << "dial-up 8"
                                         << Flags{true, true, false, false, false};
        QTest::newRow("dial-up goes down") << monthly(true, true) << none << 0 << "dial-up 0" << Disarmed;
    }

    void rearming()
    {
        QFETCH(Settings, settings);
        QFETCH(int, droppingReport);
        QFETCH(int, connectType);
        QFETCH(QString, event);
        QFETCH(Flags, expected);

        build(settings);
        ServiceTestAccess a = access();
        const QList<int> periods = {VORN_REPORT_DAY, VORN_REPORT_WEEK, VORN_REPORT_MONTH};
        for (int report : periods)
            VornControl::setReport(report, connectType, volumes(0, 0, 5000));
        QVERIFY(VornControl::fireStatisticsEvent(true, connectType));

        a.setWarningFlags(Disarmed);
        if (droppingReport >= 0)
            VornControl::setReport(droppingReport, connectType, volumes(0, 0, 10));

        CNetInfoUIService* service = m_view->service();
        if (event == QLatin1String("update")) {
            QVERIFY(VornControl::fireStatisticsEvent(true, connectType));
        } else if (event == QLatin1String("settings")) {
            emit NetInfoSettingUIPlugin::GetInstance()->netInfoSettingsChanged(0, 0, true, true);
        } else if (event.endsWith(QLatin1String("reset"))) {
            HostCoreControl::answerNextMessageBoxes(
                {event == QLatin1String("reset") ? int(QMessageBox::Ok) : int(QMessageBox::Cancel)});
            a.resetButton()->click(); // the panel's road to the reset
            QCOMPARE(HostCoreControl::messages().size(), 1);
        } else {
            service->Notify(529, event.section(QLatin1Char(' '), 1).toUInt(), 0);
        }
        QCOMPARE(a.warningFlags(), expected);
    }
};

QTEST_MAIN(TestLimitState)
#include "tst_limitstate.moc"
