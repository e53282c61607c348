// The usage-limit panel below the navigation tree: the data volume and the
// connection time of the current period as coloured progress bars, the reset
// and set-limit buttons and the note; without any limit function the note
// moves into the tree.
#include "NetInfoUIService.h"
#include "CommonUtils.h"
#include "LcProgressBar.h"
#include "NetInfoLog.h"
#include "Startup.h"
#include "WarnPrompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>
#include <new>

namespace {

// The three names are looked up by progressColor in the configuration's colour list, so they must
// match the names used there.
const char* const NoWarningColor = "NoWarningColor";
const char* const BeforeWarningColor = "BeforeWarningColor";
const char* const ReachedWarningColor = "ReachedWarningColor";

// The keys are shared by createVolumeLimitWidget, which first sets the button texts, and
// updateLimitButtonTexts, which sets them again, so both show the same strings.
const char* const ResetKey = "IDS_BTN_RESET";
const char* const SetLimitKey = "IDC_BTN_SETLIMIT";

const int BarWidth = 228;
const int BarHeight = 20;
const int ButtonWidth = 80;
const int ButtonSpacing = 5;
const int PanelHeight = 200;
const quint64 SecondsPerHour = 3600;

const unsigned int OpenLimitSettingsCode = 0x260;
const int SettingPageInterface = 0x1002;

// A byte count from an extended-precision product, kept inside the range.
quint64 toBytes(long double bytes)
{
    // Written as a negated comparison so that a NaN, for which every ordering test is false, also
    // ends as 0 together with zero and negative products.
    if (!(bytes > 0))
        return 0;
    // Converting a floating-point value beyond the integer's range is undefined in C++, so the cap
    // has to come before the cast. The test includes equality because the maximum may round up to
    // 2^64 where long double has no more precision than double.
    if (bytes >= static_cast<long double>(std::numeric_limits<quint64>::max()))
        return std::numeric_limits<quint64>::max();
    return static_cast<quint64>(bytes);
}

} // namespace

// Creates the containers and labels that createVolumeLimitWidget fills later, and must run before
// it, because that method gives up when one of the containers, their layouts or the note label is
// null. Allocation does not throw here, so each later user tests the pointers instead.
void CNetInfoUIService::createVolumeLimitSkeleton()
{
    m_pButtonRowWidget = new (std::nothrow) QWidget();
    m_pVolumeLimitWidget = new (std::nothrow) QWidget();
    if (m_pVolumeLimitWidget) {
        // The layout and the three labels have the panel widget as parent and are freed with it.
        // That is why deleteDetachedPanel does not list them.
        m_pVolumeLimitLayout = new (std::nothrow) QVBoxLayout(m_pVolumeLimitWidget);
        m_pDataVolumeLabel = new (std::nothrow) QLabel(m_pVolumeLimitWidget);
        m_pTimeVolumeLabel = new (std::nothrow) QLabel(m_pVolumeLimitWidget);
        m_pNoteLabel = new (std::nothrow) QLabel(m_pVolumeLimitWidget);
    }
    if (m_pButtonRowWidget)
        m_pButtonRowLayout = new (std::nothrow) QHBoxLayout(m_pButtonRowWidget);
}

QString CNetInfoUIService::noteText() const
{
    return QStringLiteral("<font color='red'>") + tr(QStringLiteral("IDC_VOLUMENOTES")) + QStringLiteral("</font>");
}

// Fills the panel in the order the user sees it: data label and bar, time label and bar, button
// row, note. The order comes purely from the sequence of addWidget calls, the first four of which
// are made in addDataVolumeWidget. The buttons start without a parent and get one when the row's
// layout takes them.
void CNetInfoUIService::createVolumeLimitWidget()
{
    m_pResetButton = new (std::nothrow) QPushButton(tr(QString::fromLatin1(ResetKey)));
    m_pSetLimitButton = new (std::nothrow) QPushButton(tr(QString::fromLatin1(SetLimitKey)));
    if (!m_pVolumeLimitWidget || !m_pLeftLayout || !m_pVolumeLimitLayout || !m_pButtonRowLayout || !m_pNoteLabel
        || !m_pResetButton || !m_pSetLimitButton || !m_pButtonRowWidget || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pVolumeLimitWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetVolumeLimit"));
    m_pVolumeLimitLayout->setObjectName(QStringLiteral("NetInfoUIPlugin_LayoutVerticalBox"));
    m_pButtonRowLayout->setObjectName(QStringLiteral("NetInfoUIPlugin_LayoutButtonBox"));
    m_pResetButton->setObjectName(QStringLiteral("NetInfoUIPlugin_ButtonResetCounter"));
    m_pSetLimitButton->setObjectName(QStringLiteral("NetInfoUIPlugin_ButtonSetLimit"));
    m_pNoteLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelApproxMsg"));
    m_pVolumeLimitWidget->setContentsMargins(0, 0, 0, 0);
    m_pVolumeLimitLayout->setContentsMargins(0, 0, 0, 0);
    m_pButtonRowLayout->setContentsMargins(0, 0, 0, 0);

    m_pNoteLabel->setText(noteText());
    m_pNoteLabel->setWordWrap(true);
    if (!m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSNOTES")))
        m_pNoteLabel->hide();

    connect(m_pResetButton, &QPushButton::clicked, this, &CNetInfoUIService::onResetButtonClicked);
    connect(m_pSetLimitButton, &QPushButton::clicked, this, &CNetInfoUIService::onSetLimitButtonClicked);

    // Has to come before the button row and the note are added below, or the bars would end up
    // beneath them.
    addDataVolumeWidget();

    m_pResetButton->setFixedWidth(ButtonWidth);
    m_pSetLimitButton->setFixedWidth(ButtonWidth);
    m_pButtonRowLayout->addWidget(m_pResetButton, 0);
    m_pButtonRowLayout->addWidget(m_pSetLimitButton, 0);
    m_pButtonRowLayout->setSpacing(ButtonSpacing);

    // With neither limit offered by the configuration, the panel has nothing to show and its note
    // goes into the tree. The panel is still added to the left layout afterwards; having been
    // hidden explicitly, it stays hidden there and takes up no room.
    if (!m_bDataVolumeLimit && !m_bTimeVolumeLimit)
        addNoteInTree();

    m_pVolumeLimitWidget->setFixedHeight(PanelHeight);
    m_pVolumeLimitLayout->addWidget(m_pButtonRowWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pVolumeLimitLayout->addWidget(m_pNoteLabel);
    m_pLeftLayout->addWidget(m_pVolumeLimitWidget, 0, Qt::AlignCenter);
}

// Creates both bars and adds them whatever the configuration offers, then hides what is not
// offered. The other methods can therefore update a bar without asking whether it is visible.
void CNetInfoUIService::addDataVolumeWidget()
{
    m_pDataVolumeBar = new (std::nothrow) LcProgressBar();
    m_pTimeVolumeBar = new (std::nothrow) LcProgressBar();
    if (!m_pDataVolumeLabel || !m_pTimeVolumeLabel || !m_pDataVolumeBar || !m_pTimeVolumeBar || !m_pLogic
        || !m_pVolumeLimitLayout) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pDataVolumeLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelDataVolume"));
    m_pDataVolumeBar->setObjectName(QStringLiteral("NetInfoUIPlugin_ProgressDatavolume"));
    m_pTimeVolumeLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelTimeVolume"));
    m_pTimeVolumeBar->setObjectName(QStringLiteral("NetInfoUIPlugin_ProgressVolume"));
    m_pDataVolumeLabel->setText(tr(QStringLiteral("IDS_STA_TOTALVOLUME")));
    m_pTimeVolumeLabel->setText(tr(QStringLiteral("IDC_STA_TIMEVOLUME")));
    for (LcProgressBar* bar : {m_pDataVolumeBar, m_pTimeVolumeBar}) {
        bar->setFixedSize(BarWidth, BarHeight);
        bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter);
    }

    // This flag says whether the configuration offers the limit at all. Whether the user has
    // switched the limit on is m_bDataLimitOn, which affects only how the bar is drawn and judged.
    if (!m_bDataVolumeLimit) {
        m_pDataVolumeLabel->hide();
        m_pDataVolumeBar->hide();
    }
    if (!m_bTimeVolumeLimit) {
        m_pTimeVolumeLabel->hide();
        m_pTimeVolumeBar->hide();
    }

    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    m_pVolumeLimitLayout->addWidget(m_pDataVolumeLabel, 0, topLeft);
    m_pVolumeLimitLayout->addWidget(m_pDataVolumeBar, 0, topLeft);
    m_pVolumeLimitLayout->addWidget(m_pTimeVolumeLabel, 0, topLeft);
    m_pVolumeLimitLayout->addWidget(m_pTimeVolumeBar, 0, topLeft);
}

// Replaces the panel by two top-level rows, an empty spacer and the note. The tree, the statistics
// row and the last-reset row must exist already, otherwise nothing is moved and the panel stays as
// it is.
void CNetInfoUIService::addNoteInTree()
{
    m_pNotesSpacerItem = new (std::nothrow) QTreeWidgetItem(QTreeWidgetItem::Type);
    m_pNotesItem = new (std::nothrow) QTreeWidgetItem(QTreeWidgetItem::Type);
    if (!m_pVolumeLimitWidget || !m_pNoteLabel || !m_pResetButton || !m_pSetLimitButton || !m_pNotesSpacerItem
        || !m_pNotesItem || !m_pTreeWidget || !m_pLogic || !m_pStatisticsItem || !m_pLastResetItem) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pResetButton->hide();
    m_pSetLimitButton->hide();
    m_pNoteLabel->hide();

    // The spacer is only a gap, so it can be neither selected nor enabled.
    m_pNotesSpacerItem->setFlags(m_pNotesSpacerItem->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    // From here on the tree owns the two items and deletes them with itself.
    m_pTreeWidget->addTopLevelItem(m_pNotesSpacerItem);
    m_pTreeWidget->addTopLevelItem(m_pNotesItem);
    m_pNotesItem->setText(0, QStringLiteral("     ") + tr(QStringLiteral("IDS_NOTES")));

    m_pVolumeLimitWidget->hide();
    m_pTreeWidget->setExpandsOnDoubleClick(true);

    // Hiding a row has an effect only once the item is in a tree, so this must follow
    // addTopLevelItem.
    if (!m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSNOTES")))
        m_pNotesItem->setHidden(true);
    if (!m_pLogic->IsFunctionEnable(QStringLiteral("SHOWRESETSTATISTICS")))
        m_pLastResetItem->setHidden(true);
}

void CNetInfoUIService::updateLimitButtonTexts()
{
    if (m_pResetButton) {
        const QString text = tr(QString::fromLatin1(ResetKey));
        // The buttons have a fixed width and a translation may be longer than that, so the text is
        // cut at its right end and the tooltip carries it in full.
        CommonUtils::AbstractButtonElidedText(m_pResetButton, text, Qt::ElideRight);
        m_pResetButton->setToolTip(text);
    }
    if (m_pSetLimitButton) {
        const QString text = tr(QString::fromLatin1(SetLimitKey));
        CommonUtils::AbstractButtonElidedText(m_pSetLimitButton, text, Qt::ElideRight);
        m_pSetLimitButton->setToolTip(text);
    }
}

// Sets the translated labels, note and buttons again. The unit word inside the time bar's text is
// not touched here; it is translated anew when UpdateTreeItems next sets the bar. Each pointer is
// tested on its own because the panel may be only partly built.
void CNetInfoUIService::updateDataVolumeStrings()
{
    if (m_pDataVolumeLabel)
        m_pDataVolumeLabel->setText(tr(QStringLiteral("IDS_STA_TOTALVOLUME")));
    if (m_pTimeVolumeLabel)
        m_pTimeVolumeLabel->setText(tr(QStringLiteral("IDC_STA_TIMEVOLUME")));
    if (m_pNoteLabel)
        m_pNoteLabel->setText(noteText());
    updateLimitButtonTexts();
}

// Without a parsed configuration the result is a fully transparent white, which is a valid colour,
// unlike the invalid one returned for an unknown name.
QColor CNetInfoUIService::progressColor(const QString& name) const
{
    const NetInfoConfigParse* parser = m_pLogic ? m_pLogic->GetConfigParse() : nullptr;
    if (!parser)
        return QColor(255, 255, 255, 0);
    // The last entry of that name wins; none gives an invalid colour.
    QColor color;
    for (const NetInfoProgressColor& entry : parser->GetProgressColorList()) {
        if (entry.name == name)
            color = entry.color;
    }
    return color;
}

// Whole hours without padding, then two-digit minutes; left-over seconds are dropped. For example,
// 3930 seconds give 1 hour and 330 / 60 = 5 minutes, shown as "1:05" and the unit.
QString CNetInfoUIService::timeVolumeText(quint64 seconds) const
{
    const quint64 hours = seconds / SecondsPerHour;
    const quint64 minutes = seconds % SecondsPerHour / 60;
    return QString::number(hours) + QLatin1Char(':') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'))
        + QLatin1Char(' ') + tr(QStringLiteral("IDS_UNIT_HOURS"));
}

// The data limit is a count of this unit, the second entry of the flux table, and not of bytes. A
// result of 0 means that no usable unit exists, so callers must test it before dividing.
qint64 CNetInfoUIService::limitUnitBytes() const
{
    // A unit of no bytes, or of fewer, counts nothing.
    if (m_vecFluxUnits.size() < 2 || m_vecFluxUnits.at(1).value <= 0)
        return 0;
    return m_vecFluxUnits.at(1).value;
}

// Chooses the one period whose record the bars show. Daily is tested before weekly, so it wins if
// both flags are set, and monthly is what remains when neither is. Without recurrence the record
// is m_stSpecHistory.
void CNetInfoUIService::UpdateTreeItems()
{
    // A WLAN connection is not counted against the limits.
    if (isWlanConnection()) {
        // The bars are emptied here because showPeriod returns at once on WLAN and would otherwise
        // leave the last counted figures standing.
        const QColor calm = progressColor(QString::fromLatin1(NoWarningColor));
        if (m_pDataVolumeBar)
            m_pDataVolumeBar->setProgress(volumeText(0), calm, 0, m_ullDataLimit);
        if (m_pTimeVolumeBar)
            m_pTimeVolumeBar->setProgress(timeVolumeText(0), calm, 0, m_ullTimeLimit);
    }
    if (!m_bRecurrence)
        ShowSpecHistroy();
    else if (m_bDaily)
        ShowDaily();
    else if (m_bWeekly)
        ShowWeekly();
    else
        ShowMonthly();
}

// The common path of the four periods: data volume first, then time, each only if the
// configuration offers that limit. The member-function pointers let every period supply its own
// pair of methods.
void CNetInfoUIService::showPeriod(int (CNetInfoUIService::*dataFunction)(), int (CNetInfoUIService::*timeFunction)())
{
    if (isWlanConnection())
        return;
    if (m_bDataVolumeLimit)
        (this->*dataFunction)();
    if (m_bTimeVolumeLimit)
        (this->*timeFunction)();
}

void CNetInfoUIService::ShowDaily()
{
    showPeriod(&CNetInfoUIService::ShowDailyDataVolumeLimit, &CNetInfoUIService::ShowDailyTimeVolumeLimit);
}

void CNetInfoUIService::ShowWeekly()
{
    showPeriod(&CNetInfoUIService::ShowWeeklyDataVolumeLimit, &CNetInfoUIService::ShowWeeklyTimeVolumeLimit);
}

void CNetInfoUIService::ShowMonthly()
{
    showPeriod(&CNetInfoUIService::ShowMonthlyDataVolumeLimit, &CNetInfoUIService::ShowMonthlyTimeVolumeLimit);
}

void CNetInfoUIService::ShowSpecHistroy()
{
    showPeriod(&CNetInfoUIService::ShowSpecHistroyDataVolumeLimit,
               &CNetInfoUIService::ShowSpecHistroyTimeVolumeLimit);
}

int CNetInfoUIService::ShowDailyDataVolumeLimit()
{
    return showDataVolumeLimit(m_stDaily);
}

int CNetInfoUIService::ShowDailyTimeVolumeLimit()
{
    return showTimeVolumeLimit(m_stDaily);
}

int CNetInfoUIService::ShowWeeklyDataVolumeLimit()
{
    return showDataVolumeLimit(m_stWeekly);
}

int CNetInfoUIService::ShowWeeklyTimeVolumeLimit()
{
    return showTimeVolumeLimit(m_stWeekly);
}

int CNetInfoUIService::ShowMonthlyDataVolumeLimit()
{
    return showDataVolumeLimit(m_stMonthly);
}

int CNetInfoUIService::ShowMonthlyTimeVolumeLimit()
{
    return showTimeVolumeLimit(m_stMonthly);
}

int CNetInfoUIService::ShowSpecHistroyDataVolumeLimit()
{
    // Without the warning prompt the method stops before showDataVolumeLimit, so the bar keeps its
    // last figures and no warning rule runs.
    if (!m_pWarnPrompt) {
        NETINFO_ARG_NULL();
        return 0;
    }
    return showDataVolumeLimit(m_stSpecHistory);
}

int CNetInfoUIService::ShowSpecHistroyTimeVolumeLimit()
{
    return showTimeVolumeLimit(m_stSpecHistory);
}

// Turns the record's bytes into limit units, colours the bar and hands the resulting state to the
// warning rule. The state is 0 for calm, 1 for the warn-before range and 2 for limit reached. The
// division is done in long double to keep fractions: 1500 bytes at a unit of 1000 are 1.5 units,
// not 1.
int CNetInfoUIService::showDataVolumeLimit(const NetInfoData& record)
{
    const qint64 unit = limitUnitBytes();
    const long double used = unit > 0 ? static_cast<long double>(record.ullUpData + record.ullDownData) / unit : 0;
    const int state = ShowDataColorPrompt(used);
    applyDataWarningRule(state);
    return state;
}

int CNetInfoUIService::showTimeVolumeLimit(const NetInfoData& record)
{
    const int state = ShowTimeColorPrompt(static_cast<long double>(record.llTime));
    applyTimeWarningRule(state);
    return state;
}

// Returns 1 only while usage lies between the warn-before threshold and the limit. With a limit of
// 100 and 80 percent, 85 used gives 0.85 and returns 1; 100 used gives 1.0 and returns 0, leaving
// the reached state to ShowDataColorPrompt; 79 used returns 0 and also re-arms the data warnings.
// This is therefore not a pure query: every refresh below the threshold re-arms them.
int CNetInfoUIService::OperationPersent(long double used)
{
    if (m_nWarnBeforePercent == 0 || m_ullDataLimit == 0)
        return 0;
    const long double ratio = used / m_ullDataLimit;
    const long double threshold = static_cast<long double>(m_nWarnBeforePercent) / 100;
    if (ratio < threshold) {
        // Below the threshold again: the next crossing warns afresh.
        rearmDataWarnings();
        return 0;
    }
    return ratio < 1 ? 1 : 0;
}

int CNetInfoUIService::ShowDataColorPrompt(long double used)
{
    const qint64 unit = limitUnitBytes();
    const QString text = volumeText(toBytes(unit * used));
    if (!m_pDataVolumeBar || !m_pLogic)
        return 0;

    const long double limit = m_ullDataLimit;
    // With the user's switch off, the limit serves as both value and maximum, the colour is calm
    // and the state is 0. This returns before OperationPersent, so the warnings are not re-armed
    // on this path.
    if (!m_bDataLimitOn) {
        m_pDataVolumeBar->setProgress(text, progressColor(QString::fromLatin1(NoWarningColor)), limit, limit);
        return 0;
    }

    const bool beforeReached = OperationPersent(used) == 1;
    const long double usedBytes = unit * used;
    // The states are judged in units, but the bar is given bytes. With a unit of 1000, a limit of
    // 100 and 85 used, it gets 85000 of 100000.
    const quint64 maxBytes = m_ullDataLimit * quint64(unit);
    int state = 0;
    const char* colorName = NoWarningColor;
    if (beforeReached) {
        state = 1;
        colorName = BeforeWarningColor;
    } else if (limit - used <= 0) {
        state = 2;
        colorName = ReachedWarningColor;
    }
    m_pDataVolumeBar->setProgress(text, progressColor(QString::fromLatin1(colorName)), usedBytes, maxBytes);
    return state;
}

// Works like ShowDataColorPrompt, but with mixed measures: usage comes in seconds while the limit
// is stored in hours.
int CNetInfoUIService::ShowTimeColorPrompt(long double usedSeconds)
{
    const QString text = timeVolumeText(usedSeconds > 0 ? static_cast<quint64>(usedSeconds) : 0);
    if (!m_pTimeVolumeBar || !m_pLogic)
        return 0;

    const long double limit = m_ullTimeLimit;
    if (!m_bTimeLimitOn) {
        m_pTimeVolumeBar->setProgress(text, progressColor(QString::fromLatin1(NoWarningColor)), limit, limit);
        return 0;
    }

    // The time bar has no warn-before state: only the limit counts.
    const quint64 maxSeconds = m_ullTimeLimit * SecondsPerHour;
    // Exactly meeting the limit counts as reached: a limit of 2 hours is 7200 seconds, so 7200
    // used gives state 2 and 7199 gives 0.
    const bool reached = static_cast<long double>(maxSeconds) - usedSeconds <= 0;
    m_pTimeVolumeBar->setProgress(
        text, progressColor(QString::fromLatin1(reached ? ReachedWarningColor : NoWarningColor)), usedSeconds,
        maxSeconds);
    return reached ? 2 : 0;
}

void CNetInfoUIService::onSetLimitButtonClicked()
{
    NETINFO_ENTERED();
    INotifyService* service = notifyService();
    // The host expects the settings plug-in to be asked for as well.
    if (IPluginContainer* container = Startup::GetPluginContainer())
        container->GetPlugin(QString::fromLatin1(HostPluginId::LimitSettings), SettingPageInterface);
    if (service) {
        // The host's notification carries 32 bits; the receiver opens the
        // settings dialog on this plug-in's page.
        const auto mainWidget = static_cast<unsigned int>(reinterpret_cast<quintptr>(m_pMainWidget));
        service->NotifyPlugin(QString::fromLatin1(HostPluginId::LimitSettings), OpenLimitSettingsCode, mainWidget, 0);
    }
    NETINFO_EXIT();
}

void CNetInfoUIService::deleteDetachedPanel()
{
    // Panel pieces that a failed step left outside the root widget.
    QWidget* const widgets[] = {m_pVolumeLimitWidget, m_pButtonRowWidget, m_pResetButton,
                                m_pSetLimitButton,    m_pDataVolumeBar,   m_pTimeVolumeBar};
    // The parentless widgets are gathered before any is deleted. Deleting the panel also deletes
    // the bars its layout has taken in, so asking such a bar for its parent afterwards would read
    // freed memory. Widgets that have a parent are left to that parent.
    QList<QWidget*> detached;
    for (QWidget* widget : widgets) {
        if (widget && !widget->parent())
            detached.append(widget);
    }
    qDeleteAll(detached);
    // All pointers are cleared, also those of pieces not deleted here, because the labels and
    // layouts may have gone with their widgets. The null tests in the update methods then keep
    // later calls harmless.
    m_pVolumeLimitWidget = m_pButtonRowWidget = nullptr;
    m_pResetButton = m_pSetLimitButton = nullptr;
    m_pDataVolumeBar = m_pTimeVolumeBar = nullptr;
    m_pVolumeLimitLayout = nullptr;
    m_pButtonRowLayout = nullptr;
    m_pDataVolumeLabel = m_pTimeVolumeLabel = m_pNoteLabel = nullptr;
}
