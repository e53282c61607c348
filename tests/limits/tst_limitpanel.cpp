// The usage-limit panel: its widgets with and without the limit functions,
// the bars' states, colours and texts, the record each period shows, a WLAN
// connection, the set-limit button and a change of language.
#include "LimitsFixture.h"

#include <QHBoxLayout>

using namespace LimitsFixture;

Q_DECLARE_METATYPE(LimitsFixture::Settings)

class TestLimitPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> m_view;

    ServiceTestAccess access() const { return m_view->access(); }

    void build(const QStringList& functions, const Settings& settings = dailyDataLimit(100, 80))
    {
        QVERIFY(m_view->build(functions, settings));
    }

    QStringList allFunctions() const { return viewFunctions() + limitFunctions(); }

private slots:
    void init()
    {
        VornControl::resetAll();
        HostCoreControl::clearMessages();
        m_view.reset(new View);
    }

    void cleanup() { m_view.reset(); }

    void panelFollowsTheLimitFunctions_data()
    {
        QTest::addColumn<bool>("dataLimit");
        QTest::addColumn<bool>("timeLimit");

        QTest::newRow("both limits") << true << true;
        QTest::newRow("data-volume limit only") << true << false;
        QTest::newRow("time limit only") << false << true;
        QTest::newRow("no limit function") << false << false;
    }

    void panelFollowsTheLimitFunctions()
    {
        QFETCH(bool, dataLimit);
        QFETCH(bool, timeLimit);

        QStringList functions = viewFunctions();
        if (dataLimit)
            functions << "DATAVOLUMELIMIT";
        if (timeLimit)
            functions << "TIMEVOLUMELIMIT";
        build(functions);
        ServiceTestAccess a = access();
        const bool anyLimit = dataLimit || timeLimit;

        QWidget* panel = a.panel();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("NetInfoUIPlugin_WidgetVolumeLimit"));
        QCOMPARE(panel->isHidden(), !anyLimit);
        QCOMPARE(panel->height(), 200);
        QCOMPARE(panel->minimumHeight(), 200);
        QCOMPARE(a.leftLayout()->indexOf(panel), 1); // below the tree
        QCOMPARE(a.leftLayout()->itemAt(1)->alignment(), Qt::AlignCenter);

        // Top to bottom: caption, bar, caption, bar, buttons, note.
        QVBoxLayout* layout = a.panelLayout();
        QCOMPARE(layout->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutVerticalBox"));
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        const QList<QWidget*> order = {a.dataLabel(), a.dataBar(), a.timeLabel(), a.timeBar(), a.buttonRow(),
                                       a.noteLabel()};
        QCOMPARE(layout->count(), order.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(layout->itemAt(i)->widget(), order.at(i));
        QCOMPARE(layout->itemAt(0)->alignment(), Qt::AlignLeft | Qt::AlignTop);

        QCOMPARE(a.dataLabel()->objectName(), QStringLiteral("NetInfoUIPlugin_LabelDataVolume"));
        QCOMPARE(a.dataLabel()->text(), QStringLiteral("IDS_STA_TOTALVOLUME"));
        QCOMPARE(a.timeLabel()->objectName(), QStringLiteral("NetInfoUIPlugin_LabelTimeVolume"));
        QCOMPARE(a.timeLabel()->text(), QStringLiteral("IDC_STA_TIMEVOLUME"));
        QCOMPARE(a.dataBar()->objectName(), QStringLiteral("NetInfoUIPlugin_ProgressDatavolume"));
        QCOMPARE(a.timeBar()->objectName(), QStringLiteral("NetInfoUIPlugin_ProgressVolume"));
        for (LcProgressBar* bar : {a.dataBar(), a.timeBar()}) {
            QCOMPARE(bar->size(), QSize(228, 20));
            QCOMPARE(bar->minimumSize(), QSize(228, 20));
            QCOMPARE(int(bar->alignment()), 0xA4);
        }
        QCOMPARE(a.dataLabel()->isHidden(), !dataLimit);
        QCOMPARE(a.dataBar()->isHidden(), !dataLimit);
        QCOMPARE(a.timeLabel()->isHidden(), !timeLimit);
        QCOMPARE(a.timeBar()->isHidden(), !timeLimit);

        auto* buttons = qobject_cast<QHBoxLayout*>(a.buttonRow()->layout());
        QVERIFY(buttons);
        QCOMPARE(buttons->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutButtonBox"));
        QCOMPARE(buttons->spacing(), 5);
        QCOMPARE(buttons->itemAt(0)->widget(), a.resetButton());
        QCOMPARE(buttons->itemAt(1)->widget(), a.setLimitButton());
        QCOMPARE(a.resetButton()->objectName(), QStringLiteral("NetInfoUIPlugin_ButtonResetCounter"));
        QCOMPARE(a.setLimitButton()->objectName(), QStringLiteral("NetInfoUIPlugin_ButtonSetLimit"));
        QCOMPARE(a.resetButton()->toolTip(), QStringLiteral("IDS_BTN_RESET"));
        QCOMPARE(a.setLimitButton()->toolTip(), QStringLiteral("IDC_BTN_SETLIMIT"));
        for (QPushButton* button : {a.resetButton(), a.setLimitButton()}) {
            QCOMPARE(button->width(), 80);
            QCOMPARE(button->isHidden(), !anyLimit);
        }
        QCOMPARE(a.noteLabel()->objectName(), QStringLiteral("NetInfoUIPlugin_LabelApproxMsg"));
        QCOMPARE(a.noteLabel()->text(), QStringLiteral("<font color='red'>IDC_VOLUMENOTES</font>"));
        QVERIFY(a.noteLabel()->wordWrap());
        QCOMPARE(a.noteLabel()->isHidden(), !anyLimit);

        // Without limits the note moves into the tree, below an empty row.
        QTreeWidget* tree = a.tree();
        QCOMPARE(tree->topLevelItemCount(), anyLimit ? 2 : 4);
        QCOMPARE(a.notes() != nullptr, !anyLimit);
        if (!anyLimit) {
            QCOMPARE(tree->topLevelItem(2), a.notesSpacer());
            QCOMPARE(tree->topLevelItem(3), a.notes());
            QVERIFY(!(a.notesSpacer()->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)));
            QVERIFY(a.notesSpacer()->text(0).isEmpty());
            QCOMPARE(a.notes()->text(0), QStringLiteral("     IDS_NOTES"));
            QVERIFY(!a.notes()->isHidden());
            QVERIFY(tree->expandsOnDoubleClick());
        }
    }

    void notesFollowTheirKey_data()
    {
        QTest::addColumn<bool>("anyLimit");
        QTest::newRow("in the panel") << true;
        QTest::newRow("in the tree") << false;
    }

    void notesFollowTheirKey()
    {
        QFETCH(bool, anyLimit);
        QStringList functions = viewFunctions();
        functions.removeAll("STATISTICSNOTES");
        functions.removeAll("SHOWRESETSTATISTICS");
        if (anyLimit)
            functions << "DATAVOLUMELIMIT";
        build(functions);
        ServiceTestAccess a = access();
        QVERIFY(a.noteLabel()->isHidden());
        QVERIFY(a.lastReset()->isHidden());
        if (!anyLimit)
            QVERIFY(a.notes()->isHidden());
    }

    void dataBar_data()
    {
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<quint64>("limit"); // KB
        QTest::addColumn<quint32>("percent");
        QTest::addColumn<double>("used");   // KB
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("color");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("rearmed");

        const double kb = 1024;
        QTest::newRow("79.9 of 100 at 80 %") << true << quint64(100) << 80u << 79.9 << 0 << "NoWarningColor"
                                             << 79.9 * kb << 100 * kb << true;
        QTest::newRow("80 of 100 at 80 %") << true << quint64(100) << 80u << 80.0 << 1 << "BeforeWarningColor"
                                           << 80 * kb << 100 * kb << false;
        QTest::newRow("99.9 of 100 at 80 %") << true << quint64(100) << 80u << 99.9 << 1 << "BeforeWarningColor"
                                             << 99.9 * kb << 100 * kb << false;
        QTest::newRow("100 of 100 at 80 %") << true << quint64(100) << 80u << 100.0 << 2 << "ReachedWarningColor"
                                            << 100 * kb << 100 * kb << false;
        QTest::newRow("300 of 100 at 80 %") << true << quint64(100) << 80u << 300.0 << 2 << "ReachedWarningColor"
                                            << 300 * kb << 100 * kb << false;
        QTest::newRow("threshold 0, 99 of 100") << true << quint64(100) << 0u << 99.0 << 0 << "NoWarningColor"
                                                << 99 * kb << 100 * kb << false;
        QTest::newRow("threshold 0, 100 of 100") << true << quint64(100) << 0u << 100.0 << 2
                                                 << "ReachedWarningColor" << 100 * kb << 100 * kb << false;
        QTest::newRow("limit 0, nothing used") << true << quint64(0) << 80u << 0.0 << 2 << "ReachedWarningColor"
                                               << 0.0 << 0.0 << false;
        QTest::newRow("limit switched off") << false << quint64(100) << 80u << 500.0 << 0 << "NoWarningColor"
                                            << 100.0 << 100.0 << false;
        QTest::newRow("limit switched off, limit 0") << false << quint64(0) << 80u << 500.0 << 0
                                                     << "NoWarningColor" << 0.0 << 0.0 << false;
    }

    void dataBar()
    {
        QFETCH(bool, limitOn);
        QFETCH(quint64, limit);
        QFETCH(quint32, percent);
        QFETCH(double, used);
        QFETCH(int, state);
        QFETCH(QString, color);
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(bool, rearmed);

        build(allFunctions());
        ServiceTestAccess a = access();
        a.dataLimitOn() = limitOn;
        a.dataLimit() = limit;
        a.warnPercent() = percent;
        a.dataBeforeArmed() = a.dataAfterArmed() = false;
        a.dataBeforeShown() = true;

        QCOMPARE(a.showDataColorPrompt(used), state);
        LcProgressBar* bar = a.dataBar();
        QCOMPARE(bar->barColor(), colorNamed(color));
        QCOMPARE(double(bar->barValue()), value);
        QCOMPARE(double(bar->barMaximum()), max);
        QCOMPARE(a.dataBeforeArmed(), rearmed);
        QCOMPARE(a.dataAfterArmed(), rearmed);
        QCOMPARE(a.dataBeforeShown(), !rearmed);
    }

    void dataBarText()
    {
        build(allFunctions());
        ServiceTestAccess a = access();
        a.showDataColorPrompt(80);
        QCOMPARE(a.dataBar()->barText(), QStringLiteral("80.00 IDS_UNIT_KB"));
        a.dataLimitOn() = false;
        a.showDataColorPrompt(0.5);
        QCOMPARE(a.dataBar()->barText(), QStringLiteral("512 IDS_UNIT_B"));
    }

    void timeBar_data()
    {
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<quint64>("hours");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");

        QTest::newRow("7199 s of 2 h") << true << quint64(2) << 7199.0 << 0 << "NoWarningColor"
                                       << "1:59 IDS_UNIT_HOURS" << 7199.0 << 7200.0;
        QTest::newRow("7200 s of 2 h") << true << quint64(2) << 7200.0 << 2 << "ReachedWarningColor"
                                       << "2:00 IDS_UNIT_HOURS" << 7200.0 << 7200.0;
        QTest::newRow("one and a half hours") << true << quint64(10) << 5400.0 << 0 << "NoWarningColor"
                                              << "1:30 IDS_UNIT_HOURS" << 5400.0 << 36000.0;
        QTest::newRow("25 h 1 min 1 s") << true << quint64(100) << 90061.0 << 0 << "NoWarningColor"
                                        << "25:01 IDS_UNIT_HOURS" << 90061.0 << 360000.0;
        QTest::newRow("limit 0, no time") << true << quint64(0) << 0.0 << 2 << "ReachedWarningColor"
                                          << "0:00 IDS_UNIT_HOURS" << 0.0 << 0.0;
        QTest::newRow("limit switched off") << false << quint64(2) << 9000.0 << 0 << "NoWarningColor"
                                            << "2:30 IDS_UNIT_HOURS" << 2.0 << 2.0;
    }

    void timeBar()
    {
        QFETCH(bool, limitOn);
        QFETCH(quint64, hours);
        QFETCH(double, seconds);
        QFETCH(int, state);
        QFETCH(QString, color);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(double, max);

        build(allFunctions());
        ServiceTestAccess a = access();
        a.timeLimitOn() = limitOn;
        a.timeLimit() = hours;
        QCOMPARE(a.showTimeColorPrompt(seconds), state);
        LcProgressBar* bar = a.timeBar();
        QCOMPARE(bar->barColor(), colorNamed(color));
        QCOMPARE(bar->barText(), text);
        QCOMPARE(double(bar->barValue()), value);
        QCOMPARE(double(bar->barMaximum()), max);
    }

    void coloursAreLookedUpByName()
    {
        // A second list: the last entry of a name wins; a name without an
        // entry gives an invalid colour.
        QByteArray config = configuration(allFunctions());
        config.replace("<Color>\n<item name=\"NoWarningColor\"", "<Color>\n<item name=\"NoWarningColorX\"");
        config.replace("</vorndoc>", "<Color><item name=\"BeforeWarningColor\" R=\"1\" G=\"2\" B=\"3\"/></Color>\n"
                                     "</vorndoc>");
        QVERIFY(m_view->build(config, dailyDataLimit(100, 80)));
        ServiceTestAccess a = access();
        QCOMPARE(a.showDataColorPrompt(90), 1);
        QCOMPARE(a.dataBar()->barColor(), QColor(1, 2, 3));
        QCOMPARE(a.showDataColorPrompt(10), 0);
        QVERIFY(!a.dataBar()->barColor().isValid());
    }

    void eachPeriodShowsItsRecord_data()
    {
        QTest::addColumn<Settings>("period");
        QTest::addColumn<int>("kilobytes"); // the chosen record's volume, also its time in minutes

        QTest::newRow("daily") << Settings{{"radioDaily", "true"}} << 10;
        QTest::newRow("weekly") << Settings{{"radioDaily", "false"}, {"radioWeekly", "true"}} << 20;
        QTest::newRow("monthly") << Settings{{"radioDaily", "false"}, {"radioWeekly", "false"}} << 30;
        QTest::newRow("daily and weekly: daily") << Settings{{"radioDaily", "true"}, {"radioWeekly", "true"}} << 10;
        QTest::newRow("from the start date") << Settings{{"chkRecurrence", "false"}} << 40;
    }

    void eachPeriodShowsItsRecord()
    {
        QFETCH(Settings, period);
        QFETCH(int, kilobytes);

        Settings settings = dailyDataLimit(1000, 80);
        settings.insert("chkTimeVolume", "true");
        for (auto it = period.constBegin(); it != period.constEnd(); ++it)
            settings.insert(it.key(), it.value());
        build(allFunctions(), settings);
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(5 * 1024, 5 * 1024, 10 * 60));
        VornControl::setReport(VORN_REPORT_WEEK, 0, volumes(0, 20 * 1024, 20 * 60));
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(30 * 1024, 0, 30 * 60));
        VornControl::setHistory(volumes(40 * 1024, 0, 40 * 60));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));

        ServiceTestAccess a = access();
        QCOMPARE(double(a.dataBar()->barValue()), kilobytes * 1024.0);
        QCOMPARE(double(a.timeBar()->barValue()), kilobytes * 60.0);
    }

    void withoutAUsableUnitNothingCounts()
    {
        QVERIFY(m_view->build(allFunctions(), dailyDataLimit(100, 80), false));
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 500 * 1024));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        ServiceTestAccess a = access();
        QCOMPARE(double(a.dataBar()->barValue()), 0.0);
        QCOMPARE(a.dataBar()->barColor(), noWarning());
        QVERIFY(!warnDialog());
    }

    void wlanConnectionShowsEmptyBars()
    {
        Settings settings = dailyDataLimit(100, 80);
        settings.insert("chkTimeVolume", "true");
        settings.insert("SizeTimeVolume", "1");
        build(allFunctions(), settings);
        const int wlan = VORN_CONNECT_TYPE_WLAN;
        VornControl::setReport(VORN_REPORT_DAY, wlan, volumes(0, 500 * 1024, 7200));
        QVERIFY(VornControl::fireStatisticsEvent(true, wlan));

        ServiceTestAccess a = access();
        LcProgressBar* data = a.dataBar();
        QCOMPARE(data->barText(), QStringLiteral("0 IDS_UNIT_B"));
        QCOMPARE(data->barColor(), noWarning());
        QCOMPARE(double(data->barValue()), 0.0);
        QCOMPARE(double(data->barMaximum()), 100.0);
        LcProgressBar* time = a.timeBar();
        QCOMPARE(time->barText(), QStringLiteral("0:00 IDS_UNIT_HOURS"));
        QCOMPARE(time->barColor(), noWarning());
        QCOMPARE(double(time->barValue()), 0.0);
        QCOMPARE(double(time->barMaximum()), 1.0);
        // Not evaluated: no warning, nothing disarmed.
        QVERIFY(!warnDialog());
        QVERIFY(a.dataAfterArmed());
        QVERIFY(a.timeAfterArmed());

        // The same use over dial-up counts.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 500 * 1024, 7200));
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QCOMPARE(data->barColor(), reachedWarning());
        QCOMPARE(time->barColor(), reachedWarning());
    }

    void setLimitButtonAsksForTheSettingsDialog()
    {
        build(allFunctions());
        ServiceTestAccess a = access();
        Host& host = m_view->host();
        a.setLimitButton()->click();

        const QList<RecordingNotifyService::Call> calls = host.calls(0x260);
        QCOMPARE(calls.size(), 1);
        QVERIFY(!calls.first().extended);
        QCOMPARE(calls.first().pluginId, QString::fromLatin1(HostPluginId::LimitSettings));
        QCOMPARE(calls.first().code, 0x260u);
        QCOMPARE(calls.first().param1, unsigned(reinterpret_cast<quintptr>(a.mainWidget())));
        QCOMPARE(calls.first().param2, 0u);
        const QStringList requests = host.container().requests();
        QCOMPARE(requests.mid(requests.size() - 2),
                 QStringList({"C986A689-A5F6-4215-84BD-39BA626F1F57/2011",
                              "A6CD67EE-16A0-4dbd-9ACB-34801E876418/1002"}));

        // Without a container the service found before still serves.
        HostCoreControl::setPluginContainer(nullptr);
        a.setLimitButton()->click();
        QCOMPARE(host.calls(0x260).size(), 2);
        HostCoreControl::setPluginContainer(&host.container());
    }

    void setLimitWithoutAnyServiceSendsNothing()
    {
        HostCoreControl::setPluginContainer(nullptr);
        build(allFunctions());
        access().setLimitButton()->click();
        QVERIFY(m_view->host().calls(0x260).isEmpty());
    }

    void languageChangeRetranslatesThePanel()
    {
        build(allFunctions());
        PrefixTranslator french(QStringLiteral("fr:"));
        QCoreApplication::installTranslator(&french);
        m_view->service()->Notify(320, 0, 0);
        QCoreApplication::removeTranslator(&french);

        ServiceTestAccess a = access();
        QCOMPARE(a.dataLabel()->text(), QStringLiteral("fr:IDS_STA_TOTALVOLUME"));
        QCOMPARE(a.timeLabel()->text(), QStringLiteral("fr:IDC_STA_TIMEVOLUME"));
        QCOMPARE(a.noteLabel()->text(), QStringLiteral("<font color='red'>fr:IDC_VOLUMENOTES</font>"));
        QCOMPARE(a.resetButton()->toolTip(), QStringLiteral("fr:IDS_BTN_RESET"));
        QCOMPARE(a.setLimitButton()->toolTip(), QStringLiteral("fr:IDC_BTN_SETLIMIT"));
        QVERIFY(a.resetButton()->text().startsWith(QStringLiteral("fr:")));
        // The bars' texts follow with the next update of the statistics,
        // which the language change runs.
        QCOMPARE(a.dataBar()->barText(), QStringLiteral("0 fr:IDS_UNIT_B"));
    }
};

QTEST_MAIN(TestLimitPanel)
#include "tst_limitpanel.moc"
