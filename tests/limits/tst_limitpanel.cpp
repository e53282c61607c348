// The usage-limit panel: its widgets with and without the limit functions,
// the bars' states, colours and texts as the limit state computes them and the
// panel shows them, its buttons; and in the running view: its place, the
// record each period shows, a WLAN connection, the set-limit button and a
// change of language.
#include "EventCounter.h"
#include "LcProgressBar.h"
#include "LimitPanel.h"
#include "SpokenLanguage.h"
#include "UsageLimitState.h"
#include "ViewFixture.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ViewFixture;

// Lets whole sets of settings be cells of a test table, which QtTest stores as QVariant.
Q_DECLARE_METATYPE(ViewFixture::Settings)

namespace {

// Each entry has a name, its size in bytes, a type number and the key of its text, from the
// smallest unit up. GB is missing on purpose of the short tests; those that expect figures in GB
// append it themselves.
QVector<TagUnits> fluxUnits()
{
    return {{QStringLiteral("B"), 1, 0, QStringLiteral("IDS_UNIT_B")},
            {QStringLiteral("KB"), 1024, 1, QStringLiteral("IDS_UNIT_KB")},
            {QStringLiteral("MB"), 1048576, 2, QStringLiteral("IDS_UNIT_MB")}};
}

// The same three colours that colorNamed() returns, so the tables can name an expected colour
// instead of repeating its numbers.
LimitPanel::Colours colours()
{
    LimitPanel::Colours colours;
    colours.below = noWarning();
    colours.warnBeforeReached = beforeWarning();
    colours.limitReached = reachedWarning();
    return colours;
}

// The note is on unless a test says otherwise, since one test alone switches it off.
LimitPanel::Options options(bool dataBar, bool timeBar, bool note = true)
{
    LimitPanel::Options options;
    options.dataBar = dataBar;
    options.timeBar = timeBar;
    options.note = note;
    return options;
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// A state offering both limits with the limits counted in KB.
UsageLimitState limitState(const Settings& settings)
{
    // A key missing from the map reads as a null string, so a test may give just the settings it
    // is about. The lambda holds its own copy of the map.
    UsageLimitState state;
    state.setOffered(true, true);
    state.setUnitBytes(1024);
    state.load([settings](const QString& key) { return settings.value(key); });
    return state;
}

} // namespace

class TestLimitPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> m_view;

    void build(const QStringList& functions, const Settings& settings = dailyDataLimit(100, 80))
    {
        // QVERIFY leaves this helper, not the test that called it. After a failed build the
        // failure is recorded, but the calling test runs on.
        QVERIFY(m_view->build(functions, settings));
    }

    QStringList allFunctions() const { return viewFunctions() + limitFunctions(); }

    // Looks the bar up by object name in the running view; the tests of the panel alone use
    // child() instead.
    LcProgressBar* bar(const char* name) const { return m_view->find<LcProgressBar>(name); }

private slots:
    // QtTest calls init() and cleanup() around every row of a table, so no row sees the armed
    // warnings or widgets of another.
    void init() { m_view.reset(new View); }
    void cleanup() { m_view.reset(); }

    // --- the panel on its own

    // Under each bar what is left, when the period resets and when the limit
    // runs out at the period's pace; the whole figures and the daily
    // allowance in the tool tip. Noon of 12 December, 11 days of history.
    void outlookUnderEachBar_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("time");
        QTest::addColumn<quint64>("perDay"); // bytes or seconds of each day before today
        QTest::addColumn<quint64>("today");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("toolTip");

        const quint64 MB = 1048576;
        // 1048576 KB is 1024 MB. With 50 MB on each of 11 days and 20 MB today, 570 MB are used
        // and 454 MB are left.
        Settings month = dailyDataLimit(1048576, 80); // 1 GB in KB
        // Daily has to be switched off explicitly, because it wins when several periods are set.
        month.insert("radioDaily", "false");
        month.insert("radioMonthly", "true");
        // From noon on 12 December 19.5 days remain. At 50 MB a day that adds 975 MB to the 570,
        // giving 1545 MB or 1.51 GB, and the 454 MB left last 9.08 days, to 21 December. The
        // allowance spreads 454 MB over the 20 days from today to the 31st: 22.70 MB.
        QTest::newRow("runs out before the reset")
            << month << false << 50 * MB << 20 * MB << "454.00 MB left \u00b7 resets 1 Jan \u00b7 runs out 21 Dec"
            << "570.00 MB of 1.00 GB \u00b7 454.00 MB left \u00b7 resets 1 Jan \u00b7 at this pace: 1.51 GB by then, "
               "runs out 21 Dec\nDaily allowance: 22.70 MB";
        // 115 MB used plus 19.5 days at 10 MB makes 310 MB, below the limit, so no day of running
        // out is named. The allowance is 909 / 20 = 45.45 MB.
        QTest::newRow("lasts to the reset") << month << false << 10 * MB << 5 * MB
                                            << "909.00 MB left \u00b7 resets 1 Jan"
                                            << "115.00 MB of 1.00 GB \u00b7 909.00 MB left \u00b7 resets 1 Jan \u00b7 "
                                               "at this pace: 310.00 MB by then\nDaily allowance: 45.45 MB";
        // 1100 MB are used, 76 more than 1024, and 19.5 days at 100 MB lead to 3050 MB or 2.98 GB.
        // With nothing left there is neither a day of running out nor an allowance.
        QTest::newRow("over the limit") << month << false << 100 * MB << 0 * MB << "76.00 MB over \u00b7 resets 1 Jan"
                                        << "1.07 GB of 1.00 GB \u00b7 76.00 MB over \u00b7 resets 1 Jan \u00b7 at this "
                                           "pace: 2.98 GB by then";
        // A count from a start date has no reset. The texts name the start instead, and the tool
        // tip has no total for the end of the period and no daily allowance.
        Settings since = month;
        since.insert("chkRecurrence", "false");
        since.insert("startdate", "2024-12-01");
        QTest::newRow("since a start date") << since << false << 50 * MB << 20 * MB
                                            << "454.00 MB left \u00b7 since 1 Dec \u00b7 runs out 21 Dec"
                                            << "570.00 MB of 1.00 GB \u00b7 454.00 MB left \u00b7 since 1 Dec \u00b7 at "
                                               "this pace it runs out 21 Dec";
        // Two hours on each of 11 days and one today are 23 of 40 hours. The 17 hours left last
        // 8.5 days at that pace, to 21 December; 19.5 more days would bring 62 hours. Spread over
        // 20 days, 17 hours are 51 minutes a day.
        Settings hours = month;
        hours.insert("chkVolume", "false");
        hours.insert("chkTimeVolume", "true");
        hours.insert("SizeTimeVolume", "40");
        QTest::newRow("connection time") << hours << true << quint64(7200) << quint64(3600)
                                         << "17:00 hours left \u00b7 resets 1 Jan \u00b7 runs out 21 Dec"
                                         << "23:00 hours of 40:00 hours \u00b7 17:00 hours left \u00b7 resets 1 Jan "
                                            "\u00b7 at this pace: 62:00 hours by then, runs out 21 Dec\nDaily "
                                            "allowance: 0:51 hours";
        // The same settings seen through the data bar, whose limit they switch off.
        QTest::newRow("the limit off") << hours << false << 10 * MB << 5 * MB << "" << "";
    }

    void outlookUnderEachBar()
    {
        QFETCH(Settings, settings);
        QFETCH(bool, time);
        QFETCH(quint64, perDay);
        QFETCH(quint64, today);
        QFETCH(QString, line);
        QFETCH(QString, toolTip);
        // The expected texts are English, so the language must be loaded before the panel composes
        // its first line.
        const SpokenLanguage english(QStringLiteral("en"));
        QVERIFY(english.isLoaded());

        QVector<TagUnits> units = fluxUnits();
        // The limit is 1 GB and the expected texts give it in that unit, which fluxUnits() does
        // not contain.
        units << TagUnits{QStringLiteral("GB"), 1073741824, 3, QStringLiteral("IDS_UNIT_GB")};
        // Must be declared before the panel. The panel is its child but lives on the stack, so it
        // has to be destroyed first; the parent would otherwise delete it.
        QWidget left;
        LimitPanel panel(options(true, true), units, colours(), &left);
        UsageLimitState state = limitState(settings);
        // A fixed time instead of the clock keeps the dates in the expected texts valid. All times
        // in this test are built in local time, so they agree with each other in any time zone.
        const qint64 now = QDateTime(QDate(2024, 12, 12), QTime(12, 0)).toSecsSinceEpoch();
        const UsageLimitState::Span span = state.span(now, QDateTime());
        UsageLimitState::PaceDays days;
        days.periodStart = span.start;
        days.today = QDateTime(QDate(2024, 12, 12), QTime(0, 0)).toSecsSinceEpoch();
        days.tomorrow = QDateTime(QDate(2024, 12, 13), QTime(0, 0)).toSecsSinceEpoch();
        StoredStatistics records;
        // One entry for each full day from 1 to 11 December, in the series the row is about. The
        // other series gets the same number of zeros, so both cover the same days.
        for (int day = 0; day < 11; ++day)
            (time ? days.seconds : days.bytes).push_back(perDay);
        (time ? days.bytes : days.seconds).assign(11, 0);
        // The total goes into the record the period reads: the monthly one, or the one since the
        // start date. It must agree with the days above, for example 11 * 50 + 20 = 570 MB.
        NetInfoData& used = state.isRecurring() ? records.monthly : records.sinceStart;
        (time ? used.llTime : used.ullDownData) = 11 * perDay + today;
        panel.showState(state.evaluate(records, false, now, span, days));

        auto* outlook = child<QLabel>(&panel, time ? "NetInfoUIPlugin_LabelTimeOutlook" : "NetInfoUIPlugin_LabelDataOutlook");
        auto* bar = child<LcProgressBar>(&panel, time ? "NetInfoUIPlugin_ProgressVolume" : "NetInfoUIPlugin_ProgressDatavolume");
        QCOMPARE(outlook->text(), line);
        // The bar and the line beneath it carry the same tool tip, so pointing at either gives the
        // whole figures.
        QCOMPARE(outlook->toolTip(), toolTip);
        QCOMPARE(bar->toolTip(), toolTip);
    }

    void newOutlookTextLaysNothingOut()
    {
        // The line under a bar changes every second: the window must not be
        // laid out again for it, and the line keeps the width it is given.
        EventCounter requests(QEvent::LayoutRequest);
        InstalledTranslation english(QStringLiteral("en"));
        QVERIFY(english.isLoaded());

        // Declared after the event counter, so the counter outlives the widgets it is installed on
        // as a filter.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Created without a parent: addWidget() on the window's layout hands it to the window,
        // which deletes it.
        auto* panel = new LimitPanel(options(true, false), fluxUnits(), colours());
        layout->addWidget(panel);
        window.resize(400, 400);
        window.show();
        // Layout of a window on screen is what is measured, so the test waits until it is really
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        Settings month = dailyDataLimit(1048576, 80);
        month.insert("radioDaily", "false");
        month.insert("radioMonthly", "true");
        UsageLimitState state = limitState(month);
        const qint64 now = QDateTime(QDate(2024, 12, 12), QTime(12, 0)).toSecsSinceEpoch();
        const UsageLimitState::Span span = state.span(now, QDateTime());
        auto* outlook = child<QLabel>(panel, "NetInfoUIPlugin_LabelDataOutlook");
        StoredStatistics records;
        QString lastText;
        // 1, 300 and 900 MB of 1024 leave 1023, 724 and 124 MB, so the line has a new text each
        // time. The last also passes the 80 % threshold, so a change of the bar's level is covered
        // as well.
        for (quint64 used : {quint64(1) << 20, quint64(300) << 20, quint64(900) << 20}) {
            records.monthly.ullDownData = used;
            // Empty PaceDays: there is no history of days here, so the text changes with the
            // volume alone.
            panel->showState(state.evaluate(records, false, now, span, UsageLimitState::PaceDays()));
            if (lastText.isEmpty()) {
                // The first text settles the window's layout.
                for (int round = 0; round < 3; ++round)
                    QCoreApplication::processEvents();
                // The filters go in after the first round, so requests from the initial layout are
                // not counted. The casts give both list entries the same type.
                for (QWidget* watched : {static_cast<QWidget*>(&window), static_cast<QWidget*>(panel)})
                    watched->installEventFilter(&requests);
            } else {
                // Without this check the count of zero below could come from a text that did not
                // change at all.
                QVERIFY2(outlook->text() != lastText, qPrintable(lastText));
            }
            lastText = outlook->text();
            QCoreApplication::processEvents();
        }
        QCOMPARE(requests.count, 0);
        // The line fills the panel's width whatever its text needs, which is why a longer or
        // shorter text asks for no new layout.
        QCOMPARE(outlook->width(), panel->contentsRect().width());
        QCOMPARE(outlook->height(), LimitPanel::outlookLineHeight());
    }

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

        QWidget left; // where the view puts it
        // On the stack with a stack parent declared above it, so it is destroyed before that
        // parent.
        LimitPanel panel(options(dataLimit, timeLimit), fluxUnits(), colours(), &left);
        const bool anyLimit = dataLimit || timeLimit;
        QCOMPARE(panel.objectName(), QStringLiteral("NetInfoUIPlugin_WidgetVolumeLimit"));
        // Nothing is on screen in this test, so isVisible() would be false for all widgets.
        // isHidden() tells what the panel itself has decided.
        QCOMPARE(panel.isHidden(), !anyLimit);
        // 200 pixels, and the line under each bar it shows.
        const int lines = (dataLimit ? 1 : 0) + (timeLimit ? 1 : 0);
        // With both limits the height is 200 plus twice the line height and spacing; without
        // limits it is plainly 200, although the panel is then hidden.
        const int height = 200 + lines * (LimitPanel::outlookLineHeight() + panel.layout()->spacing());
        QCOMPARE(panel.height(), height);
        QCOMPARE(panel.minimumHeight(), height);
        QCOMPARE(panel.contentsMargins(), QMargins(0, 0, 0, 0));

        auto* dataLabel = child<QLabel>(&panel, "NetInfoUIPlugin_LabelDataVolume");
        auto* dataBar = child<LcProgressBar>(&panel, "NetInfoUIPlugin_ProgressDatavolume");
        auto* timeLabel = child<QLabel>(&panel, "NetInfoUIPlugin_LabelTimeVolume");
        auto* timeBar = child<LcProgressBar>(&panel, "NetInfoUIPlugin_ProgressVolume");
        auto* reset = child<QPushButton>(&panel, "NetInfoUIPlugin_ButtonResetCounter");
        auto* setLimit = child<QPushButton>(&panel, "NetInfoUIPlugin_ButtonSetLimit");
        auto* note = child<QLabel>(&panel, "NetInfoUIPlugin_LabelApproxMsg");
        auto* dataOutlook = child<QLabel>(&panel, "NetInfoUIPlugin_LabelDataOutlook");
        auto* timeOutlook = child<QLabel>(&panel, "NetInfoUIPlugin_LabelTimeOutlook");
        // All widgets exist whichever functions are on; those not offered are hidden, not left
        // out. The checks below can therefore use every pointer.
        for (QWidget* widget :
             QList<QWidget*>{dataLabel, dataBar, dataOutlook, timeLabel, timeBar, timeOutlook, reset, setLimit, note})
            QVERIFY(widget);
        // isVisibleTo() also takes the holder around the label into account, so it does not matter
        // which of the two the panel hides.
        QCOMPARE(dataOutlook->isVisibleTo(&panel), dataLimit);
        QCOMPARE(timeOutlook->isVisibleTo(&panel), timeLimit);

        // Top to bottom: caption, bar, its outlook, caption, bar, its outlook, buttons, note.
        auto* layout = qobject_cast<QVBoxLayout*>(panel.layout());
        QVERIFY(layout);
        QCOMPARE(layout->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutVerticalBox"));
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        // The row is reached through one of its buttons, as the test knows no name for the row
        // itself.
        QWidget* buttonRow = reset->parentWidget();
        // Each outlook line sits in a holder of its own.
        const QList<QWidget*> order = {dataLabel, dataBar,   dataOutlook->parentWidget(), timeLabel,
                                       timeBar,   timeOutlook->parentWidget(), buttonRow,   note};
        // The exact count makes sure that nothing besides these eight widgets, not even a stretch,
        // sits in the layout.
        QCOMPARE(layout->count(), order.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(layout->itemAt(i)->widget(), order.at(i));
        QCOMPARE(layout->itemAt(0)->alignment(), Qt::AlignLeft | Qt::AlignTop);
        // Item 6 is the button row: two groups of caption, bar and outlook come before it.
        QCOMPARE(layout->itemAt(6)->alignment(), Qt::AlignLeft | Qt::AlignTop);

        // No translation is installed in this test, so the widgets show the bare keys.
        QCOMPARE(dataLabel->text(), QStringLiteral("IDS_STA_TOTALVOLUME"));
        QCOMPARE(timeLabel->text(), QStringLiteral("IDC_STA_TIMEVOLUME"));
        for (LcProgressBar* bar : {dataBar, timeBar}) {
            QCOMPARE(bar->size(), QSize(228, 20));
            QCOMPARE(bar->minimumSize(), QSize(228, 20));
            QCOMPARE(int(bar->alignment()), 0xA4);
        }
        // Caption and bar of a limit come and go together, independently of the other limit.
        QCOMPARE(dataLabel->isHidden(), !dataLimit);
        QCOMPARE(dataBar->isHidden(), !dataLimit);
        QCOMPARE(timeLabel->isHidden(), !timeLimit);
        QCOMPARE(timeBar->isHidden(), !timeLimit);

        auto* buttons = qobject_cast<QHBoxLayout*>(buttonRow->layout());
        QVERIFY(buttons);
        QCOMPARE(buttons->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutButtonBox"));
        QCOMPARE(buttons->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(buttons->spacing(), 5);
        QCOMPARE(buttons->itemAt(0)->widget(), reset);
        QCOMPARE(buttons->itemAt(1)->widget(), setLimit);
        QCOMPARE(reset->toolTip(), QStringLiteral("IDS_BTN_RESET"));
        QCOMPARE(setLimit->toolTip(), QStringLiteral("IDC_BTN_SETLIMIT"));
        for (QPushButton* button : {reset, setLimit}) {
            QCOMPARE(button->width(), 80);
            // The buttons and the note are shared by both limits, so one offered limit is enough
            // to show them.
            QCOMPARE(button->isHidden(), !anyLimit);
        }
        QCOMPARE(note->text(), QStringLiteral("<font color='red'>IDC_VOLUMENOTES</font>"));
        QVERIFY(note->wordWrap());
        QCOMPARE(note->isHidden(), !anyLimit);
    }

    void noteFollowsItsKey()
    {
        // Both limits are on and the note alone is off. The reset button must stay, which shows
        // that the option does not hide the shared part as a whole.
        LimitPanel panel(options(true, true, false), fluxUnits(), colours());
        QVERIFY(child<QLabel>(&panel, "NetInfoUIPlugin_LabelApproxMsg")->isHidden());
        QVERIFY(!child<QPushButton>(&panel, "NetInfoUIPlugin_ButtonResetCounter")->isHidden());
    }

    void buttonsAskTheView()
    {
        // click() works on a button that is not on screen, so the panel need not be shown.
        LimitPanel panel(options(true, true), fluxUnits(), colours());
        QSignalSpy reset(&panel, &LimitPanel::resetRequested);
        QSignalSpy setLimit(&panel, &LimitPanel::setLimitRequested);
        child<QPushButton>(&panel, "NetInfoUIPlugin_ButtonResetCounter")->click();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(setLimit.count(), 0);
        child<QPushButton>(&panel, "NetInfoUIPlugin_ButtonSetLimit")->click();
        // The spies keep counting, so a reset count that is still 1 means the second button did
        // not send the first one's signal.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(setLimit.count(), 1);
    }

    void dataBar_data()
    {
        // The settings and the use are in KB, while the bar counts in bytes when the limit is on.
        // States are 0 below the warning, 1 from the warning on and 2 from the limit on. The last
        // column tells whether the evaluation arms the warnings again.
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
        // The warning starts at 80 % of 100 KB, which is 80 KB. Falling below it is what arms both
        // warnings again.
        QTest::newRow("79.9 of 100 at 80 %") << true << quint64(100) << 80u << 79.9 << 0 << "NoWarningColor"
                                             << 79.9 * kb << 100 * kb << true;
        // The threshold belongs to the warning: exactly 80 KB is already state 1.
        QTest::newRow("80 of 100 at 80 %") << true << quint64(100) << 80u << 80.0 << 1 << "BeforeWarningColor"
                                           << 80 * kb << 100 * kb << false;
        QTest::newRow("99.9 of 100 at 80 %") << true << quint64(100) << 80u << 99.9 << 1 << "BeforeWarningColor"
                                             << 99.9 * kb << 100 * kb << false;
        // The limit is inclusive too, so 100 of 100 KB is reached, not merely near.
        QTest::newRow("100 of 100 at 80 %") << true << quint64(100) << 80u << 100.0 << 2 << "ReachedWarningColor"
                                            << 100 * kb << 100 * kb << false;
        QTest::newRow("300 of 100 at 80 %") << true << quint64(100) << 80u << 300.0 << 2 << "ReachedWarningColor"
                                            << 300 * kb << 100 * kb << false;
        // A threshold of 0 means no early warning: 99 KB stays in state 0, where a plain
        // comparison with 0 KB would give 1. Use below the limit does not arm anything again in
        // this case.
        QTest::newRow("threshold 0, 99 of 100") << true << quint64(100) << 0u << 99.0 << 0 << "NoWarningColor"
                                                << 99 * kb << 100 * kb << false;
        QTest::newRow("threshold 0, 100 of 100") << true << quint64(100) << 0u << 100.0 << 2
                                                 << "ReachedWarningColor" << 100 * kb << 100 * kb << false;
        // With a limit of 0 even no use at all counts as reached, since 0 is not below 0. Value
        // and maximum are both 0, so the bar must cope with an empty range.
        QTest::newRow("limit 0, nothing used") << true << quint64(0) << 80u << 0.0 << 2 << "ReachedWarningColor"
                                               << 0.0 << 0.0 << false;
        // A limit that is off fills the bar: value and maximum are both the bare number 100, not
        // converted to bytes, whatever has been used.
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

        UsageLimitState limits = limitState({{"chkVolume", limitOn ? "true" : "false"},
                                             {"SizeVolume", QString::number(limit)},
                                             {"WarnBeforPercentage", QString::number(percent)}});
        // Starts with both warnings disarmed and the early one marked as shown, the opposite of
        // what arming again produces. Any change made by dataBar() is then visible in all three
        // flags.
        UsageLimitState::Arming disarmed;
        disarmed.dataBefore = disarmed.dataAfter = false;
        disarmed.dataBeforeShown = true;
        limits.setArming(disarmed);

        UsageLimitState::Reading reading;
        reading.hasDataBar = true;
        // This call both computes the bar and may change the arming, so the flags are read after
        // it.
        reading.dataBar = limits.dataBar(used);
        QCOMPARE(int(reading.dataBar.level), state);
        QCOMPARE(limits.arming().dataBefore, rearmed);
        QCOMPARE(limits.arming().dataAfter, rearmed);
        QCOMPARE(limits.arming().dataBeforeShown, !rearmed);

        LimitPanel panel(options(true, true), fluxUnits(), colours());
        panel.showState(reading);
        auto* bar = child<LcProgressBar>(&panel, "NetInfoUIPlugin_ProgressDatavolume");
        QCOMPARE(bar->barColor(), colorNamed(color));
        // QCOMPARE compares doubles with a small tolerance, so the rounding in 79.9 * 1024 does no
        // harm.
        QCOMPARE(double(bar->barValue()), value);
        QCOMPARE(double(bar->barMaximum()), max);
    }

    void dataBarText()
    {
        UsageLimitState limits = limitState(dailyDataLimit(100, 80));
        LimitPanel panel(options(true, true), fluxUnits(), colours());
        auto* bar = child<LcProgressBar>(&panel, "NetInfoUIPlugin_ProgressDatavolume");
        UsageLimitState::Reading reading;
        reading.hasDataBar = true;
        // 80 KB is too small for MB and is shown with two decimals in KB.
        reading.dataBar = limits.dataBar(80);
        panel.showState(reading);
        QCOMPARE(bar->barText(), QStringLiteral("80.00 IDS_UNIT_KB"));

        // With the limit off the text still tells the real use, although the bar's value no longer
        // does. 0.5 KB is 512 bytes, and bytes have no decimals.
        limits = limitState({{"chkVolume", "false"}});
        reading.dataBar = limits.dataBar(0.5);
        panel.showState(reading);
        QCOMPARE(bar->barText(), QStringLiteral("512 IDS_UNIT_B"));
        // A reading without the time bar leaves it as it was.
        QVERIFY(child<LcProgressBar>(&panel, "NetInfoUIPlugin_ProgressVolume")->barText().isEmpty());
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

        // 7199 s is 1:59:59 and shown as 1:59: seconds are cut off, not rounded. The limit of 2
        // hours becomes 7200 s. The settings in timeBar() give no warning percentage, and one
        // second short of the limit is still state 0.
        QTest::newRow("7199 s of 2 h") << true << quint64(2) << 7199.0 << 0 << "NoWarningColor"
                                       << "1:59 IDS_UNIT_HOURS" << 7199.0 << 7200.0;
        QTest::newRow("7200 s of 2 h") << true << quint64(2) << 7200.0 << 2 << "ReachedWarningColor"
                                       << "2:00 IDS_UNIT_HOURS" << 7200.0 << 7200.0;
        QTest::newRow("one and a half hours") << true << quint64(10) << 5400.0 << 0 << "NoWarningColor"
                                              << "1:30 IDS_UNIT_HOURS" << 5400.0 << 36000.0;
        // 90061 s is 25 hours and 61 seconds. Hours run on past 24 instead of turning into days.
        QTest::newRow("25 h 1 min 1 s") << true << quint64(100) << 90061.0 << 0 << "NoWarningColor"
                                        << "25:01 IDS_UNIT_HOURS" << 90061.0 << 360000.0;
        // As with the data bar, a limit of 0 is reached before any time has passed.
        QTest::newRow("limit 0, no time") << true << quint64(0) << 0.0 << 2 << "ReachedWarningColor"
                                          << "0:00 IDS_UNIT_HOURS" << 0.0 << 0.0;
        // Switched off, value and maximum are both the bare 2 hours, not 7200 s, while the text
        // keeps the real 9000 s as 2:30.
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

        // The state can be const here: unlike dataBar(), timeBar() does not change the arming.
        const UsageLimitState limits =
            limitState({{"chkTimeVolume", limitOn ? "true" : "false"}, {"SizeTimeVolume", QString::number(hours)}});
        UsageLimitState::Reading reading;
        reading.hasTimeBar = true;
        reading.timeBar = limits.timeBar(seconds);
        QCOMPARE(int(reading.timeBar.level), state);

        LimitPanel panel(options(true, true), fluxUnits(), colours());
        panel.showState(reading);
        auto* bar = child<LcProgressBar>(&panel, "NetInfoUIPlugin_ProgressVolume");
        QCOMPARE(bar->barColor(), colorNamed(color));
        QCOMPARE(bar->barText(), text);
        QCOMPARE(double(bar->barValue()), value);
        QCOMPARE(double(bar->barMaximum()), max);
    }

    void barsTellAScreenReaderWhatTheyShow_data()
    {
        QTest::addColumn<bool>("dataBar"); // else the time bar
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");

        // 512 of 1024 MB is 50 %. The description adds the limit to the figure the bar shows.
        QTest::newRow("data, limit on") << true << true << "Data volume used:" << 50 << "512.00 MB"
                                        << "512.00 MB of 1.00 GB";
        // Without a limit value and maximum are equal, so the reader hears 100 %. The description
        // then leaves out the part about the limit.
        QTest::newRow("data, limit off") << true << false << "Data volume used:" << 100 << "512.00 MB"
                                         << "512.00 MB";
        // 5400 of 7200 seconds is 75 %.
        QTest::newRow("time, limit on") << false << true << "Connection time used:" << 75 << "1:30 hours"
                                        << "1:30 hours of 2:00 hours";
        QTest::newRow("time, limit off") << false << false << "Connection time used:" << 100 << "1:30 hours"
                                         << "1:30 hours";
    }

    void barsTellAScreenReaderWhatTheyShow()
    {
        QFETCH(bool, dataBar);
        QFETCH(bool, limitOn);
        QFETCH(int, percent);

        InstalledTranslation english(QStringLiteral("en"));
        QVERIFY(english.isLoaded());
        // A limit of 1 GB, counted in MB, and one of 2 hours.
        UsageLimitState limits;
        // Built by hand because limitState() counts in KB, and this limit is counted in MB.
        limits.setOffered(true, true);
        limits.setUnitBytes(1048576);
        const Settings settings = {{"chkVolume", limitOn ? "true" : "false"},
                                   {"chkTimeVolume", limitOn ? "true" : "false"},
                                   {"SizeVolume", "1024"},
                                   {"SizeTimeVolume", "2"}};
        limits.load([settings](const QString& key) { return settings.value(key); });
        UsageLimitState::Reading reading;
        // The reading has just the bar the row is about; the other one is computed below but not
        // taken over by the panel.
        reading.hasDataBar = dataBar;
        reading.hasTimeBar = !dataBar;
        reading.dataBar = limits.dataBar(512);
        reading.timeBar = limits.timeBar(5400);

        QVector<TagUnits> units = fluxUnits();
        units.append({QStringLiteral("GB"), 1073741824, 3, QStringLiteral("IDS_UNIT_GB")});
        LimitPanel panel(options(true, true), units, colours());
        panel.showState(reading);
        auto* bar = child<LcProgressBar>(
            &panel, dataBar ? "NetInfoUIPlugin_ProgressDatavolume" : "NetInfoUIPlugin_ProgressVolume");
        // Qt keeps the interface in a cache of its own, so the test must not delete it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(accessible && accessible->valueInterface());
        QCOMPARE(accessible->role(), QAccessible::ProgressBar);
        // QTEST compares with the column of that name in the current row, which is why these three
        // columns are not fetched above.
        QTEST(accessible->text(QAccessible::Name), "name");
        QTEST(accessible->text(QAccessible::Description), "description");
        // The reader gets a percentage from 0 to 100, although the bar itself counts in bytes or
        // seconds.
        QCOMPARE(accessible->valueInterface()->currentValue().toInt(), percent);
        QCOMPARE(accessible->valueInterface()->minimumValue().toInt(), 0);
        QCOMPARE(accessible->valueInterface()->maximumValue().toInt(), 100);
        QCOMPARE(accessible->text(QAccessible::Value), QString::number(percent));
        QTEST(bar->text(), "text");
    }

    // --- in the running view

    void panelSitsBelowTheTree_data()
    {
        QTest::addColumn<bool>("anyLimit");
        QTest::newRow("with a limit") << true;
        QTest::newRow("without limits") << false;
    }

    void panelSitsBelowTheTree()
    {
        QFETCH(bool, anyLimit);
        // Offering the time limit alone is enough for the panel to appear.
        build(anyLimit ? viewFunctions() << "TIMEVOLUMELIMIT" : viewFunctions());
        auto* panel = m_view->find<LimitPanel>("NetInfoUIPlugin_WidgetVolumeLimit");
        QVERIFY(panel);
        QCOMPARE(panel->isHidden(), !anyLimit);
        auto* left = m_view->find<QWidget>("NetInfoUIPlugin_WidgetLeftAreaParent");
        QCOMPARE(left->layout()->indexOf(panel), 1); // below the tree
        QCOMPARE(left->layout()->itemAt(1)->alignment(), Qt::AlignCenter);
        // Hidden in both rows, since neither offers a data limit.
        QCOMPARE(bar("NetInfoUIPlugin_ProgressDatavolume")->isHidden(), true);
        QCOMPARE(bar("NetInfoUIPlugin_ProgressVolume")->isHidden(), !anyLimit);

        // Without limits the note moves into the tree, below an empty row.
        QTreeWidget* tree = m_view->treeWidget();
        // The tree has two rows of its own; without limits the spacer and the note make it four.
        QCOMPARE(tree->topLevelItemCount(), anyLimit ? 2 : 4);
        if (!anyLimit) {
            QTreeWidgetItem* spacer = tree->topLevelItem(2);
            QTreeWidgetItem* notes = tree->topLevelItem(3);
            // The spacer can be neither selected nor enabled, so the user cannot land on an empty
            // row.
            QVERIFY(!(spacer->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)));
            QVERIFY(spacer->text(0).isEmpty());
            QCOMPARE(notes->text(0), QStringLiteral("     IDS_NOTES"));
            QVERIFY(!notes->isHidden());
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
        // Two keys are removed at once: one for the note, the other for the row with the last
        // reset. They are checked separately below.
        functions.removeAll("STATISTICSNOTES");
        functions.removeAll("SHOWRESETSTATISTICS");
        if (anyLimit)
            functions << "DATAVOLUMELIMIT";
        build(functions);
        QVERIFY(m_view->find<QLabel>("NetInfoUIPlugin_LabelApproxMsg")->isHidden());
        QVERIFY(!isShown(m_view->row("lastReset")));
        // The row for the note is still created at index 3, and only hidden.
        if (!anyLimit)
            QVERIFY(m_view->treeWidget()->topLevelItem(3)->isHidden());
    }

    void coloursAreLookedUpByName()
    {
        // A second list: the last entry of a name wins; a name without an
        // entry gives an invalid colour.
        QByteArray config = configuration(allFunctions());
        // Renaming the entry leaves no colour under the name the view looks for. The search text
        // must match the written configuration exactly, or nothing is replaced.
        config.replace("<Color>\n<item name=\"NoWarningColor\"", "<Color>\n<item name=\"NoWarningColorX\"");
        config.replace("</vorndoc>", "<Color><item name=\"BeforeWarningColor\" R=\"1\" G=\"2\" B=\"3\"/></Color>\n"
                                     "</vorndoc>");
        QVERIFY(m_view->build(config, dailyDataLimit(100, 80)));
        LcProgressBar* data = bar("NetInfoUIPlugin_ProgressDatavolume");
        // 90 of 100 KB lies past the 80 % threshold. The colour comes from the second list, so it
        // has replaced the one given first.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 90 * 1024));
        View::fire();
        QCOMPARE(data->barColor(), QColor(1, 2, 3));
        // 10 KB is below the threshold, which asks for the renamed colour. The invalid result
        // shows that no default takes its place.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 10 * 1024));
        View::fire();
        QVERIFY(!data->barColor().isValid());
    }

    void eachPeriodShowsItsRecord_data()
    {
        QTest::addColumn<Settings>("period");
        // Each record has a volume of its own, so the figure on the bar tells which record was
        // read.
        QTest::addColumn<int>("kilobytes"); // the chosen record's volume, also its time in minutes

        QTest::newRow("daily") << Settings{{"radioDaily", "true"}} << 10;
        QTest::newRow("weekly") << Settings{{"radioDaily", "false"}, {"radioWeekly", "true"}} << 20;
        // With daily and weekly both off the monthly record is taken; the row need not set
        // radioMonthly for that.
        QTest::newRow("monthly") << Settings{{"radioDaily", "false"}, {"radioWeekly", "false"}} << 30;
        QTest::newRow("daily and weekly: daily") << Settings{{"radioDaily", "true"}, {"radioWeekly", "true"}} << 10;
        // The period buttons keep their values here, daily included, yet they have no effect once
        // recurrence is off.
        QTest::newRow("from the start date") << Settings{{"chkRecurrence", "false"}} << 40;
    }

    void eachPeriodShowsItsRecord()
    {
        QFETCH(Settings, period);
        QFETCH(int, kilobytes);

        // 1000 KB is far above all volumes used here, so the bar shows the record in bytes without
        // reaching a warning.
        Settings settings = dailyDataLimit(1000, 80);
        settings.insert("chkTimeVolume", "true");
        for (auto it = period.constBegin(); it != period.constEnd(); ++it)
            settings.insert(it.key(), it.value());
        build(allFunctions(), settings);
        // Upload and download are added: 5 + 5 KB make the 10 expected. The other records put
        // everything on one side, so a side left out would show.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(5 * 1024, 5 * 1024, 10 * 60));
        VornControl::setReport(VORN_REPORT_WEEK, 0, volumes(0, 20 * 1024, 20 * 60));
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(30 * 1024, 0, 30 * 60));
        // The count from the start date is taken from the history, not from one of the reports.
        VornControl::setHistory(volumes(40 * 1024, 0, 40 * 60));
        View::fire();

        // For the daily record this is 10 * 1024 = 10240 bytes, and 10 * 60 = 600 seconds below.
        QCOMPARE(double(bar("NetInfoUIPlugin_ProgressDatavolume")->barValue()), kilobytes * 1024.0);
        QCOMPARE(double(bar("NetInfoUIPlugin_ProgressVolume")->barValue()), kilobytes * 60.0);
    }

    void withoutAUsableUnitNothingCounts()
    {
        QVERIFY(m_view->build(allFunctions(), dailyDataLimit(100, 80), SpeedUnits));
        // Five times the limit if it were counted. Without a unit for the limit's number the view
        // must not compare the two, so the bar stays empty and no warning comes.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 500 * 1024));
        View::fire();
        LcProgressBar* data = bar("NetInfoUIPlugin_ProgressDatavolume");
        QCOMPARE(double(data->barValue()), 0.0);
        QCOMPARE(data->barColor(), noWarning());
        QVERIFY(!warnDialog());
    }

    void wlanConnectionShowsEmptyBars()
    {
        Settings settings = dailyDataLimit(100, 80);
        settings.insert("chkTimeVolume", "true");
        // A limit of one hour, so the 7200 s reported below are twice what is allowed, as the 500
        // KB are five times the data limit.
        settings.insert("SizeTimeVolume", "1");
        build(allFunctions(), settings);
        const int wlan = VORN_CONNECT_TYPE_WLAN;
        VornControl::setReport(VORN_REPORT_DAY, wlan, volumes(0, 500 * 1024, 7200));
        // The connection type of the event has to match the one the report was set for, because
        // the view reads the report for that type.
        View::fire(wlan);

        LcProgressBar* data = bar("NetInfoUIPlugin_ProgressDatavolume");
        QCOMPARE(data->barText(), QStringLiteral("0 IDS_UNIT_B"));
        QCOMPARE(data->barColor(), noWarning());
        QCOMPARE(double(data->barValue()), 0.0);
        // The maximum is the bare limit of 100, not 102400 bytes, and below it is 1 hour, not 3600
        // s. These are the figures of bars that were not evaluated.
        QCOMPARE(double(data->barMaximum()), 100.0);
        LcProgressBar* time = bar("NetInfoUIPlugin_ProgressVolume");
        QCOMPARE(time->barText(), QStringLiteral("0:00 IDS_UNIT_HOURS"));
        QCOMPARE(time->barColor(), noWarning());
        QCOMPARE(double(time->barValue()), 0.0);
        QCOMPARE(double(time->barMaximum()), 1.0);
        // Not evaluated: no warning, and none disarmed.
        QVERIFY(!warnDialog());

        // The same use over dial-up counts, and each warning shows once.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 500 * 1024, 0));
        // The time is still 0 in this report, so the data warning comes alone and can be taken
        // before the next one.
        View::fire();
        QCOMPARE(data->barColor(), reachedWarning());
        QCOMPARE(takeWarning(), QStringLiteral("IDS_BOX_WARNAFTER"));
        // The same volume with two hours added. The data warning has been given already and is not
        // repeated, so the one taken now is that for the time.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 500 * 1024, 7200));
        View::fire();
        QCOMPARE(time->barColor(), reachedWarning());
        QCOMPARE(takeWarning(), QStringLiteral("IDS_BOX_TIMEWARNAFTER"));
    }

    void setLimitButtonAsksForTheSettingsDialog()
    {
        build(allFunctions());
        Host& host = m_view->host();
        auto* setLimit = m_view->find<QPushButton>("NetInfoUIPlugin_ButtonSetLimit");
        setLimit->click();

        // One click sends one message; the list is filtered by its code, so other messages of the
        // view do not disturb the count.
        const QList<RecordingNotifyService::Call> calls = host.calls(0x260);
        QCOMPARE(calls.size(), 1);
        QVERIFY(!calls.first().extended);
        QCOMPARE(calls.first().pluginId, QString::fromLatin1(HostPluginId::LimitSettings));
        QCOMPARE(calls.first().code, 0x260u);
        // The parameter is an unsigned int, so the widget's address is narrowed in the same way
        // before it is compared.
        QCOMPARE(calls.first().param1, unsigned(reinterpret_cast<quintptr>(m_view->mainWidget())));
        QCOMPARE(calls.first().param2, 0u);
        // Earlier requests made while the view was built are in the list as well, hence the look
        // at the last two.
        const QStringList requests = host.container().requests();
        QCOMPARE(requests.mid(requests.size() - 2),
                 QStringList({"C986A689-A5F6-4215-84BD-39BA626F1F57/2011",
                              "A6CD67EE-16A0-4dbd-9ACB-34801E876418/1002"}));

        // Without a container the service found before still serves.
        HostCoreControl::setPluginContainer(nullptr);
        setLimit->click();
        QCOMPARE(host.calls(0x260).size(), 2);
        // Put back so that the view is shut down with the container it was built with.
        HostCoreControl::setPluginContainer(&host.container());
    }

    void setLimitWithoutAnyServiceSendsNothing()
    {
        // Removed before the view is built, so it has not found a service earlier that it could
        // fall back on, as it does in the test above.
        HostCoreControl::setPluginContainer(nullptr);
        build(allFunctions());
        m_view->find<QPushButton>("NetInfoUIPlugin_ButtonSetLimit")->click();
        QVERIFY(m_view->host().calls(0x260).isEmpty());
    }

    void languageChangeRetranslatesThePanel()
    {
        build(allFunctions());
        // The texts must change in the widgets that exist already; the view is not built again.
        m_view->switchLanguage();

        QCOMPARE(m_view->find<QLabel>("NetInfoUIPlugin_LabelDataVolume")->text(),
                 QStringLiteral("fr:IDS_STA_TOTALVOLUME"));
        QCOMPARE(m_view->find<QLabel>("NetInfoUIPlugin_LabelTimeVolume")->text(),
                 QStringLiteral("fr:IDC_STA_TIMEVOLUME"));
        // The prefix stands inside the markup, so just the key goes through translation and the
        // red colour is put around the result.
        QCOMPARE(m_view->find<QLabel>("NetInfoUIPlugin_LabelApproxMsg")->text(),
                 QStringLiteral("<font color='red'>fr:IDC_VOLUMENOTES</font>"));
        auto* reset = m_view->find<QPushButton>("NetInfoUIPlugin_ButtonResetCounter");
        QCOMPARE(reset->toolTip(), QStringLiteral("fr:IDS_BTN_RESET"));
        QCOMPARE(m_view->find<QPushButton>("NetInfoUIPlugin_ButtonSetLimit")->toolTip(),
                 QStringLiteral("fr:IDC_BTN_SETLIMIT"));
        QVERIFY(reset->text().startsWith(QStringLiteral("fr:")));
        // The bars' texts follow with the next update of the statistics,
        // which the language change runs.
        QCOMPARE(bar("NetInfoUIPlugin_ProgressDatavolume")->barText(), QStringLiteral("0 fr:IDS_UNIT_B"));
        // No report was set, so the figures are zero and what changes is the unit. Its text is
        // translated when the bar is filled, not kept from before.
        QCOMPARE(bar("NetInfoUIPlugin_ProgressVolume")->barText(), QStringLiteral("0:00 fr:IDS_UNIT_HOURS"));
        // A screen reader hears the new captions as the bars' names.
        QCOMPARE(bar("NetInfoUIPlugin_ProgressDatavolume")->accessibleName(), QStringLiteral("fr:IDS_STA_TOTALVOLUME"));
        QCOMPARE(bar("NetInfoUIPlugin_ProgressVolume")->accessibleName(), QStringLiteral("fr:IDC_STA_TIMEVOLUME"));
    }
};

QTEST_MAIN(TestLimitPanel)
#include "tst_limitpanel.moc"
