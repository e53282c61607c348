// The usage-limit warnings: when each shows, the warning dialog and its
// disconnect option, the disconnect request, and the whole road from the
// device's events to the bar's colours and the two data warnings.
#include "EventCounter.h"
#include "LcProgressBar.h"
#include "NetInfoClock.h"
#include "SpokenLanguage.h"
#include "UsageLimitState.h"
#include "ViewFixture.h"
#include "WarnPrompt.h"

#include <QCheckBox>
#include <QLayout>
#include <QSignalSpy>

using namespace ViewFixture;

// Levels of the usage bar in the order of the updates: 0 is below the threshold, 1 past the
// threshold, 2 at the limit or past it. The tests cast them to UsageLimitState::Level.
typedef QList<int> LevelList;

namespace {

// These are the text keys, not the texts. With no translation installed a key is shown as it is,
// so a test can tell the warnings apart by it.
const QString Before = QStringLiteral("IDS_BOX_WARNBEFORE");
const QString After = QStringLiteral("IDS_BOX_WARNAFTER");
const QString TimeBefore = QStringLiteral("IDS_BOX_TIMEWARNBEFORE");
const QString TimeAfter = QStringLiteral("IDS_BOX_TIMEWARNAFTER");

// Sets only the switches. No limit is needed, because the rule tests hand the level in directly.
// timeArmed drives both time flags through the store; the data warnings start armed whatever is
// passed.
UsageLimitState limitState(bool warnBefore, bool warnAfter, bool timeArmed = true)
{
    const Settings settings = {{"chkWarnbefore", warnBefore ? "true" : "false"},
                               {"chkWarnAfter", warnAfter ? "true" : "false"},
                               {"ShowTimeWarnBefor", timeArmed ? "true" : "false"},
                               {"ShowTimeWarnAfter", timeArmed ? "true" : "false"}};
    UsageLimitState state;
    state.setOffered(true, true);
    state.load([settings](const QString& key) { return settings.value(key); });
    return state;
}

} // namespace

// Works on three layers: the rules that pick a warning, asked of a bare UsageLimitState; the
// dialog, shown through a WarnPrompt of the test's own; and the whole view, where device reports
// or Notify() calls lead to a dialog or to a request to the host. warnDialog() and dialogChild()
// find the dialog from outside, whichever object made it.
class TestLimitWarnings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> m_view;
    // Exists in the view tests too, but makes no dialog until ShowWarnDlg() is called, so the
    // dialog found there is the view's.
    std::unique_ptr<WarnPrompt> m_prompt;
    QWidget m_parent;

    void build(const Settings& settings = dailyDataLimit(100, 80))
    {
        QVERIFY(m_view->build(viewFunctions() + limitFunctions(), settings));
    }

    // Brings a data warning up as the device's figures do: the daily use
    // falls below the threshold, which arms the warning, then crosses it.
    void warnThroughTheView()
    {
        // With the default limit of 100 KB and a threshold of 80 percent, 10 KB is below the mark
        // and 90 KB lies between the mark and the limit. The low report makes the helper usable
        // more than once in a test: each call arms the warning and sets it off anew.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 10 * 1024));
        View::fire();
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 90 * 1024));
        View::fire();
        QVERIFY(warnDialog() && warnDialog()->isVisible());
    }

private slots:
    void init()
    {
        m_view.reset(new View);
        m_prompt.reset(new WarnPrompt);
    }

    void cleanup()
    {
        m_prompt.reset();
        m_view.reset();
        // The dialog has no parent that would delete it, so it has to go with its prompt or its
        // view. One left over would be found by the next test.
        QVERIFY(!warnDialog());
    }

    void dataWarningRule_data()
    {
        QTest::addColumn<bool>("warnBefore");
        QTest::addColumn<bool>("warnAfter");
        QTest::addColumn<LevelList>("levels"); // of the bar, one update each
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("crossing the threshold") << true << true << LevelList{0, 1, 1, 1} << QStringList{Before};
        QTest::newRow("threshold, then the limit") << true << true << LevelList{0, 1, 2, 2}
                                                   << QStringList{Before, After};
        // When one update jumps over both marks, only the warning after the limit shows, and the
        // skipped one is not made up for on the next update.
        QTest::newRow("past both marks, both wanted") << true << true << LevelList{0, 2, 2} << QStringList{After};
        // With the "after" warning switched off, the "before" warning steps in even though the
        // limit is already passed. It shows once; going back to level 1 does not bring it up
        // again.
        QTest::newRow("past both marks, only before wanted") << true << false << LevelList{0, 2, 2, 1}
                                                             << QStringList{Before};
        QTest::newRow("only after wanted") << false << true << LevelList{1, 1, 2, 2} << QStringList{After};
        QTest::newRow("no warning wanted") << false << false << LevelList{1, 2} << QStringList();
    }

    void dataWarningRule()
    {
        QFETCH(bool, warnBefore);
        QFETCH(bool, warnAfter);
        QFETCH(LevelList, levels);
        QFETCH(QStringList, shown);

        // One state serves the whole list of levels, because dataWarning() uses up the arming as
        // it answers. A fresh state for each level would warn every time.
        UsageLimitState state = limitState(warnBefore, warnAfter);
        QStringList actual;
        for (int level : levels) {
            const UsageLimitState::Warning warning = state.dataWarning(UsageLimitState::Level(level));
            if (warning != UsageLimitState::NoWarning)
                actual << UsageLimitState::warningKey(warning);
        }
        QCOMPARE(actual, shown);
    }

    void timeWarningRule_data()
    {
        QTest::addColumn<bool>("warnBefore");
        QTest::addColumn<bool>("warnAfter");
        QTest::addColumn<bool>("armed"); // both time warnings, by the store
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("limit reached") << true << true << true << LevelList{0, 2, 2, 2} << QStringList{TimeAfter};
        QTest::newRow("disarmed by the store") << true << true << false << LevelList{1, 2} << QStringList();
        // Unlike the data rule, the time rule does not fall back on the "before" warning when the
        // limit is reached and "after" is off.
        QTest::newRow("warn-after switched off") << true << false << true << LevelList{2, 2} << QStringList();
        // The second update at level 1 stays silent and level 2 still brings its own warning, so
        // each of the two has its own arming.
        QTest::newRow("before state") << true << true << true << LevelList{1, 1, 2}
                                      << QStringList{TimeBefore, TimeAfter};
    }

    void timeWarningRule()
    {
        QFETCH(bool, warnBefore);
        QFETCH(bool, warnAfter);
        QFETCH(bool, armed);
        QFETCH(LevelList, levels);
        QFETCH(QStringList, shown);

        UsageLimitState state = limitState(warnBefore, warnAfter, armed);
        QStringList actual;
        for (int level : levels) {
            const UsageLimitState::Warning warning = state.timeWarning(UsageLimitState::Level(level));
            if (warning != UsageLimitState::NoWarning)
                actual << UsageLimitState::warningKey(warning);
        }
        QCOMPARE(actual, shown);
    }

    void dialogHasItsNamesAndTexts()
    {
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("over the limit"), true);
        QDialog* dialog = warnDialog();
        QVERIFY(dialog);
        // The parent handed to ShowWarnDlg() does not become the dialog's parent, so the dialog is
        // a window of its own.
        QVERIFY(!dialog->parent());
        QVERIFY(dialog->isVisible());
        // Being non-modal, the dialog does not hold up ShowWarnDlg(). The device's events go on
        // while it is open, and later tests rely on that.
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("IDS_BOX_WARNTITLE"));
        QCOMPARE(dialog->size(), QSize(430, 170));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

        auto* content = dialogChild<QWidget>("WarnDlg_WidgetMain");
        QVERIFY(content);
        QCOMPARE(content->layout()->objectName(), QStringLiteral("WarnDlg_layoutMain"));
        auto* label = dialogChild<QLabel>("WarnDlg_LabelWarn");
        QCOMPARE(label->text(), QStringLiteral("over the limit"));
        QVERIFY(label->wordWrap());
        auto* checkBox = dialogChild<QCheckBox>("WarnDlg_CheckBox");
        QCOMPARE(checkBox->text(), QStringLiteral("IDS_DISCONNECTDIALUP"));
        QVERIFY(!checkBox->isChecked());
        auto* ok = dialogChild<QPushButton>("WarnDlg_ButtonOk");
        QCOMPARE(ok->text(), QStringLiteral("IDS_BOX_WARNIDOK"));
        QCOMPARE(content->layout()->indexOf(label), 0);
        QCOMPARE(content->layout()->indexOf(checkBox), 1);
    }

    void checkBoxNeedsAConnection_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("dial-up up") << true;
        QTest::newRow("no connection") << false;
    }

    void checkBoxNeedsAConnection()
    {
        QFETCH(bool, connected);
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("a"), connected);
        QCOMPARE(dialogChild<QCheckBox>("WarnDlg_CheckBox")->isEnabled(), connected);
        // Each warning decides again.
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("b"), !connected);
        QCOMPARE(dialogChild<QCheckBox>("WarnDlg_CheckBox")->isEnabled(), !connected);
    }

    void tickThenOkDisconnectsOnce()
    {
        QSignalSpy disconnect(m_prompt.get(), &WarnPrompt::DisConnectDialup);
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("a"), true);
        auto* checkBox = dialogChild<QCheckBox>("WarnDlg_CheckBox");
        auto* ok = dialogChild<QPushButton>("WarnDlg_ButtonOk");
        // A check box reacts only on its mark and its text, not over its full width. A click in
        // the middle could miss both, so the click goes near the left edge.
        QTest::mouseClick(checkBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, checkBox->height() / 2));
        QVERIFY(checkBox->isChecked());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(disconnect.count(), 1);
        // OK clears the tick as well as sending the request, so the choice does not carry over to
        // the next warning.
        QVERIFY(!checkBox->isChecked());
        QVERIFY(!warnDialog()->isVisible());

        // OK without a tick disconnects nothing.
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("b"), true);
        ok->click();
        QCOMPARE(disconnect.count(), 1);
    }

    void secondWarningReplacesTheText()
    {
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("first"), true);
        dialogChild<QCheckBox>("WarnDlg_CheckBox")->click();
        QDialog* dialog = warnDialog();
        // Shown while the first warning is still open with its box ticked. The same dialog takes
        // the new text and keeps the tick, since the user has not answered yet.
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("second"), true);
        QCOMPARE(warnDialog(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(warnText(), QStringLiteral("second"));
        QVERIFY(dialogChild<QCheckBox>("WarnDlg_CheckBox")->isChecked());
        int dialogs = 0;
        // Adds 1 for each top-level window with the dialog's name, visible or not, so a hidden
        // second dialog would be counted as well.
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogs += widget->objectName() == QLatin1String("WarnDlg_ExtendedDlg");
        QCOMPARE(dialogs, 1);
    }

    void closingTheWindowKeepsTheTick()
    {
        QSignalSpy disconnect(m_prompt.get(), &WarnPrompt::DisConnectDialup);
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("a"), true);
        dialogChild<QCheckBox>("WarnDlg_CheckBox")->click();
        // Closing the window only hides it. It is not an answer: no request goes out and the tick
        // waits for the next warning, where OK acts on it.
        warnDialog()->close();
        QVERIFY(!warnDialog()->isVisible());
        QCOMPARE(disconnect.count(), 0);

        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("b"), true);
        QVERIFY(dialogChild<QCheckBox>("WarnDlg_CheckBox")->isChecked());
        dialogChild<QPushButton>("WarnDlg_ButtonOk")->click();
        QCOMPARE(disconnect.count(), 1);
    }

    void disabledBoxIsUnticked()
    {
        // Ticked, then the dialog closed with its window button.
        QSignalSpy disconnect(m_prompt.get(), &WarnPrompt::DisConnectDialup);
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("a"), true);
        dialogChild<QCheckBox>("WarnDlg_CheckBox")->click();
        warnDialog()->close();

        // The next warning comes while no connection is up.
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("b"), false);
        auto* checkBox = dialogChild<QCheckBox>("WarnDlg_CheckBox");
        QVERIFY(!checkBox->isEnabled());
        QVERIFY(!checkBox->isChecked());
        dialogChild<QPushButton>("WarnDlg_ButtonOk")->click();
        QCOMPARE(disconnect.count(), 0);

        // With a connection again the box starts unticked.
        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("c"), true);
        // The pointer from the previous warning still holds because the dialog is reused. The tick
        // was dropped when the box was disabled, not just hidden by it, so enabling the box does
        // not bring it back.
        QVERIFY(checkBox->isEnabled());
        QVERIFY(!checkBox->isChecked());
    }

    void noDisconnectRequestWithoutAConnection_data()
    {
        QTest::addColumn<QString>("after"); // what follows the loss of the connection

        QTest::newRow("the next warning") << "warning";
        QTest::newRow("OK after the connection went") << "";
        QTest::newRow("a warning on the next connection") << "reconnect";
    }

    void noDisconnectRequestWithoutAConnection()
    {
        QFETCH(QString, after);

        build();
        CNetInfoUIService* service = m_view->service();
        service->Notify(529, 1, 0);
        warnThroughTheView();
        auto* checkBox = dialogChild<QCheckBox>("WarnDlg_CheckBox");
        // The tick is set while connected and the window closed without OK, so the choice is still
        // pending when the connection goes.
        checkBox->click();
        warnDialog()->close();
        service->Notify(529, 0, 0);
        if (after == QLatin1String("reconnect"))
            service->Notify(529, 1, 0);
        if (!after.isEmpty()) {
            warnThroughTheView();
            // The tick was for the connection that went.
            QVERIFY(!checkBox->isChecked());
        }
        // click() works on a hidden button too, so the row without a further warning presses OK on
        // the closed dialog and still may not send anything.
        dialogChild<QPushButton>("WarnDlg_ButtonOk")->click();
        QVERIFY(m_view->host().calls(0x212).isEmpty());
    }

    void dialogFollowsTheLanguage()
    {
        // Both calls come before any warning was shown. They have to cope without a dialog and
        // must not create one.
        m_prompt->SettingLanguage(QStringLiteral("nothing to translate yet"));
        m_prompt->CloseDlg();
        QVERIFY(!warnDialog());

        m_prompt->ShowWarnDlg(&m_parent, QStringLiteral("a"), true);
        {
            // The braces end the life of the prefix as soon as the texts are renewed, so the
            // checks below read what the dialog itself holds.
            const InstalledPrefix french(QStringLiteral("fr:"));
            m_prompt->SettingLanguage(QStringLiteral("fr:a"));
        }
        // The warning text is set as it is passed in, already translated by the caller, while the
        // title, the check box and the button are looked up by the prompt itself.
        QCOMPARE(warnText(), QStringLiteral("fr:a"));
        QCOMPARE(warnDialog()->windowTitle(), QStringLiteral("fr:IDS_BOX_WARNTITLE"));
        QCOMPARE(dialogChild<QCheckBox>("WarnDlg_CheckBox")->text(), QStringLiteral("fr:IDS_DISCONNECTDIALUP"));
        QCOMPARE(dialogChild<QPushButton>("WarnDlg_ButtonOk")->text(), QStringLiteral("fr:IDS_BOX_WARNIDOK"));
    }

    void viewOffersTheDisconnectOnlyWhileConnected()
    {
        build();
        warnThroughTheView();
        QVERIFY(!dialogChild<QCheckBox>("WarnDlg_CheckBox")->isEnabled());
        // Takes the first warning away, so that the next check looks at a warning raised after the
        // connection came up.
        takeWarning();

        m_view->service()->Notify(529, 1, 0);
        warnThroughTheView();
        QVERIFY(dialogChild<QCheckBox>("WarnDlg_CheckBox")->isEnabled());
    }

    void lostConnectionClosesTheWarning()
    {
        build();
        CNetInfoUIService* service = m_view->service();
        service->Notify(529, 1, 0);
        warnThroughTheView();
        service->Notify(529, 8, 0); // still connected
        QVERIFY(warnDialog()->isVisible());
        service->Notify(529, 0, 0);
        QVERIFY(!warnDialog()->isVisible());

        // The same state again still closes a warning.
        warnThroughTheView();
        // State 0 was already reported above, so nothing changes for the view, yet the open
        // warning must close. The close may not depend on a change of state.
        service->Notify(529, 0, 0);
        QVERIFY(!warnDialog()->isVisible());
    }

    void openWarningFollowsTheLanguage()
    {
        build();
        warnThroughTheView();
        m_view->switchLanguage();
        QCOMPARE(warnText(), QStringLiteral("fr:IDS_BOX_WARNBEFORE"));
    }

    void disconnectRequest_data()
    {
        QTest::addColumn<bool>("dialupPlugin");
        QTest::addColumn<QString>("target");

        QTest::newRow("dial-up plug-in") << true << QString::fromLatin1(HostPluginId::Dialup);
        QTest::newRow("fallback") << false << QString::fromLatin1(HostPluginId::DialupFallback);
    }

    void disconnectRequest()
    {
        QFETCH(bool, dialupPlugin);
        QFETCH(QString, target);

        // Added before the view is built. With the dial-up plug-in present the request goes to it,
        // and without it to the fallback id.
        if (dialupPlugin)
            m_view->host().addDialupPlugin();
        build();
        m_view->service()->Notify(529, 1, 0);
        warnThroughTheView();
        dialogChild<QCheckBox>("WarnDlg_CheckBox")->click();
        dialogChild<QPushButton>("WarnDlg_ButtonOk")->click();

        const QList<RecordingNotifyService::Call> calls = m_view->host().calls(0x212);
        QCOMPARE(calls.size(), 1);
        // The request is a plain call with both parameters 0, and it goes out exactly once for one
        // OK.
        QVERIFY(!calls.first().extended);
        QCOMPARE(calls.first().pluginId, target);
        QCOMPARE(calls.first().code, 0x212u);
        QCOMPARE(calls.first().param1, 0u);
        QCOMPARE(calls.first().param2, 0u);
    }

    void disconnectWithoutAServiceIsDropped()
    {
        // Without a container there is no one to take the request. Pressing OK with the box ticked
        // has to pass quietly, and the recording service must see nothing.
        HostCoreControl::setPluginContainer(nullptr);
        build();
        m_view->service()->Notify(529, 1, 0);
        warnThroughTheView();
        dialogChild<QCheckBox>("WarnDlg_CheckBox")->click();
        dialogChild<QPushButton>("WarnDlg_ButtonOk")->click();
        QVERIFY(m_view->host().calls(0x212).isEmpty());
    }

    void dataUseRunsThroughTheThresholdAndTheLimit()
    {
        build(dailyDataLimit(100, 80));
        m_view->service()->Notify(529, 1, 0);
        auto* bar = m_view->find<LcProgressBar>("NetInfoUIPlugin_ProgressDatavolume");
        EventCounter shows(QEvent::Show);

        // Daily use in KB after each event, and what the user sees.
        const QList<int> use = {10, 50, 85, 90, 99, 100, 120, 150};
        // One entry for each step of use. 85 is the first value past the 80 percent threshold, and
        // exactly 100 already counts as reached, not just what lies above it.
        const QStringList colors = {"NoWarningColor",     "NoWarningColor",      "BeforeWarningColor",
                                    "BeforeWarningColor", "BeforeWarningColor",  "ReachedWarningColor",
                                    "ReachedWarningColor", "ReachedWarningColor"};
        const QStringList warnings = {"", "", Before, "", "", After, "", ""};
        for (int i = 0; i < use.size(); ++i) {
            // Half of the use goes into each of the two figures, so the bar reaches the expected
            // value only if both are added: for 85 KB, twice 43520 bytes make 87040.
            VornControl::setReport(VORN_REPORT_DAY, 0, volumes(quint64(use.at(i)) * 512, quint64(use.at(i)) * 512));
            View::fire();
            // The dialog does not exist before the first warning, so the filter can only be
            // installed once it appears. The property marks it as done; otherwise the extra count
            // would be added on every further round.
            if (warnDialog() && !warnDialog()->property("counted").toBool()) {
                warnDialog()->installEventFilter(&shows);
                warnDialog()->setProperty("counted", true);
                ++shows.count; // the first show came before the filter
            }
            QCOMPARE(bar->barColor(), colorNamed(colors.at(i)));
            QCOMPARE(double(bar->barValue()), use.at(i) * 1024.0);
            QCOMPARE(takeWarning(), warnings.at(i));
        }
        // Two shows for eight events: the silent steps did not bring the window up even for a
        // moment.
        QCOMPARE(shows.count, 2);
    }

    void newDayWarnsAboutTheTimeAgain()
    {
        Settings settings = dailyDataLimit(100, 80);
        settings.insert("chkVolume", "false");
        settings.insert("chkTimeVolume", "true");
        settings.insert("SizeTimeVolume", "1");
        build(settings);

        QStringList shown;
        // The limit is one hour, and exactly 3600 seconds already count as reached. 4000 stays
        // silent because the warning is used up, the fall to 60 arms it, and 3700 sets it off
        // again.
        const QList<qint64> seconds = {1800, 3600, 4000, 60, 3000, 3700};
        for (qint64 time : seconds) {
            VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 0, time));
            View::fire();
            shown << takeWarning();
        }
        // The time fell: a new day, which arms the warning again.
        QCOMPARE(shown, QStringList({"", TimeAfter, "", "", "", TimeAfter}));
    }

    // The warning says the numbers: used, limit and since when, in the
    // language the host speaks, and again when it changes.
    void warningSaysTheFiguresInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("figures");
        // 1.37 MB and 1.00 MB are the use and the limit set below, and 1 Dec is the start of the
        // month in which the fixed clock stands.
        QTest::newRow("English") << "en" << "You have reached your data volume limit."
                                 << "1.37 MB of 1.00 MB used since 1 Dec";
        QTest::newRow("German") << "de" << "Sie haben Ihr Datenvolumen-Limit erreicht."
                                << "1.37 MB von 1.00 MB verbraucht seit 1. Dez.";
        // The amounts keep Western digits while the day of the date is written with an
        // Arabic-Indic one, so the two parts are not formatted alike.
        QTest::newRow("Arabic") << "ar" << "لقد بلغت حد حجم البيانات."
                                << "تم استخدام 1.37 م.بايت من 1.00 م.بايت منذ ١ ديسمبر";
    }

    void warningSaysTheFiguresInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, warning);
        QFETCH(QString, figures);
        // Has to live until the end of the function, since the warning's texts are looked up when
        // it shows, not when the view is built.
        const SpokenLanguage spoken(language);
        QVERIFY(spoken.isLoaded());
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 12, 12), QTime(12, 0)));
        // A month from the 1st with a limit of 1 MB (1024 units of a KB).
        Settings settings = dailyDataLimit(1024, 80);
        settings.insert("radioDaily", "false");
        settings.insert("radioMonthly", "true");
        build(settings);
        // 1.37 times 1048576 is cut to 1436549 bytes, which still rounds to 1.37 MB. It lies above
        // the limit of 1048576 bytes, so the warning after the limit is due.
        VornControl::setReport(VORN_REPORT_MONTH, 0, volumes(0, quint64(1.37 * 1048576)));
        View::fire();
        QCOMPARE(warnText(), warning);
        QCOMPARE(warnFigures(), figures);
    }

    void openWarningKeepsItsFiguresInANewLanguage()
    {
        build();
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, 150 * 1024));
        View::fire();
        QVERIFY(!warnFigures().isEmpty());
        m_view->switchLanguage();
        QCOMPARE(warnText(), QStringLiteral("fr:IDS_BOX_WARNAFTER"));
        // Under the test prefix the figures line is only its key, so this shows that the line was
        // looked up again in the new language, not which numbers it holds.
        QCOMPARE(warnFigures(), QStringLiteral("fr:IDS_BOX_WARN_FIGURES"));
    }

    // Extra thresholds warn once each, like the first one, between it and the
    // limit or below it; the limit's own warning speaks past the limit.
    void extraThresholdsWarnOnceEach()
    {
        Settings settings = dailyDataLimit(100, 80);
        // Given out of order, which must not matter: together with the normal threshold the marks
        // lie at 50, 80 and 90 percent of 100 KB.
        settings.insert("ExtraWarnPercentages", "90,50");
        build(settings);
        // 55 passes the 50 mark and 60 is silent; 85 passes the normal threshold, 95 the 90 mark,
        // and 96 is silent. The fall to 40 arms the marks again, so 55 warns once more. 120 jumps
        // over 80, 90 and the limit together, and only the limit's own warning shows.
        const QList<int> use = {10, 55, 60, 85, 95, 96, 40, 55, 120};
        const QStringList warnings = {"", "IDS_BOX_WARNPERCENT", "", Before, "IDS_BOX_WARNPERCENT", "", "",
                                      "IDS_BOX_WARNPERCENT", After};
        QStringList shown;
        for (int kb : use) {
            VornControl::setReport(VORN_REPORT_DAY, 0, volumes(0, quint64(kb) * 1024));
            View::fire();
            shown << takeWarning();
        }
        QCOMPARE(shown, warnings);
    }
};

// Creates the application object before the test object, which is needed here because m_parent is
// a widget held as a member.
QTEST_MAIN(TestLimitWarnings)
#include "tst_limitwarnings.moc"
