// The usage-limit settings page, driven as a user drives it: its widget tree,
// the fields' input rules, the interaction rules, loading, validating and
// saving, Cancel, the language, and a page its host has destroyed.
#include "EventCounter.h"
#include "NetInfoClock.h"
#include "NetInfoDateFormat.h"
#include "NetInfoSettingUILogic.h"
#include "NetInfoSettingUIPlugin.h"
#include "NetInfoUILogic.h"
#include "SettingPageTestAccess.h"
#include "SettingsFixture.h"
#include "SpokenLanguage.h"
#include "control/VornSdkControl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLoggingCategory>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace SettingsFixture;

namespace {

// The text says date edit, but the widget behind it is the check box that switches recurrence. The
// tests fetch it through button() and read isChecked(); the editor for the date itself is
// DateEditor below.
const char* const Recurrence = "NetInfoSettingDlg_dateeditSetDate";
const char* const Daily = "NetInfoSettingDlg_radioDaily";
const char* const Weekly = "NetInfoSettingDlg_radioWeekly";
const char* const Monthly = "NetInfoSettingDlg_radioMonthly";
const char* const WeeklyBox = "NetInfoSettingDlg_comboBoxWeekly";
const char* const MonthlyBox = "NetInfoSettingDlg_comboBoxMonthly";
const char* const DateEditor = "NetInfoSettingDlg_dateedit";
const char* const DataCheck = "NetInfoSettingDlg_checkBoxDataVolume";
const char* const DataField = "NetInfoSettingDlg_lineEditDataVolume";
const char* const TimeCheck = "NetInfoSettingDlg_checkBoxTimeVolume";
const char* const TimeField = "NetInfoSettingDlg_lineEditTimeVolume";
const char* const WarnBefore = "NetInfoSettingDlg_checkBoxWarnBefore";
const char* const WarnExceed = "NetInfoSettingDlg_checkBoxWarnExceed";
const char* const Percent = "NetInfoSettingDlg_lineEditWarnPercent";

// A click where a check box or radio button takes it: on its indicator.
void click(QAbstractButton* button)
{
    // The point lies at most 8 pixels from the left edge and at half height. A button 200 pixels
    // wide is hit at x = 8, one 10 pixels wide at x = 5. The middle of a wide check box can lie
    // right of its text, where a click does not toggle it. A disabled button ignores the click,
    // which some rows of periodRules rely on.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

// Replaces the text through key events, so the field's validator and maximum length act on it as
// they do on real typing; setText() would go past the validator. The field has to be enabled
// first, because a disabled widget takes no keys.
void retype(QLineEdit* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// What the user sees of every named control.
QStringList snapshot(const QWidget* page)
{
    QStringList states;
    // findChildren() searches the whole tree below the page. The name pattern leaves out the
    // unnamed or internally named widgets that Qt creates inside combo boxes and date editors.
    const auto widgets = page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^NetInfoSettingDlg_")));
    for (const QWidget* widget : widgets) {
        QString state = widget->objectName() + QStringLiteral(": enabled=") + QString::number(widget->isEnabled());
        // property() returns an invalid QVariant for a property the class does not have, so one
        // list serves every kind of widget: a radio button contributes checked and text, a combo
        // box currentIndex, the date editor its date and text.
        for (const char* property : {"checked", "text", "currentIndex", "date"}) {
            const QVariant value = widget->property(property);
            if (value.isValid())
                state += QStringLiteral(" %1=%2").arg(QLatin1String(property), value.toString());
        }
        states << state;
    }
    // Sorted by text, so two snapshots compare equal whatever the order in which the children were
    // created.
    states.sort();
    return states;
}

// The position in this list is the number stored as startweekdate: 0 is Sunday, 3 is IDS_WEDNESAY.
// The spelling has to match the page's key letter for letter, because without a translator the
// combo box shows the key itself.
QStringList weekDayKeys()
{
    return {"IDS_SUNDAY", "IDS_MONDAY", "IDS_TUESDAY", "IDS_WEDNESAY", "IDS_THURSDAY", "IDS_FRIDAY", "IDS_SATURDAY"};
}

} // namespace

// Each test, and each row of a data-driven test, runs between its own init() and cleanup(). init()
// prepares a root directory and an empty host widget but no page; most tests then call build(),
// act on the widgets with click() and retype(), and compare the settings file, the recorded
// message boxes or the signal. The page object is a singleton, so cleanup() has to release it or
// its state would reach the next test.
class TestSettingPage : public QObject
{
    Q_OBJECT

private:
    // Its constructor points the host's library path and settings file into a temporary directory,
    // and its destructor takes both back. It therefore has to exist before the page is built and
    // is the last thing cleanup() lets go.
    std::unique_ptr<Root> m_root;
    std::unique_ptr<QWidget> m_host; // the host's settings container
    // Not owned: it points to the singleton that ReleaseInstance() ends. It stays null until
    // build() sets it, so page() and the helpers based on it need a build() first.
    NetInfoSettingUIPlugin* m_page = nullptr;

    // Builds the page from a settings file with these lines and a
    // configuration that offers these functions, and shows it in the host.
    void build(const QStringList& stored = QStringList(), const QStringList& functions = allFunctions())
    {
        // QVERIFY leaves the function with a plain return, so this helper has to stay void. Both
        // files are written before Init() and GetInstance(), so that whichever step reads them
        // finds this test's content.
        QVERIFY(m_root->writeSettings(storedFile(stored)));
        QVERIFY(m_root->writeConfig(functions));
        NetInfoUILogic* logic = NetInfoUILogic::Instance();
        QVERIFY(logic);
        logic->Init();
        m_page = NetInfoSettingUIPlugin::GetInstance();
        QVERIFY(m_page);
        // The unit is given before the page is shown because a unit given later does not reach the
        // label by itself: setLanguageRetranslatesThePage still reads "MB" after "GB" was passed,
        // until the next translation.
        m_page->ongetXMLUnit(QStringLiteral("MB"));
        // pageHasItsWidgetTree expects exactly this rectangle as the page's geometry, so the two
        // have to change together. It fits into the host, which init() makes 600 by 500.
        QRect rect(10, 20, 520, 420);
        QVERIFY(m_page->ShowNetInfoSettingDlg(m_host.get(), rect));
        // isVisible() is true only when every ancestor is shown as well, so the visibility checks
        // in the tests need the host on screen and not just the page.
        m_host->show();
    }

    // Read anew on each call, because the widget can change under the same m_page:
    // InitNetInfoSetting() replaces it, and destroying the host leaves this pointer null.
    QWidget* page() const { return m_page->m_pWidgetNetInfoSetting; }

    // OK that is expected to pass: a message box it shows after all is
    // answered rather than left waiting, and is seen.
    bool okWithoutMessage()
    {
        // Messages from an earlier step of the same test are dropped, so that the list read below
        // holds only what this save showed.
        HostCoreControl::clearMessages();
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});
        const bool saved = m_page->SaveNetInfoSettings();
        // On the expected path no box appears and the queued answer is left over. It is taken back
        // here, otherwise the pending-answer check in cleanup() would fail the test.
        HostCoreControl::answerNextMessageBoxes({});
        const auto messages = HostCoreControl::messages();
        if (!messages.isEmpty())
            qWarning("OK showed \"%s\"", qPrintable(messages.first().text));
        // Both conditions count: a save that reports success after showing a message fails this
        // check too. The result is a bool so that the caller can wrap it in QVERIFY and the
        // failure is reported at the caller's line.
        return saved && messages.isEmpty();
    }

    // Looks for a descendant with both this object name and this type. It returns null, with a
    // warning that names the widget, when there is no page or no match, so a wrong name shows in
    // the log before a later check fails on the null pointer.
    template<class T>
    T* find(const char* name) const
    {
        T* widget = page() ? page()->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!widget)
            qWarning("no widget %s", name);
        return widget;
    }
    // QAbstractButton is the common base of check boxes and radio buttons, so callers need not
    // know which of the two a name stands for.
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }

private slots:
    // Runs before each test function and each data row. It leaves out the settings file, the
    // configuration and the page, because some tests work without a page and write just what they
    // need.
    void init()
    {
        VornControl::resetAll();
        HostCoreControl::clearMessages();
        m_root.reset(new Root);
        QVERIFY(m_root->isValid());
        // build() writes its settings file from this same shipped template plus overrides, so the
        // template in the root and the stored values start from the same defaults.
        QVERIFY(m_root->writeTemplate(shippedTemplate()));
        m_host.reset(new QWidget);
        m_host->resize(600, 500);
    }

    // QtTest calls this after a failed test as well, so whatever a test may leave behind is undone
    // here rather than at the end of the test body.
    void cleanup()
    {
        // A null date-time takes back the clock that startDateShownAndStored fixes; otherwise
        // later tests would see 15 June 2024 as today.
        NetInfoClock::setFixedDateTime(QDateTime());
        // The order runs from user to used: first the page object, then the logic behind it, then
        // the host widget that is the page's parent, and last the root with the files. m_page is
        // set to null at once because it would dangle after the release.
        NetInfoSettingUIPlugin::ReleaseInstance();
        m_page = nullptr;
        NetInfoUILogic::Destroy();
        m_host.reset();
        m_root.reset();
        // An answer no box took would go to the next test.
        const int unanswered = HostCoreControl::pendingMessageBoxAnswers();
        // The queue is emptied before the comparison, because QCOMPARE returns on a mismatch and
        // the leftover answers would then survive into the next test. The number is read first for
        // the same reason: afterwards it would be 0 in any case.
        HostCoreControl::answerNextMessageBoxes({});
        QCOMPARE(unanswered, 0);
    }

    // No translator is installed here, so every label shows its bare key and the expected texts
    // are keys. Object names are matched exactly, including uneven spellings such as
    // groupBoxSetLimit and gridlayoutRecurence, so renaming a widget on the page breaks its lookup
    // here.
    void pageHasItsWidgetTree()
    {
        build();
        QCOMPARE(page()->objectName(), QStringLiteral("NetInfoSettingDlg_WidgetNetInfoSetting"));
        QCOMPARE(page()->parentWidget(), m_host.get());
        QCOMPARE(page()->geometry(), QRect(10, 20, 520, 420));

        auto* period = find<QGroupBox>("NetInfoSettingDlg_GroupBoxSetPeriod");
        auto* recurrence = find<QGroupBox>("NetInfoSettingDlg_GroupBoxRecurrence");
        auto* limit = find<QGroupBox>("NetInfoSettingDlg_groupBoxSetLimit");
        auto* warn = find<QGroupBox>("NetInfoSettingDlg_GroupBoxSetWarn");
        // find() may have returned null, so all four pointers are checked before the first one is
        // used; the same pattern follows for each group of lookups below.
        QVERIFY(period && recurrence && limit && warn);
        QCOMPARE(period->title(), QStringLiteral("IDS_GRP_SETPERIOD"));
        QCOMPARE(recurrence->title(), QStringLiteral("IDS_GRP_RECURRENCE"));
        QCOMPARE(limit->title(), QStringLiteral("IDS_GRP_SETLIMIT"));
        QCOMPARE(warn->title(), QStringLiteral("IDS_GRP_SETWARNINGS"));
        // At least as tall as that, and as tall as the text needs: the boxes
        // keep to their contents' height.
        for (const auto& box : {qMakePair(period, 160), qMakePair(limit, 75), qMakePair(warn, 75)}) {
            QCOMPARE(box.first->minimumHeight(), box.second);
            QCOMPARE(box.first->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            QVERIFY(box.first->height() >= box.second);
        }

        // The page holds the three boxes and the red note, top to bottom.
        auto* pageLayout = page()->findChild<QVBoxLayout*>("NetInfoSettingDlg_layoutNetInfoMain");
        QVERIFY(pageLayout);
        QCOMPARE(page()->layout(), pageLayout);
        SettingPageTestAccess access(m_page);
        const QList<QWidget*> order = {period, limit, warn, access.redNote()};
        // The count is compared first because itemAt() returns null past the end and the loop
        // dereferences its result. The recurrence box is not in the list: it sits inside the
        // period box, not directly on the page.
        QCOMPARE(pageLayout->count(), order.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(pageLayout->itemAt(i)->widget(), order.at(i));
        QCOMPARE(access.redNote()->text(), QStringLiteral("<font color='red'>IDS_STAT_MAX</font>"));
        QVERIFY(access.redNote()->wordWrap());
        QCOMPARE(access.redNote()->minimumHeight(), 50);
        // QCOMPARE needs both sides to have the same type. alignment() returns the flags type
        // Qt::Alignment, while Qt::AlignTop alone is a plain enum value, hence the conversion.
        QCOMPARE(access.redNote()->alignment(), Qt::Alignment(Qt::AlignTop));

        // Period box: the start-date column beside the recurrence box.
        auto* periodGrid = page()->findChild<QGridLayout*>("NetInfoSettingDlg_gridlayoutSetPeriod");
        auto* dateColumn = page()->findChild<QVBoxLayout*>("NetInfoSettingDlg_vlayoutSetDate");
        auto* dateGrid = page()->findChild<QGridLayout*>("NetInfoSettingDlg_gridlayoutSetDate");
        auto* dateArea = find<QWidget>("NetInfoSettingDlg_WidgetSetDate");
        auto* dateEdit = find<QDateEdit>(DateEditor);
        QVERIFY(periodGrid && dateColumn && dateGrid && dateArea && dateEdit);
        QCOMPARE(period->layout(), periodGrid);
        QCOMPARE(dateArea->layout(), dateGrid);
        QCOMPARE(dateGrid->horizontalSpacing(), 10);
        QVERIFY(dateEdit->calendarPopup());
        QCOMPARE(access.startDateLabel()->text(), QStringLiteral("IDS_STA_STARTDATE"));
        QCOMPARE(dateColumn->itemAt(0)->widget(), dateArea);
        QVERIFY(dateColumn->itemAt(1)->spacerItem());
        QCOMPARE(dateColumn->itemAt(1)->spacerItem()->sizeHint(), QSize(10, 100));

        // Returns row, column, row span and column span of an item, or an empty list when the grid
        // does not hold it, so that a misplaced item fails the comparison instead of yielding
        // unset numbers. It takes a layout item rather than a widget because the date column is
        // itself a layout nested in the grid.
        auto positionIn = [](QGridLayout* grid, QLayoutItem* item) {
            int row, column, rowSpan, columnSpan;
            for (int i = 0; i < grid->count(); ++i) {
                if (grid->itemAt(i) == item) {
                    grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                    return QList<int>{row, column, rowSpan, columnSpan};
                }
            }
            return QList<int>();
        };
        // For a widget outside the grid indexOf() gives -1, itemAt(-1) gives null, and
        // positionIn() then finds no match and returns the empty list.
        auto widgetIn = [&](QGridLayout* grid, QWidget* widget) {
            return positionIn(grid, grid->itemAt(grid->indexOf(widget)));
        };
        // The cells in these grids are counted from 1, so row 0 and column 0 hold none of the
        // widgets checked here. {1, 1, 1, 1} and {1, 2, 1, 1} put the date column and the
        // recurrence box side by side in one row.
        QCOMPARE(positionIn(periodGrid, dateColumn), QList<int>({1, 1, 1, 1}));
        QCOMPARE(widgetIn(periodGrid, recurrence), QList<int>({1, 2, 1, 1}));
        QCOMPARE(widgetIn(dateGrid, access.startDateLabel()), QList<int>({1, 1, 1, 1}));
        QCOMPARE(widgetIn(dateGrid, dateEdit), QList<int>({2, 1, 1, 1}));

        auto* recurrenceGrid = page()->findChild<QGridLayout*>("NetInfoSettingDlg_gridlayoutRecurence");
        QVERIFY(recurrenceGrid);
        QCOMPARE(recurrence->layout(), recurrenceGrid);
        QCOMPARE(recurrenceGrid->horizontalSpacing(), 1);
        // The check box spans columns 1 to 3. Below it the radio buttons stand in column 1 and the
        // two combo boxes in column 3, each in the row of its own radio button.
        QCOMPARE(widgetIn(recurrenceGrid, button(Recurrence)), QList<int>({1, 1, 1, 3}));
        QCOMPARE(widgetIn(recurrenceGrid, button(Daily)), QList<int>({2, 1, 1, 1}));
        QCOMPARE(widgetIn(recurrenceGrid, button(Weekly)), QList<int>({3, 1, 1, 1}));
        QCOMPARE(widgetIn(recurrenceGrid, find<QComboBox>(WeeklyBox)), QList<int>({3, 3, 1, 1}));
        QCOMPARE(widgetIn(recurrenceGrid, button(Monthly)), QList<int>({4, 1, 1, 1}));
        QCOMPARE(widgetIn(recurrenceGrid, find<QComboBox>(MonthlyBox)), QList<int>({4, 3, 1, 1}));
        QCOMPARE(button(Recurrence)->text(), QStringLiteral("IDS_CHK_SET"));
        QCOMPARE(button(Daily)->text(), QStringLiteral("IDS_RADIO_DAILY"));
        QCOMPARE(button(Weekly)->text(), QStringLiteral("IDC_RADIO_WEEKLY"));
        QCOMPARE(button(Monthly)->text(), QStringLiteral("IDS_RADIO_MONTHLY"));
        QVERIFY(recurrence->minimumWidth() > 30);

        // Sunday first; days of the month 1 to 28 only.
        auto* weekly = find<QComboBox>(WeeklyBox);
        QStringList days;
        for (int i = 0; i < weekly->count(); ++i)
            days << weekly->itemText(i);
        QCOMPARE(days, weekDayKeys());
        QCOMPARE(weekly->minimumContentsLength(), 14); // the longest key, 12 bytes, and 2
        QCOMPARE(weekly->minimumWidth(), 60);
        auto* monthly = find<QComboBox>(MonthlyBox);
        // Item i shows day i + 1, so index 0 is "1" and index 27 is "28". The stored
        // startmonthdate is the index, not the day. The 28th exists in every month, February
        // included.
        QCOMPARE(monthly->count(), 28);
        QCOMPARE(monthly->itemText(0), QStringLiteral("1"));
        QCOMPARE(monthly->itemText(27), QStringLiteral("28"));

        // Limit box: data row, then time row.
        auto* limitForm = page()->findChild<QFormLayout*>("NetInfoSettingDlg_FormLayoutSetLimit");
        QVERIFY(limitForm);
        QCOMPARE(limit->layout(), limitForm);
        QCOMPARE(limitForm->rowCount(), 2);
        QCOMPARE(limitForm->horizontalSpacing(), 20);
        QCOMPARE(limitForm->itemAt(0, QFormLayout::LabelRole)->widget(), button(DataCheck));
        QCOMPARE(limitForm->itemAt(0, QFormLayout::FieldRole)->layout(),
                 page()->findChild<QHBoxLayout*>("NetInfoSettingDlg_hlayoutDataVolume"));
        QCOMPARE(limitForm->itemAt(1, QFormLayout::LabelRole)->widget(), button(TimeCheck));
        QCOMPARE(limitForm->itemAt(1, QFormLayout::FieldRole)->layout(),
                 page()->findChild<QHBoxLayout*>("NetInfoSettingDlg_layoutTimeVolume"));
        QCOMPARE(button(DataCheck)->text(), QStringLiteral("IDS_CHK_VOLUME"));
        QCOMPARE(button(TimeCheck)->text(), QStringLiteral("IDS_VOLUME_LIMIT"));
        // The length limits set the largest numbers that can be entered: 999999 for the data
        // volume, 99999 for the time volume and, further down, 99 for the percentage.
        QCOMPARE(find<QLineEdit>(DataField)->maxLength(), 6);
        QCOMPARE(find<QLineEdit>(DataField)->maximumWidth(), 110);
        QCOMPARE(find<QLineEdit>(TimeField)->maxLength(), 5);
        QCOMPARE(find<QLineEdit>(TimeField)->maximumWidth(), 110);
        QCOMPARE(access.dataUnit()->text(), QStringLiteral("MB"));
        QCOMPARE(access.dataUnit()->minimumWidth(), 60);
        QCOMPARE(access.timeUnit()->text(), QStringLiteral("IDS_UNIT_HOURS"));
        QCOMPARE(access.timeUnit()->minimumWidth(), 60);

        // Warnings box: warn-before with its percentage, the extra
        // thresholds, then warn-exceed.
        auto* warnForm = page()->findChild<QFormLayout*>("NetInfoSettingDlg_FormLayoutSetWarn");
        auto* warnRow = page()->findChild<QHBoxLayout*>("NetInfoSettingDlg_hlayoutWarnBefore");
        QVERIFY(warnForm && warnRow);
        QCOMPARE(warn->layout(), warnForm);
        QCOMPARE(warnForm->horizontalSpacing(), 100);
        QCOMPARE(warnForm->rowCount(), 3);
        // The first and last rows span both columns of the form, so they are found under
        // SpanningRole; a lookup by LabelRole or FieldRole fits only the middle row with the extra
        // thresholds.
        QCOMPARE(warnForm->itemAt(0, QFormLayout::SpanningRole)->layout(), warnRow);
        QCOMPARE(warnForm->itemAt(1, QFormLayout::LabelRole)->widget(), find<QWidget>("NetInfoSettingDlg_labelExtraWarn"));
        QCOMPARE(warnForm->itemAt(1, QFormLayout::FieldRole)->widget(), find<QWidget>("NetInfoSettingDlg_lineEditExtraWarn"));
        QCOMPARE(warnForm->itemAt(2, QFormLayout::SpanningRole)->widget(), button(WarnExceed));
        QCOMPARE(warnRow->itemAt(0)->widget(), button(WarnBefore));
        // Index 3 and not 1: two other items of the row lie between the check box and the
        // percentage field.
        QCOMPARE(warnRow->itemAt(3)->widget(), find<QWidget>(Percent));
        QCOMPARE(button(WarnBefore)->text(), QStringLiteral("IDS_CHK_BEFORE"));
        QCOMPARE(button(WarnExceed)->text(), QStringLiteral("IDS_CHK_AFTER"));
        QCOMPARE(find<QLineEdit>(Percent)->maxLength(), 2);
        auto* percentSign = find<QLabel>("NetInfoSettingDlg_labelDataPercentSign");
        QCOMPARE(percentSign->text(), QStringLiteral("%"));
        QCOMPARE(percentSign->minimumWidth(), 10);
    }

    // The functions list goes into the plug-in configuration. The two flags say which limit rows
    // the page then has to offer, in all four combinations.
    void limitRowsFollowTheConfiguration_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<bool>("dataRow");
        QTest::addColumn<bool>("timeRow");

        QTest::newRow("both limits") << allFunctions() << true << true;
        QTest::newRow("time limit only") << QStringList{"TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"} << false << true;
        QTest::newRow("data limit only") << QStringList{"DATAVOLUMELIMIT", "WarnBefore", "WarnExceed"} << true << false;
        QTest::newRow("no limit") << QStringList{"WarnBefore", "WarnExceed"} << false << false;
    }

    void limitRowsFollowTheConfiguration()
    {
        QFETCH(QStringList, functions);
        QFETCH(bool, dataRow);
        QFETCH(bool, timeRow);

        build(QStringList(), functions);
        auto* form = page()->findChild<QFormLayout*>("NetInfoSettingDlg_FormLayoutSetLimit");
        QVERIFY(form);
        // Each offered limit adds one row, so the four data rows expect 2, 1, 1 and 0.
        QCOMPARE(form->rowCount(), int(dataRow) + int(timeRow));
        // A row that is not offered exists all the same, hidden and out of the form.
        SettingPageTestAccess access(m_page);
        // The list needs a single element type, so the button and the label are cast to QWidget*
        // to stand beside the result of find<QWidget>. The lookup by name works for hidden widgets
        // too, because they remain children of the page.
        for (QWidget* widget : {static_cast<QWidget*>(button(DataCheck)), find<QWidget>(DataField),
                                static_cast<QWidget*>(access.dataUnit())})
            QCOMPARE(widget->isVisible(), dataRow);
        for (QWidget* widget : {static_cast<QWidget*>(button(TimeCheck)), find<QWidget>(TimeField),
                                static_cast<QWidget*>(access.timeUnit())})
            QCOMPARE(widget->isVisible(), timeRow);
        if (dataRow)
            QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), button(DataCheck));
        // When the data row is not offered, the time row moves up to row 0. With both offered it
        // is in row 1, which pageHasItsWidgetTree checks.
        if (timeRow && !dataRow)
            QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), button(TimeCheck));
    }

    // The keys arrive one at a time, and a refused key is dropped while the rest go on. "01" loses
    // its 0 because a number may not start with it, and the 1 is then taken; "100" in the
    // percentage field stops at "10" because of the length limit of 2.
    void fieldsTakeOnlyPositiveNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");

        QTest::newRow("a lone zero") << DataField << "0" << "";
        QTest::newRow("a minus sign") << DataField << "-5" << "5";
        QTest::newRow("a plus sign") << TimeField << "+5" << "5";
        QTest::newRow("a leading zero") << DataField << "01" << "1";
        QTest::newRow("letters") << TimeField << "1a2b" << "12";
        QTest::newRow("a single digit") << Percent << "9" << "9";
        QTest::newRow("zero after a digit") << DataField << "10" << "10";
        QTest::newRow("data takes six digits") << DataField << "1234567" << "123456";
        QTest::newRow("time takes five digits") << TimeField << "123456" << "12345";
        QTest::newRow("percentage takes two digits") << Percent << "100" << "10";
        QTest::newRow("percentage zero") << Percent << "0" << "";
    }

    void fieldsTakeOnlyPositiveNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, text);

        // All three switches are on so that each of the fields is enabled; a disabled field would
        // take no keys and every row would end with empty text.
        build({"chkVolume=true", "chkTimeVolume=true", "chkWarnbefore=true"});
        // The byte array from toLatin1() is a temporary that lives until the end of the statement.
        // That is long enough for find(), which uses the name only during the call.
        auto* edit = find<QLineEdit>(field.toLatin1().constData());
        QVERIFY(edit && edit->isEnabled());
        // The loaded value is removed first; otherwise the typed characters would be added to it
        // and could run into the length limit.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), text);
    }

    // Works on the editor class alone, without a page, so that the plain parent widget shows
    // whether the keys are passed on.
    void dateEditorTakesNoKeys()
    {
        QWidget parent;
        DateEdit* edit = new DateEdit(&parent);
        edit->setCalendarPopup(true);
        edit->setDate(QDate(2024, 3, 10));
        parent.show();

        // Key events go on to the parent.
        EventCounter parentKeys(QEvent::KeyPress);
        parent.installEventFilter(&parentKeys);

        QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_PageDown);
        QTest::keyClicks(edit, QStringLiteral("2025"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->date(), QDate(2024, 3, 10));
        // One press each for Up, Page Down and Delete and four for "2025" make 7. keyClick() also
        // sends releases, which the counter does not count.
        QCOMPARE(parentKeys.count, 7);

        // Sent after the count was compared, so it does not disturb the 7. The event starts out
        // accepted, and it comes back ignored only when neither the editor nor its parent takes
        // it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        press.accept();
        QCoreApplication::sendEvent(edit, &press);
        QVERIFY(!press.isAccepted());

        // The calendar popup does change it.
        QCalendarWidget* calendar = edit->calendarWidget();
        // Qt returns a calendar only while the calendar popup is switched on, which is why
        // setCalendarPopup(true) comes before.
        QVERIFY(calendar);
        // This is the signal a click on a day sends, and the editor listens to it, so the popup
        // need not be opened. Later tests pick dates the same way.
        emit calendar->clicked(QDate(2024, 5, 1));
        QCOMPARE(edit->date(), QDate(2024, 5, 1));
    }

    // The rows follow three rules. The date editor is enabled just while the period does not
    // recur, the radio buttons just while it does, and a combo box needs both recurrence and its
    // own radio button.
    void periodRules_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("dateEnabled");
        QTest::addColumn<bool>("radiosEnabled");
        QTest::addColumn<bool>("weeklyEnabled");
        QTest::addColumn<bool>("monthlyEnabled");
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<QString>("checkedRadio");

        const QStringList weekly = {"chkRecurrence=true", "radioMonthly=false", "radioWeekly=true", "startweekdate=3"};
        // radioMonthly has to be switched off by name, because the template has it on. For the
        // same reason the next list needs no radio line to start out monthly.
        const QStringList none = {"chkRecurrence=false", "radioMonthly=false"};
        const QStringList monthly = {"chkRecurrence=true"};

        QTest::newRow("as loaded: weekly") << weekly << QStringList() << false << true << true << false << true << Weekly;
        QTest::newRow("as loaded: not recurring")
            << QStringList{"chkRecurrence=false"} << QStringList() << true << false << false << false << false << Monthly;
        QTest::newRow("unchecking recurrence")
            << weekly << QStringList{Recurrence} << true << false << false << false << false << Weekly;
        QTest::newRow("checking again restores the weekly box")
            << weekly << QStringList{Recurrence, Recurrence} << false << true << true << false << true << Weekly;
        // With recurrence on but no radio button checked, neither combo box is enabled. The empty
        // string stands for no checked radio button.
        QTest::newRow("checking with no period chosen")
            << none << QStringList{Recurrence} << false << true << false << false << true << "";
        QTest::newRow("daily") << monthly << QStringList{Daily} << false << true << false << false << true << Daily;
        QTest::newRow("weekly") << monthly << QStringList{Weekly} << false << true << true << false << true << Weekly;
        QTest::newRow("monthly") << weekly << QStringList{Monthly} << false << true << false << true << true << Monthly;
        // The click on Daily meets a disabled radio button and changes nothing, so Monthly from
        // the template stays checked.
        QTest::newRow("no period while not recurring")
            << QStringList{"chkRecurrence=false"} << QStringList{Daily} << true << false << false << false << false
            << Monthly;
    }

    void periodRules()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, clicks);

        build(stored);
        auto* weekly = find<QComboBox>(WeeklyBox);
        // Taken after loading and compared at the end: the rules may switch the combo box on and
        // off, but they must not change its selected day. For the weekly rows that is index 3
        // throughout.
        const int weekDay = weekly->currentIndex();
        for (const QString& name : clicks)
            click(button(name.toLatin1().constData()));

        // QTEST compares the value with the column of that name in the current data row, so these
        // columns need no QFETCH. The three radio buttons share one column because they are
        // switched together.
        QTEST(find<QWidget>(DateEditor)->isEnabled(), "dateEnabled");
        QTEST(button(Daily)->isEnabled(), "radiosEnabled");
        QTEST(button(Weekly)->isEnabled(), "radiosEnabled");
        QTEST(button(Monthly)->isEnabled(), "radiosEnabled");
        QTEST(weekly->isEnabled(), "weeklyEnabled");
        QTEST(find<QWidget>(MonthlyBox)->isEnabled(), "monthlyEnabled");
        QTEST(button(Recurrence)->isChecked(), "recurring");
        // Stays a null string when no radio button is checked, which compares equal to the "" in
        // the data row. The three buttons exclude each other, so at most one name is stored.
        QString checked;
        for (const char* name : {Daily, Weekly, Monthly}) {
            if (button(name)->isChecked())
                checked = QLatin1String(name);
        }
        QTEST(checked, "checkedRadio");
        QCOMPARE(weekly->currentIndex(), weekDay); // the period rules keep the values
    }

    void limitRules_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("clicks");
        // Example: "11 10 1 1 0" reads as warn-before enabled and checked, warn-exceed enabled but
        // not checked, percentage enabled, data field enabled, time field disabled.
        QTest::addColumn<QString>("expected"); // enabled and checked: warn-before, warn-exceed; enabled: percentage, data field, time field

        const QStringList bothOn = {"chkVolume=true", "chkTimeVolume=true", "chkWarnbefore=true", "chkWarnAfter=true"};
        const QStringList allOff = {"chkVolume=false", "chkTimeVolume=false", "chkWarnbefore=false", "chkWarnAfter=false"};
        const QStringList dataOnly = {"DATAVOLUMELIMIT", "WarnBefore", "WarnExceed"};

        QTest::newRow("as loaded") << allFunctions() << bothOn << QStringList() << "11 11 1 1 1";
        // The time limit is still on, so the warnings keep their state; just the data field is
        // switched off.
        QTest::newRow("unchecking one of two keeps the warnings")
            << allFunctions() << bothOn << QStringList{DataCheck} << "11 11 1 0 1";
        QTest::newRow("unchecking the second clears them")
            << allFunctions() << bothOn << QStringList{DataCheck, TimeCheck} << "00 00 0 0 0";
        QTest::newRow("the other way round")
            << allFunctions() << bothOn << QStringList{TimeCheck, DataCheck} << "00 00 0 0 0";
        // The stored file has the time limit on, but its row is not offered. Unchecking the data
        // limit therefore leaves no offered limit and clears the warnings, while the hidden time
        // field stays enabled, as the last 1 says.
        QTest::newRow("a hidden time limit does not count")
            << dataOnly << bothOn << QStringList{DataCheck} << "00 00 0 0 1";
        // A checked limit makes the two warning boxes available without checking them. The
        // percentage depends on warn-before being checked, so it stays off.
        QTest::newRow("checking a limit keeps the percentage off")
            << allFunctions() << allOff << QStringList{DataCheck} << "10 10 0 1 0";
        // The added chkVolume=true comes after the chkVolume=false in allOff, and later lines win,
        // so the page loads with just the data limit on.
        QTest::newRow("warn-before switches the percentage on")
            << allFunctions() << (allOff + QStringList{"chkVolume=true"}) << QStringList{WarnBefore} << "11 10 1 1 0";
        QTest::newRow("and off")
            << allFunctions() << bothOn << QStringList{WarnBefore, WarnExceed} << "10 10 0 1 1";
        // The first click checks warn-before, the second takes away the only limit and with it the
        // check mark, and the third brings the limit back. Both warnings are then available again
        // but remain unchecked.
        QTest::newRow("re-checking a limit leaves the cleared warnings off")
            << allFunctions() << (allOff + QStringList{"chkTimeVolume=true"})
            << QStringList{WarnBefore, TimeCheck, TimeCheck} << "10 10 0 0 1";
    }

    void limitRules()
    {
        QFETCH(QStringList, functions);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, clicks);
        QFETCH(QString, expected);

        build(stored, functions);
        for (const QString& name : clicks)
            click(button(name.toLatin1().constData()));

        // Joins the states into one string in the order the data column describes, so that a
        // failure shows all of them together instead of stopping at the first difference.
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        const QString state = flag(button(WarnBefore)->isEnabled()) + flag(button(WarnBefore)->isChecked())
            + QLatin1Char(' ') + flag(button(WarnExceed)->isEnabled()) + flag(button(WarnExceed)->isChecked())
            + QLatin1Char(' ') + flag(find<QWidget>(Percent)->isEnabled()) + QLatin1Char(' ')
            + flag(find<QWidget>(DataField)->isEnabled()) + QLatin1Char(' ')
            + flag(find<QWidget>(TimeField)->isEnabled());
        QCOMPARE(state, expected);
    }

    void loadingStoredValues_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected"); // "objectName.property=value"

        const QString week = QString::fromLatin1(WeeklyBox);
        QTest::newRow("week day 3 is Wednesday")
            << allFunctions() << QStringList{"startweekdate=3"}
            << QStringList{week + ".currentIndex=3", week + ".currentText=IDS_WEDNESAY"};
        // The stored number is the index in the box and the shown text is one higher: 27 selects
        // "28".
        QTest::newRow("month day 27 is the 28th")
            << allFunctions() << QStringList{"startmonthdate=27"}
            << QStringList{QString::fromLatin1(MonthlyBox) + ".currentText=28"};
        QTest::newRow("no week day leaves the box")
            << allFunctions() << QStringList{"startweekdate="} << QStringList{week + ".currentIndex=0"};
        QTest::newRow("a week day the box lacks is skipped")
            << allFunctions() << QStringList{"startweekdate=9"} << QStringList{week + ".currentIndex=0"};
        QTest::newRow("a week day that is no number is Sunday")
            << allFunctions() << QStringList{"startweekdate=x"} << QStringList{week + ".currentIndex=0"};
        // The comparison is case-sensitive, so TRUE loads as off. The other two expectations show
        // the consequences for a period that does not recur: the date can be edited and the radio
        // buttons are disabled.
        QTest::newRow("TRUE is not true")
            << allFunctions() << QStringList{"chkRecurrence=TRUE"}
            << QStringList{QString::fromLatin1(Recurrence) + ".checked=false",
                           QString::fromLatin1(DateEditor) + ".enabled=true",
                           QString::fromLatin1(Monthly) + ".enabled=false"};
        QTest::newRow("the stored start date")
            << allFunctions() << QStringList{"startdate=2024-02-29"}
            << QStringList{QString::fromLatin1(DateEditor) + ".date=2024-02-29"};
        // A row that is not offered still receives its stored values. Saving depends on this,
        // since it writes the keys of hidden rows as well.
        QTest::newRow("a hidden row is loaded too")
            << QStringList{"TIMEVOLUMELIMIT"} << QStringList{"chkVolume=true", "SizeVolume=77"}
            << QStringList{QString::fromLatin1(DataField) + ".text=77", QString::fromLatin1(DataCheck) + ".checked=true"};
        // With neither warning offered the whole box is hidden, yet the percentage is still filled
        // with the template's 80. Warn-exceed ends up checked although the stored line says false.
        QTest::newRow("no warning offered")
            << QStringList{"DATAVOLUMELIMIT", "TIMEVOLUMELIMIT"} << QStringList{"chkWarnAfter=false"}
            << QStringList{"NetInfoSettingDlg_GroupBoxSetWarn.visible=false", QString::fromLatin1(WarnBefore) + ".checked=false",
                           QString::fromLatin1(WarnExceed) + ".checked=true", QString::fromLatin1(Percent) + ".text=80"};
        // A warning that is not offered is hidden, unchecked and disabled, and for warn-before
        // this takes the percentage field and its sign along. The other warning keeps its loaded
        // state.
        QTest::newRow("warn-before not offered")
            << QStringList{"DATAVOLUMELIMIT", "WarnExceed"} << QStringList()
            << QStringList{QString::fromLatin1(WarnBefore) + ".visible=false", QString::fromLatin1(WarnBefore) + ".checked=false",
                           QString::fromLatin1(WarnBefore) + ".enabled=false", QString::fromLatin1(Percent) + ".visible=false",
                           QString::fromLatin1(Percent) + ".enabled=false",
                           "NetInfoSettingDlg_labelDataPercentSign.visible=false",
                           QString::fromLatin1(WarnExceed) + ".checked=true"};
        QTest::newRow("warn-exceed not offered")
            << QStringList{"TIMEVOLUMELIMIT", "WarnBefore"} << QStringList()
            << QStringList{QString::fromLatin1(WarnExceed) + ".visible=false", QString::fromLatin1(WarnExceed) + ".checked=false",
                           QString::fromLatin1(WarnExceed) + ".enabled=false", QString::fromLatin1(WarnBefore) + ".checked=true",
                           QString::fromLatin1(Percent) + ".text=80"};
        // Without any limit the warning values are not loaded at all: the percentage stays empty
        // instead of showing the 80 from the template that the rows above expect.
        QTest::newRow("no limit offered leaves the warnings as built")
            << QStringList{"WarnBefore", "WarnExceed"} << QStringList()
            << QStringList{QString::fromLatin1(WarnBefore) + ".checked=false", QString::fromLatin1(WarnExceed) + ".checked=false",
                           QString::fromLatin1(Percent) + ".text="};
    }

    void loadingStoredValues()
    {
        QFETCH(QStringList, functions);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);

        build(stored, functions);
        for (const QString& check : expected) {
            // Example: "NetInfoSettingDlg_comboBoxWeekly.currentIndex=3" gives the name before the
            // dot and the property currentIndex between the dot and the equals sign. The object
            // names themselves must not contain a dot.
            const QString name = check.section(QLatin1Char('.'), 0, 0);
            const QString property = check.section(QLatin1Char('.'), 1).section(QLatin1Char('='), 0, 0);
            const QString value = check.section(QLatin1Char('='), 1);
            QWidget* widget = find<QWidget>(name.toLatin1().constData());
            QVERIFY(widget);
            const QVariant actual = widget->property(property.toLatin1().constData());
            // A property the widget does not have gives an invalid QVariant. Without this check a
            // misspelt property in the table would only appear as an empty value.
            QVERIFY2(actual.isValid(), qPrintable(check));
            // Dates are written in ISO form so that they match the "2024-02-29" style of the
            // table; all other values use their plain text form, such as "true" or "3".
            const QString text = actual.userType() == QMetaType::QDate ? actual.toDate().toString(Qt::ISODate)
                                                                       : actual.toString();
            // The full string is rebuilt and compared, so a failure names the widget and the
            // property and not just two values.
            QCOMPARE(name + QLatin1Char('.') + property + QLatin1Char('=') + text, check);
        }
    }

    // Each row leaves one required value empty while the switch that requires it is on, and names
    // the message that has to appear for it.
    void okShowsWhatIsMissing_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");

        QTest::newRow("data volume") << QStringList{"chkVolume=true", "SizeVolume="} << "IDS_INPUT_DATA_VOLUME";
        QTest::newRow("time volume")
            << QStringList{"chkTimeVolume=true", "SizeTimeVolume="} << "IDS_INPUT_TIME_VOLUME_LIMIT";
        QTest::newRow("percentage with warn-before on")
            << QStringList{"chkWarnbefore=true", "WarnBeforPercentage="} << "IDS_INPUT_DATA_WARN_PERCENTAGE";
    }

    void okShowsWhatIsMissing()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, message);

        build(stored);
        // The raw bytes are kept, so the comparison at the end also notices a rewrite that changes
        // just the order or the layout of the lines.
        const QByteArray before = m_root->settings();
        QSignalSpy changed(m_page, &NetInfoSettingUIPlugin::netInfoSettingsChanged);
        // The answer is queued before the save, because the message box is shown and closed inside
        // that call.
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});

        QVERIFY(!m_page->SaveNetInfoSettings());
        const auto messages = HostCoreControl::messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Information);
        QCOMPARE(messages.first().title, QStringLiteral("IDS_PROPMT"));
        QCOMPARE(messages.first().text, message);
        QCOMPARE(messages.first().buttons, QStringList{"IDS_OK"});
        QCOMPARE(messages.first().windowFlags, Qt::WindowFlags(Qt::WindowCloseButtonHint));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_root->settings(), before);
    }

    // A limit needs a size only while it is both checked and offered. The rows take away one of
    // the two conditions at a time and leave the size empty in each case.
    void limitsThatAreOffOrHiddenNeedNoSize_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("stored");

        const QStringList noData = {"TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"};
        const QStringList noTime = {"DATAVOLUMELIMIT", "WarnBefore", "WarnExceed"};
        QTest::newRow("data limit off") << allFunctions() << QStringList{"chkVolume=false", "SizeVolume="};
        QTest::newRow("time limit off") << allFunctions() << QStringList{"chkTimeVolume=false", "SizeTimeVolume="};
        // The limit is on in the file, but the user has no field in which to enter its size, so
        // the save must not insist on one.
        QTest::newRow("data row hidden, its limit on") << noData << QStringList{"chkVolume=true", "SizeVolume="};
        QTest::newRow("time row hidden, its limit on")
            << noTime << QStringList{"chkTimeVolume=true", "SizeTimeVolume="};
        QTest::newRow("both off") << allFunctions()
                                  << QStringList{"chkVolume=false", "SizeVolume=", "SizeTimeVolume="};
    }

    void limitsThatAreOffOrHiddenNeedNoSize()
    {
        QFETCH(QStringList, functions);
        QFETCH(QStringList, stored);

        build(stored, functions);
        QSignalSpy changed(m_page, &NetInfoSettingUIPlugin::netInfoSettingsChanged);
        QVERIFY(okWithoutMessage());
        QCOMPARE(changed.count(), 1);
        // What is stored for them stays.
        QCOMPARE(m_root->settings(), savedFile(storedValues(stored)));
    }

    void limitThatIsOffKeepsItsStoredSize()
    {
        build({"chkVolume=true", "SizeVolume=640"});
        click(button(DataCheck));
        QVERIFY(!find<QLineEdit>(DataField)->isEnabled());
        // The field is disabled by now and would take no keys, so it is emptied directly. The save
        // has to pass and still keep 640, which shows that it does not take the size from a field
        // whose limit is off.
        find<QLineEdit>(DataField)->clear();
        QVERIFY(okWithoutMessage());
        // With the only limit off, the warnings went off too.
        QCOMPARE(m_root->settings(), savedFile(storedValues({"chkVolume=false", "SizeVolume=640", "chkWarnbefore=false",
                                                             "chkWarnAfter=false"})));
    }

    void failedOkChangesNothing_data()
    {
        QTest::addColumn<QString>("emptied"); // the field the user leaves empty
        QTest::addColumn<QString>("message");

        QTest::newRow("data volume") << DataField << "IDS_INPUT_DATA_VOLUME";
        QTest::newRow("time volume") << TimeField << "IDS_INPUT_TIME_VOLUME_LIMIT";
        QTest::newRow("percentage") << Percent << "IDS_INPUT_DATA_WARN_PERCENTAGE";
    }

    void failedOkChangesNothing()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);

        // The time limit and warn-before are switched on here, and the template already has the
        // data limit on. All three fields are therefore enabled, and emptying any one of them
        // makes the save fail.
        const QStringList stored = {"radioMonthly=false", "radioWeekly=true", "SizeVolume=100",
                                    "chkTimeVolume=true", "SizeTimeVolume=20", "chkWarnbefore=true"};
        build(stored);
        const QStringList loaded = snapshot(page());
        // A copy of the values held in memory. A save that stopped halfway could leave changed
        // values there even though the file is untouched, and they would be written by the next
        // save.
        const QMap<QString, QString> table = NetInfoSettingUILogic::GetInstance()->settings();

        // Every control the save writes before its checks, changed.
        click(button(Monthly));
        // End selects the last entry, the 28th, without opening the list. The box has to be
        // enabled for that, so the monthly radio button is clicked before it and recurrence is
        // switched off only after it.
        QTest::keyClick(find<QComboBox>(MonthlyBox), Qt::Key_End);
        click(button(Recurrence));
        // Follows the click on the recurrence box, because the date editor is open to the user
        // just while the period does not recur.
        emit find<QDateEdit>(DateEditor)->calendarWidget()->clicked(QDate(2023, 7, 7));
        retype(find<QLineEdit>(DataField), "700");
        retype(find<QLineEdit>(TimeField), "30");
        retype(find<QLineEdit>(Percent), "50");
        click(button(WarnExceed));
        find<QLineEdit>(emptied.toLatin1().constData())->clear();

        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});
        QVERIFY(!m_page->SaveNetInfoSettings());
        QCOMPARE(HostCoreControl::messages().size(), 1);
        QCOMPARE(HostCoreControl::messages().first().text, message);
        QCOMPARE(NetInfoSettingUILogic::GetInstance()->settings(), table);

        // Cancel shows what the file holds, and OK then writes it back.
        QVERIFY(m_page->CancelNetInfoSetting());
        QCOMPARE(snapshot(page()), loaded);
        // The changes from the failed save must not come back: this second save has to write
        // exactly the values that were stored at the start, in the fixed key order of savedFile().
        QVERIFY(okWithoutMessage());
        QCOMPARE(m_root->settings(), savedFile(storedValues(stored)));
    }

    // The extra thresholds: loaded, enabled with warn-before, stored lowest
    // first, refused with a message when they are no percentages.
    void extraThresholdsField_data()
    {
        QTest::addColumn<QString>("typed");
        // A null string marks input that must be refused, while "" is a valid result with no
        // thresholds. The test tells them apart with isNull(), so "" must not be replaced by
        // QString() here.
        QTest::addColumn<QString>("stored"); // null: refused
        // The blank is dropped and the numbers are sorted, so "90, 50" is stored as "50,90". In
        // the last row the empty parts between and after the commas are skipped.
        QTest::newRow("as typed, in order") << "90, 50" << "50,90";
        QTest::newRow("none") << "" << "";
        QTest::newRow("no percentage") << "50,100" << QString();
        QTest::newRow("a comma too many is none") << "50,,90," << "50,90";
    }

    void extraThresholdsField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Starts with warn-before off, so that the field can be seen to load its 25 while disabled
        // and to become enabled with the click below.
        build({"chkVolume=true", "SizeVolume=640", "chkWarnbefore=false", "WarnBeforPercentage=80",
               "ExtraWarnPercentages=25"});
        auto* field = find<QLineEdit>("NetInfoSettingDlg_lineEditExtraWarn");
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->text(), QStringLiteral("25"));
        QVERIFY(!field->isEnabled());
        click(button(WarnBefore));
        QVERIFY(field->isEnabled());
        // Set directly instead of typed, so that the text does not pass the field's key handling
        // and the check made on saving is what decides.
        field->setText(typed);
        const QByteArray before = m_root->settings();
        if (stored.isNull()) {
            HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});
            QVERIFY(!m_page->SaveNetInfoSettings());
            QCOMPARE(HostCoreControl::messages().size(), 1);
            QCOMPARE(HostCoreControl::messages().first().text, QStringLiteral("IDS_INPUT_EXTRA_WARN"));
            QCOMPARE(m_root->settings(), before);
            // A refused input ends the test here: the message was shown and the file kept its
            // bytes, so there is no saved result to compare.
            return;
        }
        QVERIFY(okWithoutMessage());
        QCOMPARE(m_root->settings(),
                 savedFile(storedValues({"chkVolume=true", "SizeVolume=640", "chkWarnbefore=true",
                                         "WarnBeforPercentage=80", "ExtraWarnPercentages=" + stored})));
    }

    void extraThresholdsNeedTheDataLimit()
    {
        // The configuration offers the time limit and both warnings but no data limit. That alone
        // hides the extra thresholds, although warn-before, to which they belong, is offered.
        build({"ExtraWarnPercentages=50"}, {"TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"});
        QVERIFY(!find<QWidget>("NetInfoSettingDlg_lineEditExtraWarn")->isVisible());
        QVERIFY(!find<QWidget>("NetInfoSettingDlg_labelExtraWarn")->isVisible());
        // Kept as it is stored.
        QVERIFY(okWithoutMessage());
        // The line breaks on both sides make this match the whole line, so neither "50,90" nor a
        // longer key with the same ending would pass.
        QVERIFY(m_root->settings().contains("\nExtraWarnPercentages=50\n"));
    }

    void emptyPercentageIsStoredWhileWarnBeforeIsOff()
    {
        // The same empty percentage is refused in okShowsWhatIsMissing, where warn-before is on.
        // Here it is off, so the empty value is accepted and written as it is.
        build({"chkWarnbefore=false", "WarnBeforPercentage=", "chkVolume=true"});
        QVERIFY(m_page->SaveNetInfoSettings());
        QVERIFY(HostCoreControl::messages().isEmpty());
        QCOMPARE(m_root->settings(),
                 savedFile(storedValues({"chkWarnbefore=false", "WarnBeforPercentage=", "chkVolume=true"})));
    }

    void okWritesEveryValueTheUserChose()
    {
        // Both indexes start at 0, so the values expected below can come only from the key
        // presses: three times Down leads to 3, and End leads to 27.
        build({"startweekdate=0", "startmonthdate=0"});
        // A fixed start date, chosen while the period does not recur.
        click(button(Recurrence));
        emit find<QDateEdit>(DateEditor)->calendarWidget()->clicked(QDate(2024, 5, 1));
        // Recurrence is switched on again because the radio buttons and combo boxes used next are
        // disabled without it. The chosen date has to survive this switch and appears in the saved
        // file.
        click(button(Recurrence));
        // The 28th of the month, then Wednesday of a weekly period.
        click(button(Monthly));
        QTest::keyClick(find<QComboBox>(MonthlyBox), Qt::Key_End);
        click(button(Weekly));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(find<QComboBox>(WeeklyBox), Qt::Key_Down);
        retype(find<QLineEdit>(DataField), "500");
        // The template has the time limit off, so it is checked before its field is typed into.
        // Warn-before is already on, which is why the percentage can be typed without a click.
        click(button(TimeCheck));
        retype(find<QLineEdit>(TimeField), "20");
        retype(find<QLineEdit>(Percent), "75");
        click(button(WarnExceed));

        // The view hears of the new values once they are in the file.
        const QByteArray before = m_root->settings();
        QList<QVariantList> received;
        // The last two entries are read while the signal is being delivered. "500" from
        // getVolumeLimitSettings() and a file that differs from before prove that a receiver can
        // already read the new values, which checks made after the save could not show.
        connect(m_page, &NetInfoSettingUIPlugin::netInfoSettingsChanged, this,
                [&](int dataVolume, int timeVolume, bool warnBefore, bool warnExceeds) {
                    received << QVariantList{dataVolume, timeVolume, warnBefore, warnExceeds,
                                             m_page->getVolumeLimitSettings("SizeVolume"), m_root->settings() != before};
                });
        QVERIFY(m_page->SaveNetInfoSettings());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first(), QVariantList({500, 20, true, false, QStringLiteral("500"), true}));

        // The weekly period is chosen, yet startmonthdate holds 27: the index of the period not in
        // use is saved as well and is there when the user switches back.
        QCOMPARE(m_root->settings(), savedFile({{"chkRecurrence", "true"},
                                                {"radioDaily", "false"},
                                                {"radioWeekly", "true"},
                                                {"radioMonthly", "false"},
                                                {"chkVolume", "true"},
                                                {"chkTimeVolume", "true"},
                                                {"SizeVolume", "500"},
                                                {"SizeTimeVolume", "20"},
                                                {"chkWarnbefore", "true"},
                                                {"chkWarnAfter", "false"},
                                                {"ShowDataWarnAfter", "true"},
                                                {"ShowDataWarnBefor", "true"},
                                                {"ShowTimeWarnBefor", "true"},
                                                {"ShowTimeWarnAfter", "true"},
                                                {"startdate", "2024-05-01"},
                                                {"startweekdate", "3"},
                                                {"startmonthdate", "27"},
                                                {"WarnBeforPercentage", "75"}}));
        // The same two indexes are also expected in the host's own settings file, a different file
        // from the one compared above.
        QCOMPARE(HostCoreControl::settingsValue("uselimit", "startweekdate"), QStringLiteral("3"));
        QCOMPARE(HostCoreControl::settingsValue("uselimit", "startmonthdate"), QStringLiteral("27"));
        QVERIFY(HostCoreControl::messages().isEmpty());
    }

    void signalCarriesTheFieldsWhateverTheLimitsSay()
    {
        // Both limits are off, yet the signal carries 500 and 20 from the fields. A receiver
        // cannot tell from the signal alone whether a limit is on.
        build({"chkVolume=false", "chkTimeVolume=false", "SizeVolume=500", "SizeTimeVolume=20", "chkWarnbefore=true",
               "chkWarnAfter=false"});
        QSignalSpy changed(m_page, &NetInfoSettingUIPlugin::netInfoSettingsChanged);
        QVERIFY(m_page->SaveNetInfoSettings());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first(), QVariantList({500, 20, true, false}));
    }

    void cancelRestoresEveryControl()
    {
        // The values differ from the template's and from a freshly built page, such as week day 2
        // and month day 5, so a Cancel that merely reset the controls to defaults would be
        // noticed.
        const QStringList stored = {"radioMonthly=false", "radioWeekly=true", "startweekdate=2", "startmonthdate=5",
                                    "chkTimeVolume=true"};
        build(stored);
        const QStringList loaded = snapshot(page());

        click(button(Monthly));
        QTest::keyClick(find<QComboBox>(MonthlyBox), Qt::Key_End);
        click(button(Weekly));
        QTest::keyClick(find<QComboBox>(WeeklyBox), Qt::Key_Down);
        click(button(Recurrence));
        emit find<QDateEdit>(DateEditor)->calendarWidget()->clicked(QDate(2023, 7, 7));
        click(button(DataCheck));
        // Typed while the time limit is still checked; the next line switches the limit off, and
        // the field would then take no keys.
        retype(find<QLineEdit>(TimeField), "99");
        click(button(TimeCheck));
        // Proves that the steps above changed something on the page. Without it the comparison
        // after Cancel would also pass if none of the clicks had worked.
        QVERIFY(snapshot(page()) != loaded);

        QVERIFY(m_page->CancelNetInfoSetting());
        QCOMPARE(snapshot(page()), loaded);
        // The choices recorded for saving follow the reload.
        SettingPageTestAccess access(m_page);
        // The chosen indexes and the date are kept apart from the widgets. If Cancel reset only
        // the widgets, the page would look right but the next save would write the abandoned
        // choices.
        QCOMPARE(access.weekIndex(), QStringLiteral("2"));
        QCOMPARE(access.monthIndex(), QStringLiteral("5"));
        QCOMPARE(access.startDate(), QStringLiteral("2024-01-15"));
        // So OK after Cancel writes the stored values back.
        QVERIFY(m_page->SaveNetInfoSettings());
        QCOMPARE(m_root->settings(), savedFile(storedValues(stored)));
    }

    void startDateShownAndStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("shown");

        // Today, by the clock the test fixes.
        QTest::newRow("none stored yet: today") << "" << QDate(2024, 6, 15);
        // There is no month 13, so the stored text is treated like a missing date and the clock's
        // day is shown.
        QTest::newRow("unreadable: today") << "2024-13-01" << QDate(2024, 6, 15);
        QTest::newRow("stored") << "2024-02-29" << QDate(2024, 2, 29);
    }

    void startDateShownAndStored()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, shown);

        // The clock is fixed before build(), because the page takes the current day while it loads
        // its values.
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        build({"chkRecurrence=false", "startdate=" + stored});
        QCOMPARE(find<QDateEdit>(DateEditor)->date(), shown);
        // The date shown is the date OK stores; it counts from then on.
        QVERIFY(okWithoutMessage());
        QCOMPARE(m_root->settings(), savedFile(storedValues({"chkRecurrence=false", "startdate=" + shown.toString(Qt::ISODate)})));
    }

    void datesShowTheYearInFull_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Arabic") << "ar_EG";
    }

    void datesShowTheYearInFull()
    {
        QFETCH(QString, locale);
        {
            // The default locale is changed just for this block. The page takes its date format
            // while it is built, so the text is checked after the block has ended.
            const DefaultLocale inLocale{QLocale(locale)};
            build({"startdate=2024-02-29"});
        }

        // In the locale's digits or in Latin ones, as the editor writes them.
        const QString text = find<QDateEdit>(DateEditor)->text();
        // The Arabic locale may write the year in its own digits, so the year formatted by that
        // locale is accepted as well as the Latin "2024". A two-digit "24" matches neither.
        QVERIFY2(text.contains(QLatin1String("2024"))
                     || text.contains(QLocale(locale).toString(QDate(2024, 2, 29), QStringLiteral("yyyy"))),
                 qPrintable(text));
        QCOMPARE(find<QDateEdit>(DateEditor)->date(), QDate(2024, 2, 29));
    }

    void fourDigitYearFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("widened");

        QTest::newRow("two-digit year") << "M/d/yy" << "M/d/yyyy";
        QTest::newRow("with a time") << "dd.MM.yy HH:mm" << "dd.MM.yyyy HH:mm";
        QTest::newRow("four digits already") << "yyyy-MM-dd" << "yyyy-MM-dd";
        // Text in single quotes is literal in a Qt date format. The quoted yy must stay as it is,
        // and just the one outside the quotes is widened.
        QTest::newRow("quoted text stays") << "'yy' d/M/yy" << "'yy' d/M/yyyy";
        QTest::newRow("no year") << "d MMM" << "d MMM";
    }

    void fourDigitYearFormat()
    {
        QFETCH(QString, format);
        QTEST(NetInfoDateFormat::withFourDigitYear(format), "widened");
    }

    // Reading a stored value works from the file alone. The last two checks show that asking for a
    // value does not build a page and that hiding reports false while there is none.
    void volumeLimitSettingsWithoutAPage()
    {
        QVERIFY(m_root->writeSettings(storedFile({"SizeVolume=321"})));
        NetInfoSettingUIPlugin* page = NetInfoSettingUIPlugin::GetInstance();
        QCOMPARE(page->getVolumeLimitSettings("SizeVolume"), QStringLiteral("321"));
        // A null string, not an empty one, marks a key the file does not have; a key stored
        // without a value could not be told apart otherwise.
        QVERIFY(page->getVolumeLimitSettings("NoSuchKey").isNull());
        QVERIFY(!page->m_pWidgetNetInfoSetting);
        QVERIFY(!page->HideNetInfoSetting());
    }

    void dateFromString()
    {
        SettingPageTestAccess access(NetInfoSettingUIPlugin::GetInstance());
        QCOMPARE(access.dateFromString("2024-02-29"), QDate(2024, 2, 29));
        // The line is a debug line: on only when the rules ask for it.
        QLoggingCategory::setFilterRules(QStringLiteral("netinfo.plugin.debug=true"));
        // QtTest fails the test when an announced message does not come, so this line also checks
        // that the message is written. The pattern ends in \d+ because the text closes with a line
        // number that moves with every edit.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^QDate is not Valid  : .*DateFromString \\d+$"));
        QVERIFY(!access.dateFromString("2024-13-01").isValid());
        QVERIFY(access.dateFromString(QString()).isNull());
        // The filter rules apply to the whole process, so the default is restored for the tests
        // that follow.
        QLoggingCategory::setFilterRules(QString());
    }

    void showAgainReusesThePage()
    {
        build();
        // A QPointer becomes null when its widget is deleted, so the comparison below fails if the
        // second show replaced the page, even if the new one happened to get the same address.
        QPointer<QWidget> first = page();
        QRect rect(0, 0, 300, 200);
        QVERIFY(m_page->ShowNetInfoSettingDlg(m_host.get(), rect));
        QCOMPARE(page(), first.data());
        QCOMPARE(page()->geometry(), rect);
        QVERIFY(m_page->HideNetInfoSetting());
        QVERIFY(!page()->isVisible());
    }

    void setLanguageRetranslatesThePage()
    {
        build({"startweekdate=3", "radioMonthly=false", "radioWeekly=true"});
        QComboBox* weekly = find<QComboBox>(WeeklyBox);
        // Moves the selection from the stored 3 to 4 without saving, so that the reload caused by
        // the change of language can be seen.
        QTest::keyClick(weekly, Qt::Key_Down); // picked, not saved
        m_page->ongetXMLUnit("GB");
        SettingPageTestAccess access(m_page);
        QCOMPARE(access.dataUnit()->text(), QStringLiteral("MB")); // shown from the next translation on

        {
            // The translator puts "de:" before each key and is installed just for this block, so
            // SetLanguage() has to be called inside it. The labels keep the translated text after
            // the block has ended.
            const InstalledPrefix german;
            QVERIFY(german.isInstalled());
            m_page->SetLanguage();
        }

        QCOMPARE(access.dataUnit()->text(), QStringLiteral("GB"));
        QCOMPARE(access.timeUnit()->text(), QStringLiteral("de:IDS_UNIT_HOURS"));
        QCOMPARE(button(DataCheck)->text(), QStringLiteral("de:IDS_CHK_VOLUME"));
        QCOMPARE(button(TimeCheck)->text(), QStringLiteral("de:IDS_VOLUME_LIMIT"));
        QCOMPARE(button(WarnBefore)->text(), QStringLiteral("de:IDS_CHK_BEFORE"));
        QCOMPARE(button(WarnExceed)->text(), QStringLiteral("de:IDS_CHK_AFTER"));
        QCOMPARE(access.redNote()->text(), QStringLiteral("<font color='red'>de:IDS_STAT_MAX</font>"));
        QCOMPARE(access.startDateLabel()->text(), QStringLiteral("de:IDS_STA_STARTDATE"));
        QCOMPARE(find<QGroupBox>("NetInfoSettingDlg_GroupBoxSetPeriod")->title(), QStringLiteral("de:IDS_GRP_SETPERIOD"));
        QCOMPARE(find<QGroupBox>("NetInfoSettingDlg_GroupBoxRecurrence")->title(), QStringLiteral("de:IDS_GRP_RECURRENCE"));
        QCOMPARE(find<QGroupBox>("NetInfoSettingDlg_groupBoxSetLimit")->title(), QStringLiteral("de:IDS_GRP_SETLIMIT"));
        QCOMPARE(find<QGroupBox>("NetInfoSettingDlg_GroupBoxSetWarn")->title(), QStringLiteral("de:IDS_GRP_SETWARNINGS"));
        // The list is filled again in the new language. 7 entries show that the old ones were
        // removed first; otherwise there would be 14.
        QCOMPARE(weekly->count(), 7);
        QCOMPARE(weekly->itemText(3), QStringLiteral("de:IDS_WEDNESAY"));
        // The unsaved pick gives way to the stored day.
        QCOMPARE(weekly->currentIndex(), 3);
        // The recorded choice has to go back together with the combo box, or the next save would
        // write the 4 that is no longer shown.
        QCOMPARE(access.weekIndex(), QStringLiteral("3"));
        // Until the rebuild these keep their language.
        QCOMPARE(button(Recurrence)->text(), QStringLiteral("IDS_CHK_SET"));
        QCOMPARE(button(Weekly)->text(), QStringLiteral("IDC_RADIO_WEEKLY"));
    }

    void rebuildReplacesThePage()
    {
        build();
        QPointer<QWidget> old = page();
        {
            const InstalledPrefix german;
            QVERIFY(german.isInstalled());
            // Called while the translator is installed, because the new page takes its texts as it
            // is built. This also reaches the recurrence controls, which SetLanguage() leaves in
            // their old language.
            QVERIFY(m_page->InitNetInfoSetting());
        }

        // No event loop has run since the rebuild, so the old page must have been deleted at once
        // and not merely scheduled for deletion.
        QVERIFY(!old);
        QVERIFY(page());
        QVERIFY(!page()->parentWidget()); // until the host shows it again
        QCOMPARE(button(Recurrence)->text(), QStringLiteral("de:IDS_CHK_SET"));
        QCOMPARE(button(Weekly)->text(), QStringLiteral("de:IDC_RADIO_WEEKLY"));
        QRect rect(0, 0, 400, 300);
        QVERIFY(m_page->ShowNetInfoSettingDlg(m_host.get(), rect));
        QVERIFY(page()->isVisible());
    }

    void setLanguageBeforeABuildChangesNothing()
    {
        NetInfoSettingUIPlugin* page = NetInfoSettingUIPlugin::GetInstance();
        // The warning has to be announced before the call that causes it. As elsewhere, the test
        // fails if it does not appear, so the refusal without a page is checked along with its log
        // line.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Arg is NULL: .*SetLanguage \\d+$"));
        page->SetLanguage();
        QVERIFY(!page->m_pWidgetNetInfoSetting);
    }

    void pageDestroyedByItsHost()
    {
        build();
        m_host.reset(); // the host's dialog goes, and the page with it
        // m_page itself is still valid here; just its widget went with the host. The pointer to
        // the widget has to become null by itself, since the page object did not delete it.
        QVERIFY(!page());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Arg is NULL: .*SetLanguage \\d+$"));
        m_page->SetLanguage();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Arg is NULL: .*SaveNetInfoSettings \\d+$"));
        QVERIFY(!m_page->SaveNetInfoSettings());

        // The next show builds a new page; the release in cleanup deletes only that one.
        m_host.reset(new QWidget);
        QRect rect(0, 0, 400, 300);
        QVERIFY(m_page->ShowNetInfoSettingDlg(m_host.get(), rect));
        QVERIFY(page());
        QCOMPARE(page()->parentWidget(), m_host.get());
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestSettingPage)
#include "tst_settingpage.moc"
