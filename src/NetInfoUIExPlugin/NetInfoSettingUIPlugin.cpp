/*
 * Builds a settings page for a recurring period, data and time limits and the warnings about them,
 * and moves values between that page and a settings store. InitNetInfoSetting creates the widgets,
 * then applySettings fills them from the store; ShowNetInfoSettingDlg runs this on first use.
 * Clicks pass through slots that enable or disable dependent controls, while the two combo boxes
 * and the date field record their choice as text. SaveNetInfoSettings gathers everything into one
 * map, checks it, puts it in the store, has the file written and then emits
 * netInfoSettingsChanged. If writing fails, the replaced values go back into the store, so
 * CancelNetInfoSetting can reload the page from it.
 */
#include "NetInfoSettingUIPlugin.h"
#include "Change.h"
#include "CommonUtils.h"
#include "ExtendLineEdit.h"
#include "NetInfoClock.h"
#include "NetInfoDateFormat.h"
#include "NetInfoLog.h"
#include "NetInfoSettingUILogic.h"
#include "NetInfoUILogic.h"
#include "UsageLimitState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <new>

// The one instance, null until GetInstance makes it and again after ReleaseInstance.
NetInfoSettingUIPlugin* NetInfoSettingUIPlugin::m_pNetInfoSettingInstance = nullptr;

namespace {

// Context under which the tr wrapper below looks up each text of the page.
const char* const TranslationContext = "NetInfoUIExPlugin";
// Whole numbers from 1, no sign, no leading zero.
const char* const PositiveNumberPattern = "[1-9][0-9]*$";
// The position in this array is the combo box index, and the index is what gets stored as
// "startweekdate": Sunday is "0" and Saturday "6". Changing the order would give settings already
// stored another day.
const char* const WeekDayKeys[] = {"IDS_SUNDAY",   "IDS_MONDAY", "IDS_TUESDAY", "IDS_WEDNESAY",
                                   "IDS_THURSDAY", "IDS_FRIDAY", "IDS_SATURDAY"};
// Days 29 to 31 are not offered: every month has the first 28.
const int MonthDayCount = 28;
// Six thresholds: "25,50,75,90,95,99".
const int ExtraWarnLength = 17;

// Writes a switch in the form that isTrue reads back. A button that does not exist counts as
// switched off.
QString boolText(const QAbstractButton* button)
{
    return button && button->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
}

// The heights the boxes have at the least; larger text makes them taller.
const int PeriodBoxHeight = 160;
const int LimitBoxHeight = 75;
const int WarningBoxHeight = 75;

// A box as tall as its contents need, and never less than `height`: the
// style and the font decide how much room a row of controls takes.
void setBoxHeight(QGroupBox* box, int height)
{
    // Fixed takes the size hint as the height, so spare room on the page does not stretch the box.
    // The horizontal policy is passed through unchanged.
    box->setMinimumHeight(height);
    box->setSizePolicy(box->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

// The width a field needs to show `text` in its font, frame and margins
// included.
int fieldWidthFor(QLineEdit* field, const QString& text)
{
    // The style adds the frame to the text size, and it needs the field's own state and font for
    // that. initFrom does not fill in the frame width, so it is set separately before
    // sizeFromContents is asked.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QFontMetrics metrics(field->font());
    const QMargins margins = field->textMargins();
    // A line edit keeps a few pixels beside its text.
    const QSize contents(metrics.horizontalAdvance(text) + 4 + margins.left() + margins.right(), metrics.height());
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, field).width();
}

// Limits typing to positive whole numbers: a first key of 0 is refused, while "50" goes in. Text
// put in with setText is not checked by the validator, and an empty field remains possible, so the
// save code tests for empty text itself. The field is the validator's parent and deletes it.
void attachValidator(QLineEdit* field)
{
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(PositiveNumberPattern)), field));
}

} // namespace

// The base class never gets the key, so the date cannot be typed or stepped with the arrow keys;
// the calendar popup is the way to pick one. Ignoring the event passes it on to the parent widget.
void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event)
        event->ignore();
}

// Releases are passed on like presses, so the parent sees both halves of a keystroke.
void DateEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event)
        event->ignore();
}

// Creates the object on first call and returns the same one until ReleaseInstance. A failed
// allocation gives null instead of an exception, and the next call tries again.
NetInfoSettingUIPlugin* NetInfoSettingUIPlugin::GetInstance()
{
    if (!m_pNetInfoSettingInstance)
        m_pNetInfoSettingInstance = new (std::nothrow) NetInfoSettingUIPlugin();
    return m_pNetInfoSettingInstance;
}

// Resetting the pointer lets a later GetInstance build a fresh object. Calling this with no
// instance does nothing.
void NetInfoSettingUIPlugin::ReleaseInstance()
{
    delete m_pNetInfoSettingInstance;
    m_pNetInfoSettingInstance = nullptr;
}

// The page goes first, while the members its widgets report to still exist. The logic object is
// shared through its own GetInstance and Destroy, so it is ended through Destroy and not deleted
// here, and only if this object had obtained it.
NetInfoSettingUIPlugin::~NetInfoSettingUIPlugin()
{
    NETINFO_START();
    releasePage();
    if (m_pSettingUILogic) {
        NetInfoSettingUILogic::Destroy();
        m_pSettingUILogic = nullptr;
    }
    NETINFO_END();
}

// Looks the key up on each call and caches nothing, which lets SetLanguage call it again to renew
// the texts. The result waits in a local so that the log line can follow the lookup.
QString NetInfoSettingUIPlugin::tr(const QString& key)
{
    const QString text = Change::tr(key, QLatin1String(TranslationContext));
    qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::marked("Returning from", __FILE__, __func__, __LINE__);
    return text;
}

// Runs before a page is rebuilt and when the plugin is destroyed, so there is at most one page at
// a time. With no page it deletes null, which does nothing.
void NetInfoSettingUIPlugin::releasePage()
{
    // Deleting the page deletes every widget, layout, validator and the spacer
    // with it. A page the host has destroyed already is null here.
    delete m_pWidgetNetInfoSetting.data();
}

// Builds a new page, replacing any earlier one, and returns false without a page when either logic
// object is unavailable. The order inside matters: boxes first, then their contents, then the
// stored values, and the date signal last.
bool NetInfoSettingUIPlugin::InitNetInfoSetting()
{
    NETINFO_START();
    // The settings are read when the logic object is first obtained; rebuilding the page later
    // reuses what the store holds by then.
    if (!m_pSettingUILogic) {
        m_pSettingUILogic = NetInfoSettingUILogic::GetInstance();
        if (m_pSettingUILogic)
            m_pSettingUILogic->GetUseLimitSetting();
    }
    // The old page is dropped before the check below, so a failed build leaves a null page
    // pointer, which ShowNetInfoSettingDlg tests, and not a page from an earlier build.
    releasePage();
    m_pNetInfoUILogic = NetInfoUILogic::Instance();
    if (!m_pSettingUILogic || !m_pNetInfoUILogic) {
        NETINFO_ARG_NULL();
        return false;
    }

    // The page has no parent yet; ShowNetInfoSettingDlg gives it one. The widgets below are
    // created under it, directly or through a box, so deleting the page is enough to free them.
    QWidget* page = new QWidget;
    m_pWidgetNetInfoSetting = page;
    page->setObjectName(QStringLiteral("NetInfoSettingDlg_WidgetNetInfoSetting"));
    QVBoxLayout* pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("NetInfoSettingDlg_layoutNetInfoMain"));

    m_pGroupBoxSetPeriod = new QGroupBox(tr(QStringLiteral("IDS_GRP_SETPERIOD")), page);
    m_pGroupBoxSetPeriod->setObjectName(QStringLiteral("NetInfoSettingDlg_GroupBoxSetPeriod"));
    setBoxHeight(m_pGroupBoxSetPeriod, PeriodBoxHeight);
    QGridLayout* periodGrid = new QGridLayout(m_pGroupBoxSetPeriod);
    periodGrid->setObjectName(QStringLiteral("NetInfoSettingDlg_gridlayoutSetPeriod"));

    m_pGroupBoxRecurrence = new QGroupBox(tr(QStringLiteral("IDS_GRP_RECURRENCE")), m_pGroupBoxSetPeriod);
    m_pGroupBoxRecurrence->setObjectName(QStringLiteral("NetInfoSettingDlg_GroupBoxRecurrence"));

    m_pWidgetSetDate = new QWidget(m_pGroupBoxSetPeriod);
    m_pWidgetSetDate->setObjectName(QStringLiteral("NetInfoSettingDlg_WidgetSetDate"));
    m_pLabelStartDate = new QLabel(tr(QStringLiteral("IDS_STA_STARTDATE")), m_pWidgetSetDate);
    m_pDateEdit = new DateEdit(m_pWidgetSetDate);
    m_pDateEdit->setObjectName(QStringLiteral("NetInfoSettingDlg_dateedit"));
    m_pDateEdit->setCalendarPopup(true);
    // The locale's format is for display only. The date is stored in ISO form, so changing the
    // locale does not affect what is saved.
    m_pDateEdit->setDisplayFormat(NetInfoDateFormat::shortDate(m_pDateEdit->locale()));

    m_pGroupBoxSetLimit = new QGroupBox(tr(QStringLiteral("IDS_GRP_SETLIMIT")), page);
    m_pGroupBoxSetLimit->setObjectName(QStringLiteral("NetInfoSettingDlg_groupBoxSetLimit"));
    setBoxHeight(m_pGroupBoxSetLimit, LimitBoxHeight);

    m_pGroupBoxSetWarn = new QGroupBox(tr(QStringLiteral("IDS_GRP_SETWARNINGS")), page);
    m_pGroupBoxSetWarn->setObjectName(QStringLiteral("NetInfoSettingDlg_GroupBoxSetWarn"));
    setBoxHeight(m_pGroupBoxSetWarn, WarningBoxHeight);

    // The colour comes from rich text around the translated string, so SetLanguage has to put the
    // same markup around the new text.
    m_pLabelMax = new QLabel(QStringLiteral("<font color='red'>") + tr(QStringLiteral("IDS_STAT_MAX"))
                                 + QStringLiteral("</font>"),
                             page);
    m_pLabelMax->setWordWrap(true);
    m_pLabelMax->setMinimumHeight(50);
    m_pLabelMax->setAlignment(Qt::AlignTop);

    // Needs the recurrence box created above, and must run before applySettings, which selects
    // entries in the combo boxes made here.
    initRecurrence();

    QGridLayout* dateGrid = new QGridLayout(m_pWidgetSetDate);
    dateGrid->setObjectName(QStringLiteral("NetInfoSettingDlg_gridlayoutSetDate"));
    dateGrid->setHorizontalSpacing(10);
    dateGrid->addWidget(m_pLabelStartDate, 1, 1, Qt::AlignLeft);
    dateGrid->addWidget(m_pDateEdit, 2, 1, Qt::AlignLeft);
    QVBoxLayout* dateColumn = new QVBoxLayout;
    dateColumn->setObjectName(QStringLiteral("NetInfoSettingDlg_vlayoutSetDate"));
    dateColumn->addWidget(m_pWidgetSetDate);
    // Keeps at least 100 pixels free below the date and takes up spare height, so the label and
    // date field stay at the top beside the taller recurrence box. The layout owns the spacer.
    dateColumn->addItem(new QSpacerItem(10, 100, QSizePolicy::Expanding, QSizePolicy::Minimum));
    periodGrid->addLayout(dateColumn, 1, 1);

    // Asks m_pNetInfoUILogic which limits are offered, so it depends on the pointer having been
    // fetched and checked at the top of this method.
    initSetLimit();
    periodGrid->addWidget(m_pGroupBoxRecurrence, 1, 2);

    initWarnings();

    pageLayout->addWidget(m_pGroupBoxSetPeriod);
    pageLayout->addWidget(m_pGroupBoxSetLimit);
    pageLayout->addWidget(m_pGroupBoxSetWarn);
    pageLayout->addWidget(m_pLabelMax);

    // All widgets exist by now, as the loading code needs. The combo boxes are already connected,
    // so an index that moves here is recorded and a later save writes the same value back.
    applySettings();
    // Only now: the stored date just loaded is no choice of the user's.
    connect(m_pDateEdit, &QDateEdit::dateChanged, this, &NetInfoSettingUIPlugin::onDateChangeEvent);
    NETINFO_END();
    return true;
}

// Fills the recurrence box. The three radio buttons share it as parent, so Qt makes them exclusive
// and checking one clears the others.
void NetInfoSettingUIPlugin::initRecurrence()
{
    NETINFO_START();
    if (!m_pGroupBoxRecurrence) {
        NETINFO_ARG_NULL();
        return;
    }
    QGridLayout* grid = new QGridLayout(m_pGroupBoxRecurrence);
    grid->setObjectName(QStringLiteral("NetInfoSettingDlg_gridlayoutRecurence"));

    m_pCheckBoxRecurrence = new QCheckBox(tr(QStringLiteral("IDS_CHK_SET")), m_pGroupBoxRecurrence);
    m_pCheckBoxRecurrence->setObjectName(QStringLiteral("NetInfoSettingDlg_dateeditSetDate"));
    m_pRadioDaily = new QRadioButton(tr(QStringLiteral("IDS_RADIO_DAILY")), m_pGroupBoxRecurrence);
    m_pRadioDaily->setObjectName(QStringLiteral("NetInfoSettingDlg_radioDaily"));
    m_pRadioWeekly = new QRadioButton(tr(QStringLiteral("IDC_RADIO_WEEKLY")), m_pGroupBoxRecurrence);
    m_pRadioWeekly->setObjectName(QStringLiteral("NetInfoSettingDlg_radioWeekly"));
    m_pRadioMonthly = new QRadioButton(tr(QStringLiteral("IDS_RADIO_MONTHLY")), m_pGroupBoxRecurrence);
    m_pRadioMonthly->setObjectName(QStringLiteral("NetInfoSettingDlg_radioMonthly"));
    m_pComboBoxWeekly = new QComboBox(m_pGroupBoxRecurrence);
    m_pComboBoxWeekly->setObjectName(QStringLiteral("NetInfoSettingDlg_comboBoxWeekly"));
    m_pComboBoxMonthly = new QComboBox(m_pGroupBoxRecurrence);
    m_pComboBoxMonthly->setObjectName(QStringLiteral("NetInfoSettingDlg_comboBoxMonthly"));

    // Filled before the signals are connected below: adding the first entry moves the index from
    // -1 to 0, which would otherwise be recorded as a choice and saved.
    fillWeekDays();
    int longestName = 0;
    for (int i = 0; i < m_pComboBoxWeekly->count(); ++i)
        longestName = qMax(longestName, m_pComboBoxWeekly->itemText(i).toLocal8Bit().size());
    // Length is counted in bytes of the local encoding, so wide characters, which take several
    // bytes, reserve more room. "Wednesday" is 9 bytes and gives 11; a name of three characters at
    // three bytes each gives 11 as well.
    m_pComboBoxWeekly->setMinimumContentsLength(longestName + 2);
    m_pComboBoxWeekly->setMinimumWidth(60);
    // The weekly row sets the minimum: the combo box, 30 pixels between and around, and the radio
    // button's text in its own font. A box 100 wide with a text of 60 asks for 190.
    m_pGroupBoxRecurrence->setMinimumWidth(
        m_pComboBoxWeekly->width() + 30
        + QFontMetrics(m_pRadioWeekly->font()).horizontalAdvance(tr(QStringLiteral("IDC_RADIO_WEEKLY"))));

    // The first entry is day 1, so the index that gets stored is one less than the day: day 15 is
    // stored as "14".
    for (int day = 1; day <= MonthDayCount; ++day)
        m_pComboBoxMonthly->addItem(QString::number(day));

    grid->setHorizontalSpacing(1);
    // The check box spans all three columns. Below it the radio buttons use column 1, and the
    // weekly and monthly rows have their combo box in column 3.
    grid->addWidget(m_pCheckBoxRecurrence, 1, 1, 1, 3);
    grid->addWidget(m_pRadioDaily, 2, 1);
    grid->addWidget(m_pRadioWeekly, 3, 1);
    grid->addWidget(m_pComboBoxWeekly, 3, 3);
    grid->addWidget(m_pRadioMonthly, 4, 1);
    grid->addWidget(m_pComboBoxMonthly, 4, 3);

    // Clicked comes from the user and not from setChecked, so loading settings does not run these
    // slots and calls them directly where it needs them. The combo boxes use currentIndexChanged
    // instead, which also fires when code moves the index.
    connect(m_pCheckBoxRecurrence, &QCheckBox::clicked, this, &NetInfoSettingUIPlugin::onSetRecurrenceSelect);
    connect(m_pRadioDaily, &QRadioButton::clicked, this, &NetInfoSettingUIPlugin::onDailyRadioBtnSelect);
    connect(m_pRadioWeekly, &QRadioButton::clicked, this, &NetInfoSettingUIPlugin::onWeeklyRadioBtnSelect);
    connect(m_pRadioMonthly, &QRadioButton::clicked, this, &NetInfoSettingUIPlugin::onMonthlyRadioBtnSelect);
    connect(m_pComboBoxWeekly, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NetInfoSettingUIPlugin::onWeeklyIndexChange);
    connect(m_pComboBoxMonthly, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NetInfoSettingUIPlugin::onMonthlyIndexChange);
    NETINFO_END();
}

// Leaves the first day selected whatever was chosen before, so a caller that refills the box has
// to restore the selection. Clearing moves the index to -1 and adding moves it to 0; both are
// signalled once the box is connected.
void NetInfoSettingUIPlugin::fillWeekDays()
{
    QStringList days;
    for (const char* key : WeekDayKeys)
        days << tr(QLatin1String(key));
    m_pComboBoxWeekly->clear();
    m_pComboBoxWeekly->addItems(days);
}

// Creates both limit rows and lays out only those that are offered. The form layout must be set
// first, because initLimitRow finds it again through the group box.
void NetInfoSettingUIPlugin::initSetLimit()
{
    NETINFO_START();
    if (!m_pGroupBoxSetLimit) {
        NETINFO_ARG_NULL();
        return;
    }
    QFormLayout* form = new QFormLayout(m_pGroupBoxSetLimit);
    form->setObjectName(QStringLiteral("NetInfoSettingDlg_FormLayoutSetLimit"));
    if (!m_pNetInfoUILogic) {
        NETINFO_ARG_NULL();
        return;
    }

    // Both rows exist whatever the configuration says; a row whose limit is
    // not offered stays hidden and out of the form.
    m_pCheckBoxDataVolume = new QCheckBox(tr(QStringLiteral("IDS_CHK_VOLUME")), m_pGroupBoxSetLimit);
    m_pCheckBoxDataVolume->setObjectName(QStringLiteral("NetInfoSettingDlg_checkBoxDataVolume"));
    m_pLabelDataUnit = new QLabel(m_pGroupBoxSetLimit);
    m_pLineEditDataVolume = new ExtendLineEdit(m_pGroupBoxSetLimit);
    m_pLineEditDataVolume->setObjectName(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
    m_pCheckBoxTimeVolume = new QCheckBox(tr(QStringLiteral("IDS_VOLUME_LIMIT")), m_pGroupBoxSetLimit);
    m_pCheckBoxTimeVolume->setObjectName(QStringLiteral("NetInfoSettingDlg_checkBoxTimeVolume"));
    m_pLabelTimeUnit = new QLabel(m_pGroupBoxSetLimit);
    m_pLineEditTimeVolume = new ExtendLineEdit(m_pGroupBoxSetLimit);
    m_pLineEditTimeVolume->setObjectName(QStringLiteral("NetInfoSettingDlg_lineEditTimeVolume"));
    const QList<QWidget*> limitControls = {m_pCheckBoxDataVolume.data(), m_pLabelDataUnit.data(),
                                           m_pLineEditDataVolume.data(), m_pCheckBoxTimeVolume.data(),
                                           m_pLabelTimeUnit.data(), m_pLineEditTimeVolume.data()};
    // An explicit hide survives showing the page, so a row stays out of sight until initLimitRow
    // shows it. Saving relies on this as well: isShownOnPage tells an offered row from one that is
    // not.
    for (QWidget* widget : limitControls)
        widget->hide();

    form->setHorizontalSpacing(20);
    form->setFormAlignment(Qt::AlignVCenter);
    form->setLabelAlignment(Qt::AlignLeft);

    // Each limit is switched on its own, so the form can end up with two rows, one or none.
    if (m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("DATAVOLUMELIMIT")))
        initDataVolume();
    if (m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("TIMEVOLUMELIMIT")))
        initTimeVolume();
    NETINFO_END();
}

// Six digits allow up to 999999. The unit is whatever ongetXMLUnit delivered last; one that
// arrives after this is put on the label by SetLanguage.
void NetInfoSettingUIPlugin::initDataVolume()
{
    initLimitRow(m_pCheckBoxDataVolume, m_pLineEditDataVolume, m_pLabelDataUnit, "NetInfoSettingDlg_hlayoutDataVolume",
                 6, m_strUnit, &NetInfoSettingUIPlugin::onDataVolumeSelect);
}

// Five digits allow up to 99999 hours. The unit is a translated text here, not one delivered from
// outside.
void NetInfoSettingUIPlugin::initTimeVolume()
{
    initLimitRow(m_pCheckBoxTimeVolume, m_pLineEditTimeVolume, m_pLabelTimeUnit, "NetInfoSettingDlg_layoutTimeVolume",
                 5, tr(QStringLiteral("IDS_UNIT_HOURS")), &NetInfoSettingUIPlugin::onTimeVolumeSelect);
}

// Turns three hidden widgets into a visible form row and connects its switch. If a widget or the
// form is missing it adds nothing, and the widgets stay hidden.
void NetInfoSettingUIPlugin::initLimitRow(QCheckBox* checkBox, ExtendLineEdit* field, QLabel* unitLabel,
                                          const char* layoutName, int maxLength, const QString& unitText,
                                          void (NetInfoSettingUIPlugin::*slot)(bool))
{
    NETINFO_START();
    QFormLayout* form = m_pGroupBoxSetLimit ? qobject_cast<QFormLayout*>(m_pGroupBoxSetLimit->layout()) : nullptr;
    if (!checkBox || !field || !unitLabel || !form) {
        NETINFO_ARG_NULL();
        return;
    }
    // The page is not on screen yet, so these calls only lift the earlier hide; the widgets appear
    // together with the page.
    checkBox->show();
    unitLabel->show();
    field->show();

    QHBoxLayout* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(layoutName));
    // The pattern and the length together set the range that can be typed, such as 1 to 999999 for
    // a length of 6.
    attachValidator(field);
    field->setMaximumWidth(110);
    field->setMaxLength(maxLength);
    unitLabel->setMinimumWidth(60);
    unitLabel->setText(unitText);
    row->addWidget(field, 0, Qt::AlignRight);
    row->addWidget(unitLabel, 0, Qt::AlignRight);
    row->setSpacing(3);
    row->setAlignment(Qt::AlignRight);
    // The check box takes the place of the row's label. The form becomes the owner of the row
    // layout, which has no parent until then.
    form->addRow(checkBox, row);

    // The slot runs for clicks only, so applyLimitSettings sets the field's enabled state itself
    // when it loads the switch.
    connect(checkBox, &QCheckBox::clicked, this, slot);
    NETINFO_END();
}

// Lays out the warning box: the percentage warned of before the limit, a list of further
// percentages, and the warning after it. Which of them stay visible is decided later by
// applyWarningSettings.
void NetInfoSettingUIPlugin::initWarnings()
{
    NETINFO_START();
    if (!m_pGroupBoxSetWarn) {
        NETINFO_ARG_NULL();
        return;
    }
    m_pCheckBoxWarnBefore = new QCheckBox(tr(QStringLiteral("IDS_CHK_BEFORE")), m_pGroupBoxSetWarn);
    m_pCheckBoxWarnBefore->setObjectName(QStringLiteral("NetInfoSettingDlg_checkBoxWarnBefore"));
    m_pCheckBoxWarnExceed = new QCheckBox(tr(QStringLiteral("IDS_CHK_AFTER")), m_pGroupBoxSetWarn);
    m_pCheckBoxWarnExceed->setObjectName(QStringLiteral("NetInfoSettingDlg_checkBoxWarnExceed"));
    m_pLineEditWarnPercent = new ExtendLineEdit(m_pGroupBoxSetWarn);
    m_pLineEditWarnPercent->setObjectName(QStringLiteral("NetInfoSettingDlg_lineEditWarnPercent"));
    m_pLabelPercentSign = new QLabel(QStringLiteral("%"), m_pGroupBoxSetWarn);
    m_pLabelPercentSign->setObjectName(QStringLiteral("NetInfoSettingDlg_labelDataPercentSign"));
    QFormLayout* form = new QFormLayout(m_pGroupBoxSetWarn);
    form->setObjectName(QStringLiteral("NetInfoSettingDlg_FormLayoutSetWarn"));
    QHBoxLayout* warnBeforeRow = new QHBoxLayout;
    warnBeforeRow->setObjectName(QStringLiteral("NetInfoSettingDlg_hlayoutWarnBefore"));

    attachValidator(m_pLineEditWarnPercent);
    // With the pattern that forbids a leading zero, two digits leave 1 to 99.
    m_pLineEditWarnPercent->setMaxLength(2);
    // Disabled until the warning it belongs to is switched on, by loading or by a click.
    m_pLineEditWarnPercent->setEnabled(false);
    // Its two digits with room to spare in any font, and no wider: the rest
    // of the row is the check box's.
    m_pLineEditWarnPercent->setFixedWidth(fieldWidthFor(m_pLineEditWarnPercent, QStringLiteral("999")));
    m_pLabelPercentSign->setMinimumWidth(10);

    form->setHorizontalSpacing(100);
    form->setFormAlignment(Qt::AlignVCenter);
    form->setLabelAlignment(Qt::AlignLeft);

    warnBeforeRow->addWidget(m_pCheckBoxWarnBefore);
    warnBeforeRow->addSpacing(4);
    warnBeforeRow->addStretch(4);
    warnBeforeRow->addWidget(m_pLineEditWarnPercent);
    warnBeforeRow->addWidget(m_pLabelPercentSign);
    form->addRow(warnBeforeRow);
    // More thresholds of the data volume, warned of like the first.
    m_pLabelExtraWarn = new QLabel(tr(QStringLiteral("IDS_STA_EXTRA_WARN")), m_pGroupBoxSetWarn);
    m_pLabelExtraWarn->setObjectName(QStringLiteral("NetInfoSettingDlg_labelExtraWarn"));
    m_pLineEditExtraWarn = new ExtendLineEdit(m_pGroupBoxSetWarn);
    m_pLineEditExtraWarn->setObjectName(QStringLiteral("NetInfoSettingDlg_lineEditExtraWarn"));
    // Restricts the characters only. Whether they form a usable list is left to parseThresholds
    // when the page is saved.
    m_pLineEditExtraWarn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9, ]*")), m_pLineEditExtraWarn));
    // Five commas and six two-digit numbers fill the 17 characters exactly. Spaces typed after the
    // commas count too: four numbers then take 14 characters, and a fifth would need 18.
    m_pLineEditExtraWarn->setMaxLength(ExtraWarnLength);
    // Measured for 18 nines, one more than can be typed, so a full list is shown without
    // scrolling.
    m_pLineEditExtraWarn->setFixedWidth(fieldWidthFor(m_pLineEditExtraWarn, QString(ExtraWarnLength + 1, QLatin1Char('9'))));
    m_pLineEditExtraWarn->setEnabled(false);
    // Ties the label to the field, so a shortcut key in the label's text moves the focus there.
    m_pLabelExtraWarn->setBuddy(m_pLineEditExtraWarn);
    form->addRow(m_pLabelExtraWarn, m_pLineEditExtraWarn);
    form->addRow(m_pCheckBoxWarnExceed);

    connect(m_pCheckBoxWarnBefore, &QCheckBox::clicked, this, &NetInfoSettingUIPlugin::onWarnBeforeSelect);
    connect(m_pCheckBoxWarnExceed, &QCheckBox::clicked, this, &NetInfoSettingUIPlugin::onWarnExceedSelect);
    NETINFO_END();
}

// Builds the page on first use, or again if it was destroyed together with its parent, and returns
// false if it cannot be built. A page that exists is shown as it is, without reloading the
// settings.
bool NetInfoSettingUIPlugin::ShowNetInfoSettingDlg(QWidget* parent, QRect& rect)
{
    NETINFO_START();
    if (!m_pWidgetNetInfoSetting)
        InitNetInfoSetting();
    if (!m_pWidgetNetInfoSetting) {
        NETINFO_ARG_NULL();
        return false;
    }
    // The order counts: setParent hides the widget, so show has to follow, and the rectangle is
    // meant in the new parent's coordinates. From here on a non-null parent owns the page and
    // deletes it with itself.
    m_pWidgetNetInfoSetting->setParent(parent);
    m_pWidgetNetInfoSetting->setGeometry(rect);
    m_pWidgetNetInfoSetting->show();
    NETINFO_END();
    return true;
}

// Only hides: the page and any unsaved input in it are kept for the next show.
// CancelNetInfoSetting is what puts the stored values back.
bool NetInfoSettingUIPlugin::HideNetInfoSetting()
{
    NETINFO_START();
    if (!m_pWidgetNetInfoSetting) {
        NETINFO_ARG_NULL();
        return false;
    }
    m_pWidgetNetInfoSetting->hide();
    NETINFO_END();
    return true;
}

// --- Interaction rules ------------------------------------------------------

void NetInfoSettingUIPlugin::setPeriodControlsEnabled(bool enabled)
{
    m_pRadioDaily->setEnabled(enabled);
    m_pRadioWeekly->setEnabled(enabled);
    m_pRadioMonthly->setEnabled(enabled);
    // Disabling covers the combo boxes, but enabling leaves them alone, because which one opens
    // depends on the kind of period. selectPeriodKind decides that right after calling this.
    if (!enabled) {
        m_pComboBoxWeekly->setEnabled(false);
        m_pComboBoxMonthly->setEnabled(false);
    }
}

// A recurring period and a start date exclude each other, so the date field is enabled exactly
// when recurrence is off. The combo boxes are required here only for switching off; for switching
// on, selectPeriodKind checks them itself.
void NetInfoSettingUIPlugin::onSetRecurrenceSelect(bool isChecked)
{
    NETINFO_START();
    if (!m_pDateEdit || !m_pRadioDaily || !m_pRadioWeekly || !m_pRadioMonthly
        || (!isChecked && (!m_pCheckBoxRecurrence || !m_pComboBoxWeekly || !m_pComboBoxMonthly))) {
        NETINFO_ARG_NULL();
        return;
    }
    if (!isChecked) {
        m_pDateEdit->setEnabled(true);
        // A click has cleared the box already; this matters when applySettings calls the slot
        // directly.
        m_pCheckBoxRecurrence->setChecked(false);
        setPeriodControlsEnabled(false);
        return;
    }

    m_pDateEdit->setEnabled(false);
    setPeriodControlsEnabled(true);
    // Runs the slot of the kind already checked so that its combo box opens too. With weekly
    // checked, selectPeriodKind(weekly, true, false) enables the week days and disables the days
    // of the month.
    if (m_pRadioDaily->isChecked())
        onDailyRadioBtnSelect(true);
    else if (m_pRadioWeekly->isChecked())
        onWeeklyRadioBtnSelect(true);
    else if (m_pRadioMonthly->isChecked())
        onMonthlyRadioBtnSelect(true);
    NETINFO_END();
}

// Shared by the three kinds: checks the radio button, which clears the other two, and opens the
// combo box that goes with it. It enables the radio buttons without looking at the recurrence
// switch, so a caller must disable them afterwards if recurrence is off.
void NetInfoSettingUIPlugin::selectPeriodKind(QRadioButton* radio, bool weekDayChoice, bool monthDayChoice)
{
    if (!radio || !m_pRadioDaily || !m_pRadioWeekly || !m_pRadioMonthly || !m_pComboBoxWeekly
        || !m_pComboBoxMonthly) {
        NETINFO_ARG_NULL();
        return;
    }
    radio->setChecked(true);
    setPeriodControlsEnabled(true);
    // Only the chosen kind's first day can be picked.
    m_pComboBoxWeekly->setEnabled(weekDayChoice);
    m_pComboBoxMonthly->setEnabled(monthDayChoice);
}

// A daily period has no first day to choose, so both combo boxes are closed. False is ignored,
// here and in the two slots below, because another kind is then the one to be applied.
void NetInfoSettingUIPlugin::onDailyRadioBtnSelect(bool isSelected)
{
    NETINFO_START();
    if (isSelected)
        selectPeriodKind(m_pRadioDaily, false, false);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onWeeklyRadioBtnSelect(bool isSelected)
{
    NETINFO_START();
    if (isSelected)
        selectPeriodKind(m_pRadioWeekly, true, false);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onMonthlyRadioBtnSelect(bool isSelected)
{
    NETINFO_START();
    if (isSelected)
        selectPeriodKind(m_pRadioMonthly, false, true);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onWeeklyIndexChange(int index)
{
    NETINFO_START();
    // A text that is not empty tells SaveNetInfoSettings that there is an index to write. Loading
    // records an index here as well when it moves the selection.
    m_strWeekIndex = QString::number(index);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onMonthlyIndexChange(int index)
{
    NETINFO_START();
    // The index, not the day: picking day 15 records "14".
    m_strMonthIndex = QString::number(index);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onDateChangeEvent(QDate date)
{
    NETINFO_START();
    // ISO form, such as "2024-03-05", is what DateFromString reads back. Once the signal is
    // connected, a reload that moves the date is recorded too, so after Cancel the record follows
    // the date shown.
    m_strStartDate = date.toString(Qt::ISODate);
    NETINFO_END();
}

// The field follows its own switch, while the warnings stay available as long as either limit is
// in use. A row that is not offered may still be loaded as checked, so the other switch counts
// only if it is also visible. With data switched off and time on, the warnings are left as they
// are; with both off, they are cleared and locked.
void NetInfoSettingUIPlugin::applyLimitSwitch(bool isChecked, ExtendLineEdit* field, QCheckBox* other)
{
    field->setEnabled(isChecked);
    if (isChecked) {
        m_pCheckBoxWarnBefore->setEnabled(true);
        m_pCheckBoxWarnExceed->setEnabled(true);
        // Switching a limit on makes the warnings available but does not select them, so the
        // percentage fields open only if the warning is checked already.
        enableWarnBeforeFields(m_pCheckBoxWarnBefore->isChecked());
        return;
    }
    // The warnings still apply to the other limit while it is in use.
    const bool otherActive = other && other->isVisible() && other->isChecked();
    if (otherActive)
        return;
    // Unchecked as well as disabled, so that a save stores "false" for both. It also keeps
    // saveWarning from demanding a percentage in a field the user cannot reach. The numbers in the
    // fields remain.
    m_pCheckBoxWarnBefore->setChecked(false);
    m_pCheckBoxWarnBefore->setEnabled(false);
    m_pCheckBoxWarnExceed->setChecked(false);
    m_pCheckBoxWarnExceed->setEnabled(false);
    enableWarnBeforeFields(false);
}

void NetInfoSettingUIPlugin::onDataVolumeSelect(bool isChecked)
{
    NETINFO_START();
    if (!m_pCheckBoxDataVolume || !m_pLineEditDataVolume || !m_pLineEditWarnPercent || !m_pCheckBoxWarnBefore
        || !m_pCheckBoxWarnExceed) {
        NETINFO_ARG_NULL();
        return;
    }
    // The time switch goes along as the other limit, so that turning data off does not clear
    // warnings the time limit still uses. onTimeVolumeSelect passes the two the other way round.
    applyLimitSwitch(isChecked, m_pLineEditDataVolume, m_pCheckBoxTimeVolume);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onTimeVolumeSelect(bool isChecked)
{
    NETINFO_START();
    if (!m_pCheckBoxTimeVolume || !m_pLineEditTimeVolume || !m_pLineEditWarnPercent || !m_pCheckBoxWarnBefore
        || !m_pCheckBoxWarnExceed) {
        NETINFO_ARG_NULL();
        return;
    }
    applyLimitSwitch(isChecked, m_pLineEditTimeVolume, m_pCheckBoxDataVolume);
    NETINFO_END();
}

// Both percentage fields belong to the warning before the limit and open and close together. Each
// is tested separately, so one that is missing does not hold up the other.
void NetInfoSettingUIPlugin::enableWarnBeforeFields(bool enabled)
{
    if (m_pLineEditWarnPercent)
        m_pLineEditWarnPercent->setEnabled(enabled);
    if (m_pLineEditExtraWarn)
        m_pLineEditExtraWarn->setEnabled(enabled);
}

void NetInfoSettingUIPlugin::onWarnBeforeSelect(bool isChecked)
{
    NETINFO_START();
    if (!m_pCheckBoxWarnBefore) {
        NETINFO_ARG_NULL();
        return;
    }
    // Does nothing after a click, which has set this state already, and keeps box and fields in
    // step when the slot is called from code. setChecked does not emit clicked, so the slot is not
    // entered again.
    m_pCheckBoxWarnBefore->setChecked(isChecked);
    enableWarnBeforeFields(isChecked);
    NETINFO_END();
}

void NetInfoSettingUIPlugin::onWarnExceedSelect(bool isChecked)
{
    NETINFO_START();
    if (!m_pCheckBoxWarnExceed) {
        NETINFO_ARG_NULL();
        return;
    }
    // No other control depends on this switch, so there is nothing further to enable.
    m_pCheckBoxWarnExceed->setChecked(isChecked);
    NETINFO_END();
}

// --- Loading ----------------------------------------------------------------

bool NetInfoSettingUIPlugin::isTrue(const QString& key)
{
    // Only the exact text "true" counts, as boolText writes it. A missing value, "True" or "1"
    // reads as off.
    return m_pSettingUILogic && m_pSettingUILogic->setting(key) == QLatin1String("true");
}

// Returns an invalid date for text that cannot be read and leaves the replacement to the caller.
// Null text is passed over silently; other unreadable text, including an empty one that is not
// null, is logged.
QDate NetInfoSettingUIPlugin::DateFromString(const QString& text)
{
    NETINFO_START();
    if (text.isNull())
        return QDate();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::marked("QDate is not Valid  ", __FILE__, __func__, __LINE__);
    NETINFO_END();
    return date;
}

// Selects the entry whose index is stored and leaves the selection alone when nothing is stored.
// The combo box must exist and be filled, because its entry count is the range: with seven week
// days "6" is taken, while "7" is ignored with a warning in the log.
void NetInfoSettingUIPlugin::selectStoredIndex(QComboBox* comboBox, const QString& key)
{
    const QString stored = getVolumeLimitSettings(key);
    if (stored.isEmpty())
        return;
    const int index = stored.toInt(); // text that is no number selects the first entry
    if (index < 0 || index >= comboBox->count()) {
        NETINFO_WARN(QStringLiteral("Ignoring the stored %1 \"%2\": no such entry").arg(key, stored));
        return;
    }
    comboBox->setCurrentIndex(index);
}

// Brings the page in line with the store, both after building it and on Cancel. It writes nothing
// back to the store.
void NetInfoSettingUIPlugin::applySettings()
{
    NETINFO_START();
    if (!m_pDateEdit || !m_pSettingUILogic || !m_pComboBoxWeekly || !m_pComboBoxMonthly) {
        NETINFO_ARG_NULL();
        return;
    }
    // No date saved yet, or an unreadable one: the page shows today, which
    // the next OK stores.
    const QString storedDate = m_pSettingUILogic->setting(QStringLiteral("startdate"));
    const QDate date = storedDate.isEmpty() ? QDate() : DateFromString(storedDate);
    // An invalid date must not reach the field, which is why today stands in for it here.
    m_pDateEdit->setDate(date.isValid() ? date : NetInfoClock::currentDate());
    selectStoredIndex(m_pComboBoxWeekly, QStringLiteral("startweekdate"));
    selectStoredIndex(m_pComboBoxMonthly, QStringLiteral("startmonthdate"));

    // The kind comes before the recurrence switch below: selecting a kind enables the period
    // controls, and with recurrence off they have to be disabled again afterwards. The other order
    // would leave them open.
    if (isTrue(QStringLiteral("radioDaily")))
        onDailyRadioBtnSelect(true);
    else if (isTrue(QStringLiteral("radioWeekly")))
        onWeeklyRadioBtnSelect(true);
    else if (isTrue(QStringLiteral("radioMonthly")))
        onMonthlyRadioBtnSelect(true);

    if (isTrue(QStringLiteral("chkRecurrence"))) {
        if (m_pCheckBoxRecurrence)
            m_pCheckBoxRecurrence->setChecked(true);
        // Selecting the kind above has enabled its controls, so closing the date field is all that
        // is left to do.
        m_pDateEdit->setEnabled(false);
    } else {
        onSetRecurrenceSelect(false);
    }

    // Limits before warnings: the first enables both warning boxes when a limit is on, and the
    // second disables those that are not offered. Reversed, a warning that is not offered would be
    // enabled again.
    applyLimitSettings();
    applyWarningSettings();
    NETINFO_END();
}

// Sets texts, switches and enabled states one by one, because setChecked does not trigger the
// click slots that keep them in step.
void NetInfoSettingUIPlugin::applyLimitSettings()
{
    NETINFO_START();
    if (!m_pSettingUILogic || !m_pCheckBoxDataVolume) {
        NETINFO_ARG_NULL();
        return;
    }
    // Hidden rows are loaded too: a save stores every field.
    if (m_pLineEditDataVolume)
        m_pLineEditDataVolume->setText(m_pSettingUILogic->setting(QStringLiteral("SizeVolume")));
    const bool dataOn = isTrue(QStringLiteral("chkVolume"));
    m_pCheckBoxDataVolume->setChecked(dataOn);
    if (m_pLineEditDataVolume)
        m_pLineEditDataVolume->setEnabled(dataOn);

    if (!m_pLineEditTimeVolume || !m_pCheckBoxTimeVolume) {
        NETINFO_ARG_NULL();
        return;
    }
    m_pLineEditTimeVolume->setText(m_pSettingUILogic->setting(QStringLiteral("SizeTimeVolume")));
    const bool timeOn = isTrue(QStringLiteral("chkTimeVolume"));
    m_pCheckBoxTimeVolume->setChecked(timeOn);
    m_pLineEditTimeVolume->setEnabled(timeOn);

    if (!m_pCheckBoxWarnBefore || !m_pCheckBoxWarnExceed) {
        NETINFO_ARG_NULL();
        return;
    }
    // The same rule as in applyLimitSwitch: one active limit is enough to make the warnings
    // available. With data off and time on, both boxes are enabled.
    m_pCheckBoxWarnBefore->setEnabled(dataOn || timeOn);
    m_pCheckBoxWarnExceed->setEnabled(dataOn || timeOn);
    NETINFO_END();
}

// Combines what the configuration offers with what is stored. A warning that is not offered is
// hidden and set to a definite state, because saveWarning stores the check boxes even when they
// cannot be seen.
void NetInfoSettingUIPlugin::applyWarningSettings()
{
    NETINFO_START();
    if (!m_pSettingUILogic || !m_pCheckBoxWarnBefore || !m_pCheckBoxWarnExceed || !m_pLineEditWarnPercent
        || !m_pLabelPercentSign || !m_pNetInfoUILogic) {
        NETINFO_ARG_NULL();
        return;
    }
    // Without any limit there is nothing to warn about, so neither the switches nor the
    // percentages are loaded.
    if (!m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("DATAVOLUMELIMIT"))
        && !m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("TIMEVOLUMELIMIT")))
        return;

    const bool warnBeforeOffered = m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("WarnBefore"));
    const bool warnExceedOffered = m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("WarnExceed"));
    if (!warnBeforeOffered && !warnExceedOffered) {
        // No warning can be chosen: the one when a limit is reached stays on.
        if (m_pGroupBoxSetWarn)
            m_pGroupBoxSetWarn->hide();
        // These two states are what a save then writes: "false" for chkWarnbefore and "true" for
        // chkWarnAfter.
        m_pCheckBoxWarnBefore->setChecked(false);
        m_pCheckBoxWarnExceed->setChecked(true);
    } else {
        if (warnBeforeOffered) {
            const bool warnBefore = isTrue(QStringLiteral("chkWarnbefore"));
            m_pCheckBoxWarnBefore->setChecked(warnBefore);
            enableWarnBeforeFields(warnBefore);
            m_pLabelPercentSign->show();
        } else {
            m_pCheckBoxWarnBefore->hide();
            // Unchecked so that saveWarning neither asks for a percentage nor stores the warning
            // as on.
            m_pCheckBoxWarnBefore->setChecked(false);
            m_pCheckBoxWarnBefore->setEnabled(false);
            enableWarnBeforeFields(false);
            m_pLineEditWarnPercent->hide();
            m_pLabelPercentSign->hide();
        }
        if (warnExceedOffered) {
            m_pCheckBoxWarnExceed->setChecked(isTrue(QStringLiteral("chkWarnAfter")));
        } else {
            m_pCheckBoxWarnExceed->hide();
            m_pCheckBoxWarnExceed->setChecked(false);
            m_pCheckBoxWarnExceed->setEnabled(false);
        }
    }
    // Loaded even if the field is hidden: saveWarning writes this text whenever the check box
    // exists, so a field left empty would overwrite the stored percentage.
    m_pLineEditWarnPercent->setText(m_pSettingUILogic->setting(QStringLiteral("WarnBeforPercentage")));
    // Percentages of the data volume: only with its limit and the warning before it.
    const bool extraOffered =
        warnBeforeOffered && m_pNetInfoUILogic->IsFunctionEnable(QStringLiteral("DATAVOLUMELIMIT"));
    if (m_pLabelExtraWarn && m_pLineEditExtraWarn) {
        // Visibility also decides about saving: saveWarning leaves the stored list alone when this
        // field is not shown on the page.
        m_pLabelExtraWarn->setVisible(extraOffered);
        m_pLineEditExtraWarn->setVisible(extraOffered);
        m_pLineEditExtraWarn->setText(
            m_pSettingUILogic->setting(QLatin1String(NetInfoSettingUILogic::ExtraWarnPercentagesKey)));
    }
    NETINFO_END();
}

// Can be called before the page is built: it fetches the logic object if needed and has the
// settings read before the first lookup. Without a logic object it returns an empty text, which
// selectStoredIndex treats as nothing stored.
QString NetInfoSettingUIPlugin::getVolumeLimitSettings(const QString& key)
{
    NETINFO_START();
    if (!m_pSettingUILogic) {
        m_pSettingUILogic = NetInfoSettingUILogic::GetInstance();
        if (!m_pSettingUILogic) {
            NETINFO_ARG_NULL();
            return QStringLiteral("");
        }
        m_pSettingUILogic->GetUseLimitSetting();
    }
    NETINFO_END();
    return m_pSettingUILogic->storedSetting(key);
}

// Discards edits by filling the page from the store again. The page is not hidden here, and the
// result is true whatever happens in applySettings.
bool NetInfoSettingUIPlugin::CancelNetInfoSetting()
{
    NETINFO_START();
    applySettings();
    NETINFO_END();
    return true;
}

// --- Validating and saving --------------------------------------------------

void NetInfoSettingUIPlugin::showInputMessage(const char* messageKey)
{
    // Callers pass a translation key, not a finished text. Title and message are translated here,
    // while the button is handed on as its key.
    CommonUtils::ShowMessage(QMessageBox::Information, nullptr, tr(QStringLiteral("IDS_PROPMT")),
                             tr(QLatin1String(messageKey)), QStringLiteral("IDS_OK"), QString(), QString(), true,
                             Qt::WindowCloseButtonHint, nullptr, QString(), true);
}

void NetInfoSettingUIPlugin::showSaveFailure(const QString& reason)
{
    // The reason comes ready worded from the logic object and is put untranslated on a line of its
    // own below the message.
    CommonUtils::ShowMessage(QMessageBox::Warning, nullptr, tr(QStringLiteral("IDS_PROPMT")),
                             tr(QStringLiteral("IDS_SETTINGS_NOT_SAVED")) + QLatin1Char('\n') + reason,
                             QStringLiteral("IDS_OK"), QString(), QString(), true, Qt::WindowCloseButtonHint, nullptr,
                             QString(), true);
}

bool NetInfoSettingUIPlugin::isShownOnPage(const QWidget* widget) const
{
    // isVisibleTo asks whether the widget would be seen if the page were, so the answer holds even
    // while the page itself is hidden. A missing widget or page counts as not shown.
    return widget && m_pWidgetNetInfoSetting && widget->isVisibleTo(m_pWidgetNetInfoSetting);
}

// Adds one limit to the values to be saved and returns false, after telling the user, only if the
// limit is on without a size. On with "500" adds both the switch and the size; off with an empty
// field adds the switch alone.
bool NetInfoSettingUIPlugin::saveLimitRow(QCheckBox* checkBox, ExtendLineEdit* field, const char* switchKey,
                                          const char* sizeKey, const char* messageKey, SettingValues& values)
{
    // A row the configuration hides cannot be changed: what is stored stays.
    if (!isShownOnPage(checkBox))
        return true;
    const QString size = field ? field->text() : QString();
    // Only a limit that is on needs a size; one that is off keeps the size
    // stored for it while its field is empty.
    if (checkBox->isChecked() && size.isEmpty()) {
        showInputMessage(messageKey);
        return false;
    }
    values.insert(QLatin1String(switchKey), boolText(checkBox));
    if (!size.isEmpty())
        values.insert(QLatin1String(sizeKey), size);
    return true;
}

bool NetInfoSettingUIPlugin::saveLimit(SettingValues& values)
{
    NETINFO_START();
    // The second row is looked at only if the first is complete, so the user gets one message at a
    // time.
    const bool complete = saveLimitRow(m_pCheckBoxDataVolume, m_pLineEditDataVolume, "chkVolume", "SizeVolume",
                                       "IDS_INPUT_DATA_VOLUME", values)
        && saveLimitRow(m_pCheckBoxTimeVolume, m_pLineEditTimeVolume, "chkTimeVolume", "SizeTimeVolume",
                        "IDS_INPUT_TIME_VOLUME_LIMIT", values);
    NETINFO_END();
    return complete;
}

// Adds the warnings to the values to be saved. On false the map may already hold some of them, so
// the caller has to drop it, as SaveNetInfoSettings does.
bool NetInfoSettingUIPlugin::saveWarning(SettingValues& values)
{
    NETINFO_START();
    if (!m_pLineEditWarnPercent) {
        NETINFO_ARG_NULL();
        return false;
    }
    if (m_pCheckBoxWarnBefore) {
        // An empty percentage is refused only while the warning is on; otherwise it is stored as
        // empty.
        if (m_pCheckBoxWarnBefore->isChecked() && m_pLineEditWarnPercent->text().isEmpty()) {
            showInputMessage("IDS_INPUT_DATA_WARN_PERCENTAGE");
            return false;
        }
        values.insert(QStringLiteral("chkWarnbefore"), boolText(m_pCheckBoxWarnBefore));
        values.insert(QStringLiteral("WarnBeforPercentage"), m_pLineEditWarnPercent->text());
    }
    if (isShownOnPage(m_pLineEditExtraWarn)) {
        bool valid = false;
        const QVector<quint32> thresholds = UsageLimitState::parseThresholds(m_pLineEditExtraWarn->text(), &valid);
        if (!valid) {
            showInputMessage("IDS_INPUT_EXTRA_WARN");
            return false;
        }
        // The list is rebuilt from the parsed numbers, not copied from the field, so it is stored
        // with plain commas: 50 and 75 become "50,75" however they were spaced.
        QStringList percentages;
        for (quint32 percent : thresholds)
            percentages << QString::number(percent);
        values.insert(QLatin1String(NetInfoSettingUILogic::ExtraWarnPercentagesKey),
                      percentages.join(QLatin1Char(',')));
    }
    values.insert(QStringLiteral("chkWarnAfter"), boolText(m_pCheckBoxWarnExceed));
    NETINFO_END();
    return true;
}

// Puts the values in the store and returns what they replaced, under the same keys, so passing the
// result back in undoes the call. If SizeVolume was "500" and "800" comes in, the result holds
// "500". The file is written separately by saveUseLimitSetting, and the caller must have checked
// the logic object.
NetInfoSettingUIPlugin::SettingValues NetInfoSettingUIPlugin::storeValues(const SettingValues& values)
{
    SettingValues replaced;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Has to be read before the update on the next line, or the old value would be lost.
        replaced.insert(it.key(), m_pSettingUILogic->storedSetting(it.key()));
        m_pSettingUILogic->updateUseLimitSetting(it.key(), it.value());
    }
    return replaced;
}

// Works in a fixed order: collect, check, store, write the file, announce. It returns false when
// an input is missing or the file cannot be written, and in neither case is the signal sent.
bool NetInfoSettingUIPlugin::SaveNetInfoSettings()
{
    NETINFO_START();
    if (!m_pSettingUILogic || !m_pCheckBoxWarnBefore || !m_pCheckBoxWarnExceed) {
        NETINFO_ARG_NULL();
        return false;
    }
    SettingValues values;
    // The kind of period is saved even with recurrence off, so the page shows the same kind when
    // it is switched on again.
    values.insert(QStringLiteral("chkRecurrence"), boolText(m_pCheckBoxRecurrence));
    values.insert(QStringLiteral("radioDaily"), boolText(m_pRadioDaily));
    values.insert(QStringLiteral("radioWeekly"), boolText(m_pRadioWeekly));
    values.insert(QStringLiteral("radioMonthly"), boolText(m_pRadioMonthly));
    // A choice the user has not changed keeps its stored value; a start
    // date is stored as shown while no valid one is stored yet.
    const QString storedDate = m_pSettingUILogic->setting(QStringLiteral("startdate"));
    // Three cases: a recorded date is saved; without one, the date shown is saved if the store has
    // no valid date; otherwise the key is left out and the stored date remains.
    if (!m_strStartDate.isEmpty())
        values.insert(QStringLiteral("startdate"), m_strStartDate);
    else if (m_pDateEdit && !QDate::fromString(storedDate, Qt::ISODate).isValid())
        values.insert(QStringLiteral("startdate"), m_pDateEdit->date().toString(Qt::ISODate));
    if (!m_strWeekIndex.isEmpty())
        values.insert(QStringLiteral("startweekdate"), m_strWeekIndex);
    if (!m_strMonthIndex.isEmpty())
        values.insert(QStringLiteral("startmonthdate"), m_strMonthIndex);
    // Every check first: an OK that fails leaves the store as the file has
    // it, so Cancel shows the file's values.
    if (!saveLimit(values) || !saveWarning(values)) {
        NETINFO_END();
        return false;
    }
    // The old values are kept until the file is written, because they are needed to take the
    // change back.
    const SettingValues replaced = storeValues(values);
    if (!m_pSettingUILogic->saveUseLimitSetting()) {
        // The store keeps what the file holds, so the view and Cancel do
        // too; the page keeps the user's values for another OK.
        storeValues(replaced);
        showSaveFailure(m_pSettingUILogic->errorString());
        NETINFO_END();
        return false;
    }

    // Only settings that are in the file reach the view, which reloads its
    // limit state from the store at once.
    const int dataVolume = m_pSettingUILogic->storedSetting(QStringLiteral("SizeVolume")).toInt();
    // Both sizes are read from the store, so a row that is not offered still reports its stored
    // size. Text that is empty or no number gives 0, and a size is sent even if its limit is
    // switched off.
    const int timeVolume = m_pSettingUILogic->storedSetting(QStringLiteral("SizeTimeVolume")).toInt();
    emit netInfoSettingsChanged(dataVolume, timeVolume, m_pCheckBoxWarnBefore->isChecked(),
                                m_pCheckBoxWarnExceed->isChecked());
    NETINFO_END();
    return true;
}

// --- Language ---------------------------------------------------------------

void NetInfoSettingUIPlugin::ongetXMLUnit(QString unit)
{
    NETINFO_START();
    // Only remembered here: the label shows the new unit after the next SetLanguage or when the
    // page is built again.
    m_strUnit = unit;
    NETINFO_END();
}

// Renews texts on the existing page, so it has no effect before a page is built, which sets the
// texts itself. The limit rows are tested separately so that a missing one does not stop the
// others.
void NetInfoSettingUIPlugin::SetLanguage()
{
    NETINFO_START();
    if (!m_pCheckBoxWarnBefore || !m_pCheckBoxWarnExceed || !m_pLabelMax || !m_pLabelStartDate) {
        NETINFO_ARG_NULL();
        return;
    }
    if (m_pLabelDataUnit && m_pCheckBoxDataVolume) {
        m_pLabelDataUnit->setText(m_strUnit);
        m_pCheckBoxDataVolume->setText(tr(QStringLiteral("IDS_CHK_VOLUME")));
    }
    if (m_pLabelTimeUnit && m_pCheckBoxTimeVolume) {
        m_pLabelTimeUnit->setText(tr(QStringLiteral("IDS_UNIT_HOURS")));
        m_pCheckBoxTimeVolume->setText(tr(QStringLiteral("IDS_VOLUME_LIMIT")));
    }
    m_pCheckBoxWarnBefore->setText(tr(QStringLiteral("IDS_CHK_BEFORE")));
    m_pCheckBoxWarnExceed->setText(tr(QStringLiteral("IDS_CHK_AFTER")));
    m_pLabelMax->setText(QStringLiteral("<font color='red'>") + tr(QStringLiteral("IDS_STAT_MAX"))
                         + QStringLiteral("</font>"));
    m_pLabelStartDate->setText(tr(QStringLiteral("IDS_STA_STARTDATE")));
    setLanguageSetPeriod();
    NETINFO_END();
}

// Renews the group titles and the week day names. The names are the combo box's entries, so
// changing them means refilling it, which loses the selection.
void NetInfoSettingUIPlugin::setLanguageSetPeriod()
{
    NETINFO_START();
    if (!m_pGroupBoxSetPeriod || !m_pGroupBoxRecurrence || !m_pGroupBoxSetLimit || !m_pGroupBoxSetWarn
        || !m_pComboBoxWeekly) {
        NETINFO_ARG_NULL();
        return;
    }
    m_pGroupBoxSetPeriod->setTitle(tr(QStringLiteral("IDS_GRP_SETPERIOD")));
    m_pGroupBoxRecurrence->setTitle(tr(QStringLiteral("IDS_GRP_RECURRENCE")));
    m_pGroupBoxSetLimit->setTitle(tr(QStringLiteral("IDS_GRP_SETLIMIT")));
    m_pGroupBoxSetWarn->setTitle(tr(QStringLiteral("IDS_GRP_SETWARNINGS")));
    // Refilling passes through the recorded index; it ends as the stored one.
    fillWeekDays();
    // With "3" stored, the recorded index runs through "-1", "0" and "3". Without this call it
    // would stay at "0", and the next save would store Sunday. A week day picked but not yet saved
    // gives way to the stored one.
    selectStoredIndex(m_pComboBoxWeekly, QStringLiteral("startweekdate"));
    NETINFO_END();
}
