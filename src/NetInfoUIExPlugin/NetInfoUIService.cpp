#include "NetInfoUIService.h"
#include "Change.h"
#include "CommonUtils.h"
#include "CountedLimitKeys.h"
#include "GraphWidget.h"
#include "GridDelegateLayout.h"
#include "HostNotifyService.h"
#include "LimitPanel.h"
#include "NetInfoClock.h"
#include "NetInfoLog.h"
#include "NetInfoSettingUIPlugin.h"
#include "NetInfoUILogic.h"
#include "StatisticsRows.h"
#include "Startup.h"
#include "UsageTexts.h"
#include "WarnPrompt.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <new>

CNetInfoUIService* CNetInfoUIService::m_pInstance = nullptr;

namespace {

const char* const TranslationContext = "NetInfoUIExPlugin";

// Rows that need no more than this keep the column at the tree's own width.
const int MinimumColumnWidth = 280;
// The width of the tree's column that the graph's minimum width allows for.
const int GraphColumnAllowance = 225;

const char* const ResetAllKey = "IDS_CLEAR_VOLUME";
const char* const ExpandAllKey = "IDS_EXPAND_ALL";
const char* const CollapseAllKey = "IDS_COLLAPSE_ALL";
const char* const HistoryKey = "IDS_SHOW_HISTORY";
const char* const NotesPrefix = "     ";

// Connection time in the current year after which the usage receiver hears
// from us once per run.
const quint64 UsageNotifySeconds = 3600;
const unsigned int UsageNotifyCode = 0x1101;
const unsigned int OpenLimitSettingsCode = 0x260;
const int SettingPageInterface = 0x1002;
const unsigned int DisconnectCode = 0x212;
// Asks the host window to show the usage history of the device.
const unsigned int ShowHistoryCode = 0x261;

// A progress colour of the configuration by name: the last entry of that
// name wins, none gives an invalid colour, no configuration transparent white.
QColor progressColor(const NetInfoUILogic* logic, const char* name)
{
    const NetInfoConfigParse* parser = logic ? logic->GetConfigParse() : nullptr;
    if (!parser)
        return QColor(255, 255, 255, 0);
    QColor color;
    for (const NetInfoProgressColor& entry : parser->GetProgressColorList()) {
        if (entry.name == QLatin1String(name))
            color = entry.color;
    }
    return color;
}

} // namespace

CNetInfoUIService::CNetInfoUIService()
{
    NETINFO_CALLED("CNetInfoUIService");
}

CNetInfoUIService::~CNetInfoUIService()
{
    NETINFO_CALLED("~CNetInfoUIService");
}

CNetInfoUIService* CNetInfoUIService::instance()
{
    if (!m_pInstance)
        m_pInstance = new (std::nothrow) CNetInfoUIService();
    return m_pInstance;
}

void CNetInfoUIService::Destroy()
{
    if (!m_pInstance)
        return;
    m_pInstance->OnDestroy();
    delete m_pInstance;
    m_pInstance = nullptr;
}

QString CNetInfoUIService::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

void CNetInfoUIService::OnDestroy()
{
    // The rows go while their tree still stands: they delete the ones that
    // a disabled function kept out of it.
    m_pTransferRows.reset();
    m_pStatisticsRows.reset();
    delete m_pWarnPrompt;
    m_pWarnPrompt = nullptr;
    // Parts that nobody took belong to nobody else.
    if (m_pGraphWidget && !m_pGraphWidget->parent())
        delete m_pGraphWidget;
    m_pGraphWidget = nullptr;
    if (m_pLimitPanel && !m_pLimitPanel->parent())
        delete m_pLimitPanel;
    m_pLimitPanel = nullptr;
    delete m_pMainWidget;
    m_pMainWidget = nullptr;
    m_pSplitter = nullptr;
    m_pLeftWidget = nullptr;
    m_pTreeWidget = nullptr;
    m_pItemDelegate = nullptr;
    m_pMainLayout = nullptr;
    m_pLeftLayout = nullptr;
    m_pNotesItem = m_pNotesSpacerItem = nullptr;
    m_pActionResetAll = m_pActionExpandAll = m_pActionCollapseAll = m_pActionHistory = nullptr;
    // The page goes with its store; the logic it asks goes after it.
    NetInfoSettingUIPlugin::ReleaseInstance();
    m_pSettingPlugin = nullptr;
    NetInfoUILogic::Destroy();
    m_pLogic = nullptr;
}

void CNetInfoUIService::unSDKRegisterEvent()
{
    NETINFO_CALLED("unSDKRegisterEvent");
    if (m_pLogic)
        m_pLogic->UnregSDK();
    NETINFO_CALLED("unSDKRegisterEvent");
}

// ---------------------------------------------------------------------------
// Bringing the plug-in up

int CNetInfoUIService::Init()
{
    NETINFO_CALLED("Init");
    m_pLogic = NetInfoUILogic::Instance();
    m_pSettingPlugin = NetInfoSettingUIPlugin::GetInstance();
    // The page hears the unit as soon as the logic has read it.
    if (m_pSettingPlugin)
        connect(this, &CNetInfoUIService::getXMLUnit, m_pSettingPlugin, &NetInfoSettingUIPlugin::ongetXMLUnit);
    const bool logicUp = m_pLogic && m_pSettingPlugin;
    if (logicUp)
        initLogic();

    createMainWidget();
    // The tree is the parent of the context-menu actions.
    createRightClickActions();

    // The parts report; the service acts.
    if (logicUp) {
        // Automatic: the SDK raises the signal on its own thread, and the
        // slot then runs queued in the GUI thread.
        connect(m_pLogic, &NetInfoUILogic::statisticsChanged, this, &CNetInfoUIService::onStatisticsChanged);
    }
    if (m_pSettingPlugin) {
        connect(m_pSettingPlugin, &NetInfoSettingUIPlugin::netInfoSettingsChanged, this,
                &CNetInfoUIService::onNetInfoSettingsChanged);
    }
    if (m_pLimitPanel) {
        connect(m_pLimitPanel, &LimitPanel::resetRequested, this, &CNetInfoUIService::onResetButtonClicked);
        connect(m_pLimitPanel, &LimitPanel::setLimitRequested, this, &CNetInfoUIService::onSetLimitButtonClicked);
    }
    if (m_pWarnPrompt)
        connect(m_pWarnPrompt, &WarnPrompt::DisConnectDialup, this, &CNetInfoUIService::onSelectDisconnectDialup);
    return 1;
}

void CNetInfoUIService::initLogic()
{
    m_pLogic->Init();
    m_pLogic->GetFluxUnitData(m_vecFluxUnits);
    m_pLogic->GetSpeedUnitData(m_vecSpeedUnits);
    InitFluxData();
    m_limitState.setOffered(m_pLogic->IsFunctionEnable(QStringLiteral("DATAVOLUMELIMIT")),
                            m_pLogic->IsFunctionEnable(QStringLiteral("TIMEVOLUMELIMIT")));
    // The limit counts in the table's second unit.
    m_limitState.setUnitBytes(m_vecFluxUnits.size() > 1 ? m_vecFluxUnits.at(1).value : 0);
    InitParam();
}

UsageLimitState::SettingLookup CNetInfoUIService::storedSetting() const
{
    NetInfoSettingUIPlugin* page = m_pSettingPlugin;
    return [page](const QString& key) { return page->getVolumeLimitSettings(key); };
}

void CNetInfoUIService::InitParam()
{
    if (!m_pSettingPlugin) {
        NETINFO_ARG_NULL();
        return;
    }
    m_limitState.load(storedSetting());
}

void CNetInfoUIService::InitFluxData()
{
    if (m_vecFluxUnits.size() < 2) {
        NETINFO_WARN(QStringLiteral("No unit for the data-volume limit"));
        return;
    }
    const TagUnits& unit = m_vecFluxUnits.at(1);
    emit getXMLUnit(unit.langResID.isEmpty() ? unit.name : tr(unit.langResID));
}

// ---------------------------------------------------------------------------
// The widget tree

void CNetInfoUIService::createMainWidget()
{
    NETINFO_ENTERED();
    m_pMainWidget = new (std::nothrow) QWidget();
    m_pSplitter = new (std::nothrow) QSplitter();
    m_pMainLayout = m_pMainWidget ? new (std::nothrow) QHBoxLayout(m_pMainWidget) : nullptr;
    m_pWarnPrompt = new (std::nothrow) WarnPrompt();
    if (!m_pMainWidget || !m_pSplitter || !m_pMainLayout || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for a Widget"));
        return;
    }

    m_pMainWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetParent"));
    m_pMainLayout->setObjectName(QStringLiteral("NetInfoUIPlugin_LayoutParent"));
    m_pSplitter->setObjectName(QStringLiteral("NetInfoUIPlugin_SplitterPane"));
    m_pMainLayout->setContentsMargins(3, 8, 3, 8);
    m_pSplitter->setHandleWidth(4);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &CNetInfoUIService::movedSplitter);

    createLeftWidget();
    createGraphWidget();

    m_pMainLayout->addWidget(m_pSplitter, 0);
    NETINFO_EXIT();
}

void CNetInfoUIService::createLeftWidget()
{
    m_pLeftWidget = new (std::nothrow) QWidget();
    m_pLeftLayout = m_pLeftWidget ? new (std::nothrow) QVBoxLayout(m_pLeftWidget) : nullptr;
    if (!m_pLeftWidget || !m_pLeftLayout) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pLeftWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetLeftAreaParent"));
    m_pLeftLayout->setObjectName(QStringLiteral("NetInfoUIPlugin_LayoutVerticalLeft"));
    m_pLeftLayout->setContentsMargins(0, 0, 0, 0);

    // The tree first; the usage-limit panel goes below it in the same layout.
    createStatisticsWidget();
    createVolumeLimitWidget();

    // Set before the graph joins the splitter, so only the left column's
    // share applies.
    m_pSplitter->addWidget(m_pLeftWidget);
    m_pSplitter->setSizes({365, 500});
}

void CNetInfoUIService::createGraphWidget()
{
    m_pGraphWidget = new (std::nothrow) GraphWidget();
    if (!m_pGraphWidget || !m_pLogic || !m_pSplitter) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for a widget"));
        return;
    }
    m_pGraphWidget->setSpeedUnit(speedUnitText());
    connect(m_pGraphWidget, &GraphWidget::resetRequested, this, &CNetInfoUIService::onResetButtonClicked);
    m_pGraphWidget->setGraphMinmumWidth(GraphColumnAllowance);
    // Without the graph function the widget exists but is never shown, so
    // every later call still finds it.
    m_bShowGraph = m_pLogic->IsFunctionEnable(QStringLiteral("SHOWGRAPH"));
    if (m_bShowGraph) {
        m_pGraphWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetGraph"));
        m_pSplitter->addWidget(m_pGraphWidget);
    }
}

QString CNetInfoUIService::speedUnitText() const
{
    return CommonUtils::SpeedUnitToString(m_vecSpeedUnits, QString::fromLatin1(TranslationContext));
}

void CNetInfoUIService::createStatisticsWidget()
{
    m_pTreeWidget = new (std::nothrow) QTreeWidget(m_pLeftWidget);
    m_pItemDelegate = new (std::nothrow) GridDelegateLayout(m_pLeftWidget);
    if (!m_pTreeWidget || !m_pLeftLayout || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pTreeWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetTree"));
    m_pTreeWidget->setHeaderHidden(true);
    // Every row is one line beside an icon of one size: a changed text
    // does not lay the row out again to learn its height, every second.
    m_pTreeWidget->setUniformRowHeights(true);
    m_pTreeWidget->setRootIsDecorated(false);
    m_pTreeWidget->setTextElideMode(Qt::ElideNone);
    m_pTreeWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pTreeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_pItemDelegate)
        m_pTreeWidget->setItemDelegate(m_pItemDelegate);

    connect(m_pTreeWidget, &QWidget::customContextMenuRequested, this, &CNetInfoUIService::showTreeContextMenu);
    connect(m_pTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &CNetInfoUIService::OnTreeItemSelectionChanged);

    const auto enabled = [this](const char* key) { return m_pLogic->IsFunctionEnable(QLatin1String(key)); };
    TransferRows::Options transfer;
    transfer.transfer = enabled("TRANSFER");
    transfer.time = enabled("TRANSFERTIME");
    transfer.upload = enabled("TRANSFERUPLOAD");
    transfer.download = enabled("TRANSFERDOWNLOAD");
    // No event has told the connection type yet.
    m_pTransferRows.reset(new (std::nothrow) TransferRows(m_pTreeWidget, transfer, m_vecSpeedUnits, m_vecFluxUnits,
                                                          m_rowWriter, transferCaption(false)));
    m_pLeftLayout->addWidget(m_pTreeWidget);

    StatisticsRows::Options statistics;
    statistics.statistics = enabled("STATISTICS");
    statistics.lastReset = enabled("SHOWRESETSTATISTICS");
    statistics.daily = enabled("STATISTICSDAILY");
    statistics.monthly = enabled("STATISTICSMONTHLY");
    statistics.yearly = enabled("STATISTICSYEARLY");
    QString lastReset;
    if (statistics.lastReset)
        m_pLogic->GetLastResetTime(lastReset);
    m_pStatisticsRows.reset(new (std::nothrow) StatisticsRows(m_pTreeWidget, statistics, m_vecFluxUnits,
                                                              m_rowWriter, lastReset));
}

void CNetInfoUIService::createVolumeLimitWidget()
{
    LimitPanel::Options options;
    options.dataBar = m_limitState.offersDataLimit();
    options.timeBar = m_limitState.offersTimeLimit();
    options.note = m_pLogic && m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSNOTES"));
    LimitPanel::Colours colours;
    colours.below = progressColor(m_pLogic, "NoWarningColor");
    colours.warnBeforeReached = progressColor(m_pLogic, "BeforeWarningColor");
    colours.limitReached = progressColor(m_pLogic, "ReachedWarningColor");
    m_pLimitPanel = new (std::nothrow) LimitPanel(options, m_vecFluxUnits, colours, m_pLeftWidget);
    if (!m_pLimitPanel || !m_pLeftLayout || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }
    // Without a limit the panel stays hidden and its note moves into the tree.
    if (!options.dataBar && !options.timeBar)
        addNoteInTree();
    m_pLeftLayout->addWidget(m_pLimitPanel, 0, Qt::AlignCenter);
}

void CNetInfoUIService::addNoteInTree()
{
    if (!m_pTreeWidget || !m_pLogic || !m_pStatisticsRows || !m_pStatisticsRows->isComplete()) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }
    m_pNotesSpacerItem = new (std::nothrow) QTreeWidgetItem(QTreeWidgetItem::Type);
    m_pNotesItem = new (std::nothrow) QTreeWidgetItem(QTreeWidgetItem::Type);
    if (!m_pNotesSpacerItem || !m_pNotesItem) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        delete m_pNotesSpacerItem;
        delete m_pNotesItem;
        m_pNotesSpacerItem = m_pNotesItem = nullptr;
        return;
    }

    m_pNotesSpacerItem->setFlags(m_pNotesSpacerItem->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    m_pTreeWidget->addTopLevelItem(m_pNotesSpacerItem);
    m_pTreeWidget->addTopLevelItem(m_pNotesItem);
    m_pNotesItem->setText(0, QLatin1String(NotesPrefix) + tr(QStringLiteral("IDS_NOTES")));
    m_pTreeWidget->setExpandsOnDoubleClick(true);
    if (!m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSNOTES")))
        m_pNotesItem->setHidden(true);
}

void CNetInfoUIService::createRightClickActions()
{
    NETINFO_ENTERED();
    m_pActionResetAll = new (std::nothrow) QAction(tr(QString::fromLatin1(ResetAllKey)), m_pTreeWidget);
    m_pActionExpandAll = new (std::nothrow) QAction(tr(QString::fromLatin1(ExpandAllKey)), m_pTreeWidget);
    m_pActionCollapseAll = new (std::nothrow) QAction(tr(QString::fromLatin1(CollapseAllKey)), m_pTreeWidget);
    m_pActionHistory = new (std::nothrow) QAction(tr(QString::fromLatin1(HistoryKey)), m_pTreeWidget);
    if (!m_pActionResetAll || !m_pActionExpandAll || !m_pActionCollapseAll || !m_pActionHistory) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for a Widget"));
        return;
    }

    m_pActionResetAll->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionResetAll"));
    m_pActionExpandAll->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionExpandAll"));
    m_pActionCollapseAll->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionCollapseAll"));
    m_pActionHistory->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionHistory"));
    connect(m_pActionHistory, &QAction::triggered, this, &CNetInfoUIService::showHistory);
    connect(m_pActionResetAll, &QAction::triggered, this, &CNetInfoUIService::resetStatistics);
    connect(m_pActionExpandAll, &QAction::triggered, this, &CNetInfoUIService::expandAll);
    connect(m_pActionCollapseAll, &QAction::triggered, this, &CNetInfoUIService::collapseAll);
    NETINFO_EXIT();
}

void CNetInfoUIService::updateRightClickItems()
{
    if (m_pActionResetAll)
        m_pActionResetAll->setText(tr(QString::fromLatin1(ResetAllKey)));
    if (m_pActionExpandAll)
        m_pActionExpandAll->setText(tr(QString::fromLatin1(ExpandAllKey)));
    if (m_pActionCollapseAll)
        m_pActionCollapseAll->setText(tr(QString::fromLatin1(CollapseAllKey)));
    if (m_pActionHistory)
        m_pActionHistory->setText(tr(QString::fromLatin1(HistoryKey)));
}

bool CNetInfoUIService::hostShowsHistory() const
{
    IPluginContainer* container = Startup::GetPluginContainer();
    return container && container->HasPlugin(QString::fromLatin1(HostPluginId::HostWindow));
}

void CNetInfoUIService::showHistory()
{
    if (INotifyService* service = notifyService())
        service->NotifyPlugin(QString::fromLatin1(HostPluginId::HostWindow), ShowHistoryCode, 0, 0);
    else
        NETINFO_WARN(QStringLiteral("No notification service: the history cannot be asked for"));
}

void CNetInfoUIService::showTreeContextMenu(const QPoint& point)
{
    if (!m_pTreeWidget || !m_pActionResetAll || !m_pActionExpandAll || !m_pActionCollapseAll || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Invalid Args"));
        return;
    }

    QMenu menu(m_pTreeWidget);
    if (m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICS"))) {
        menu.addAction(m_pActionResetAll);
        // The host window shows the history of what the Statistics branch sums.
        if (m_pActionHistory && hostShowsHistory())
            menu.addAction(m_pActionHistory);
    }
    menu.addAction(m_pActionExpandAll);
    menu.addAction(m_pActionCollapseAll);
    menu.exec(m_pTreeWidget->viewport()->mapToGlobal(point));
}

void CNetInfoUIService::OnTreeItemSelectionChanged()
{
    // The style does not redraw mirrored rows fully on its own. The rows
    // live in the viewport, which a repaint of the tree alone leaves as it is.
    if (QApplication::layoutDirection() == Qt::RightToLeft && m_pTreeWidget)
        m_pTreeWidget->viewport()->repaint();
}

void CNetInfoUIService::expandAll()
{
    if (m_pTreeWidget)
        m_pTreeWidget->expandAll();
}

void CNetInfoUIService::collapseAll()
{
    if (m_pTreeWidget)
        m_pTreeWidget->collapseAll();
}

// ---------------------------------------------------------------------------
// The window and the host's events

int CNetInfoUIService::ShowWindow(QWidget* parent, QRect& rect)
{
    NETINFO_ENTERED();
    m_rcWindow = rect;

    if (updateStoredStatistics() == 0)
        NETINFO_LOG(QStringLiteral("Daily,Monthly ,yearly stats updated"));
    else
        NETINFO_WARN(QStringLiteral("Failed to get the Daily,Monthly ,yearly stats "));

    if (m_pMainWidget) {
        m_pMainWidget->setParent(parent);
        m_pMainWidget->resize(rect.width(), rect.height());
        m_pMainWidget->move(rect.topLeft());
        m_pMainWidget->setContentsMargins(4, 0, 4, 0);
        m_pMainWidget->setAttribute(Qt::WA_MouseTracking);
        m_pMainWidget->show();
    }
    if (m_pLogic && m_pTreeWidget && (m_limitState.offersDataLimit() || m_limitState.offersTimeLimit())) {
        m_pTreeWidget->setColumnWidth(0, m_nTreeColumnWidth);
        m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (m_pTreeWidget)
        m_pTreeWidget->setFocus(Qt::OtherFocusReason);

    NETINFO_EXIT();
    return 1;
}

void CNetInfoUIService::FitSize(QRect& rect)
{
    NETINFO_ENTERED();
    if (m_pMainWidget && m_pTreeWidget) {
        m_pMainWidget->resize(rect.width(), rect.height());
        m_pMainWidget->move(rect.topLeft());
        applyTreeColumnWidth(m_nTreeColumnWidth);
    }
    NETINFO_EXIT();
}

void CNetInfoUIService::Hide()
{
    if (m_pMainWidget)
        m_pMainWidget->hide();
}

int CNetInfoUIService::DoModal()
{
    return 0;
}

int CNetInfoUIService::Notify(unsigned int event, unsigned int wParam, unsigned int lParam)
{
    NETINFO_LOG(QStringLiteral("called"));
    switch (event) {
    case EventLanguageChanged:
        onLanguageChanged();
        break;
    case EventDialupState:
        onDialupStateChanged(wParam, lParam);
        break;
    case EventRefitTree:
        enableScroll();
        break;
    default:
        break;
    }
    return 0;
}

void CNetInfoUIService::onLanguageChanged()
{
    if (m_pTransferRows)
        m_pTransferRows->retranslate(transferCaption(true));
    if (m_pStatisticsRows)
        m_pStatisticsRows->retranslate();
    // Re-reads the stored figures, and the limit bars take the new units.
    updateStoredStatistics();
    if (m_pLimitPanel)
        m_pLimitPanel->retranslate();
    updateRightClickItems();
    if (m_pNotesItem)
        m_pNotesItem->setText(0, QLatin1String(NotesPrefix) + tr(QStringLiteral("IDS_NOTES")));
    if (m_pSettingPlugin)
        m_pSettingPlugin->SetLanguage();

    // A shorter translation may narrow the column again.
    m_nTreeColumnWidth = MinimumColumnWidth;
    enableScroll();
    if (m_pTreeWidget) {
        m_pTreeWidget->setColumnWidth(0, m_nTreeColumnWidth);
        m_pTreeWidget->setMinimumWidth(1);
    }
    if (m_pWarnPrompt)
        m_pWarnPrompt->SettingLanguage(warningText(m_lastWarning));
    if (m_pGraphWidget) {
        m_pGraphWidget->setSpeedUnit(speedUnitText());
        m_pGraphWidget->setGraphMinmumWidth(GraphColumnAllowance);
    }
    // The page shows the unit behind its data-volume field, so the unit goes
    // first; then the page is rebuilt in the new language.
    InitFluxData();
    if (m_pSettingPlugin)
        m_pSettingPlugin->InitNetInfoSetting();
}

void CNetInfoUIService::onDialupStateChanged(unsigned int state, unsigned int flag)
{
    // A new connection counts the data warnings afresh; a warning about a
    // connection that is gone disappears.
    if (m_dialup.report(state, flag))
        m_limitState.rearmDataWarnings();
    // Another connection may be another device, with days of its own.
    m_paceDays.forget();
    if (!m_dialup.isConnected() && m_pWarnPrompt)
        m_pWarnPrompt->CloseDlg();
}

void CNetInfoUIService::movedSplitter(int pos, int index)
{
    Q_UNUSED(pos);
    Q_UNUSED(index);
    if (m_pTreeWidget)
        applyTreeColumnWidth(m_nTreeColumnWidth);
}

void CNetInfoUIService::applyTreeColumnWidth(int width)
{
    if (!m_pTreeWidget)
        return;
    m_pTreeWidget->setColumnWidth(0, width);
    m_pTreeWidget->setMinimumWidth(1);
    m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CNetInfoUIService::enableScroll()
{
    if (!m_pTreeWidget)
        return;
    const QMargins margins = m_pTreeWidget->contentsMargins();
    m_pTreeWidget->setColumnWidth(0, m_pTreeWidget->width() - margins.left() - margins.right());
    // Hidden and collapsed rows count too: they may be shown later.
    for (QTreeWidgetItemIterator it(m_pTreeWidget, QTreeWidgetItemIterator::All); *it; ++it)
        checkTreeColumnWidth(*it);
}

void CNetInfoUIService::checkTreeColumnWidth(QTreeWidgetItem* item)
{
    NETINFO_LOG(QStringLiteral("called"));
    if (!item || !m_pTreeWidget)
        return;

    const QString text = item->data(0, Qt::DisplayRole).toString();
    const QVariant fontData = item->data(0, Qt::FontRole);
    const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : QFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);

    int depth = 0;
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        ++depth;

    const int needed = textWidth + m_pTreeWidget->indentation() * (depth + 2) + 30;
    if (needed <= MinimumColumnWidth)
        return;
    if (needed > m_nTreeColumnWidth)
        m_nTreeColumnWidth = needed;
    applyTreeColumnWidth(m_nTreeColumnWidth);
}

// ---------------------------------------------------------------------------
// The host's settings dialog

int CNetInfoUIService::ShowSettingDialog(QWidget* parent, QRect& rect)
{
    if (m_pSettingPlugin) {
        m_pSettingPlugin->ShowNetInfoSettingDlg(parent, rect);
        m_bSettingActive = true;
    }
    return 1;
}

void CNetInfoUIService::detachSettingPage()
{
    // The page outlives the host's settings dialog, which may be destroyed
    // once OK or Cancel has been handled.
    if (m_pSettingPlugin && m_pSettingPlugin->m_pWidgetNetInfoSetting)
        m_pSettingPlugin->m_pWidgetNetInfoSetting->setParent(nullptr);
}

int CNetInfoUIService::OnClickSettingOkButton()
{
    if (m_pSettingPlugin && !m_pSettingPlugin->SaveNetInfoSettings()) {
        m_bSettingActive = true; // the page stays for the user to correct
        return 0;
    }
    m_bSettingActive = false;
    detachSettingPage();
    return 1;
}

int CNetInfoUIService::OnClickSettingCancelButton()
{
    if (m_pSettingPlugin) {
        m_pSettingPlugin->CancelNetInfoSetting();
        m_bSettingActive = false;
        detachSettingPage();
    }
    return 1;
}

int CNetInfoUIService::HideSetting()
{
    if (m_pSettingPlugin)
        return m_pSettingPlugin->HideNetInfoSetting() ? 1 : 0;
    return 1;
}

QString CNetInfoUIService::GetModuleName()
{
    if (m_pLogic && (m_limitState.offersDataLimit() || m_limitState.offersTimeLimit()))
        return tr(QStringLiteral("IDS_SETTING_NAME"));
    return QString();
}

int CNetInfoUIService::IsActiveSetting()
{
    return m_bSettingActive ? 1 : 0;
}

void CNetInfoUIService::onNetInfoSettingsChanged(int dataVolume, int timeVolume, bool warnBefore, bool warnExceeds)
{
    // The stored settings say the rest.
    Q_UNUSED(timeVolume);
    Q_UNUSED(warnBefore);
    Q_UNUSED(warnExceeds);
    NETINFO_ENTERED();
    if (m_pSettingPlugin)
        m_limitState.applyNewSettings(dataVolume, storedSetting());
    updateStoredStatistics();
    NETINFO_EXIT();
}

// ---------------------------------------------------------------------------
// The figures after a statistics event

TransferRows::Caption CNetInfoUIService::transferCaption(bool askConnectType) const
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container || !container->HasPlugin(QString::fromLatin1(HostPluginId::Dialup)))
        return TransferRows::PlainCaption;
    const bool wlan = askConnectType && isWlanConnection();
    return wlan ? TransferRows::WlanCaption : TransferRows::DialupCaption;
}

void CNetInfoUIService::onStatisticsChanged(ulong ulUpSpeed, ulong ulDownSpeed, qulonglong ullUpData,
                                            qulonglong ullDownData, QString stringTime)
{
    NETINFO_ENTERED();
    if (!m_pTransferRows || !m_pLogic) {
        NETINFO_ARG_NULL();
        return;
    }
    // The device reports speeds as 32-bit values.
    const quint32 upSpeed = quint32(ulUpSpeed);
    const quint32 downSpeed = quint32(ulDownSpeed);
    m_pTransferRows->update(upSpeed, downSpeed, ullUpData, ullDownData, stringTime, transferCaption(true));
    feedGraph(upSpeed, downSpeed);
    updateStoredStatistics();
    NETINFO_EXIT();
}

void CNetInfoUIService::feedGraph(quint32 upSpeed, quint32 downSpeed)
{
    if (!m_pGraphWidget || !m_bShowGraph)
        return;
    // The graph's scale counts in the first speed unit.
    const qint32 unit = m_vecSpeedUnits.isEmpty() ? 0 : m_vecSpeedUnits.first().value;
    if (unit == 0)
        m_pGraphWidget->DrawGraph(0.0, 0.0);
    else
        m_pGraphWidget->DrawGraph(double(upSpeed) / unit, double(downSpeed) / unit);
}

int CNetInfoUIService::updateStoredStatistics()
{
    NETINFO_ENTERED();
    if (!m_pStatisticsRows || !m_pStatisticsRows->isComplete() || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("invalid args"));
        return 23;
    }

    // Without a start date the usage period runs from the last reset.
    QDateTime lastReset;
    const bool resetKnown = m_pLogic->GetLastResetTime(lastReset) == 0;
    if (!resetKnown)
        lastReset = QDateTime();
    // The days that set the period's pace, asked for before the period's own
    // history (and mostly from what was read before).
    const qint64 now = NetInfoClock::currentSecsSinceEpoch();
    const UsageLimitState::Span span = m_limitState.span(now, lastReset);
    // Asked once: the device may change its answer while the event is handled.
    const bool wlan = isWlanConnection();
    readPaceDays(now, span, lastReset, wlan);
    // The history since the start date is summed only while it is what the
    // limits count: a period's own record comes with the reports below.
    if (m_limitState.period() == UsageLimitState::SinceStartDate)
        m_pLogic->GetHistrorySpecData(m_limitState.historyStart(lastReset), m_records.sinceStart);
    const bool read = m_pLogic->GetStatistics(NETINFO_DAILY, m_records.daily) == 0
        && m_pLogic->GetStatistics(NETINFO_MONTHLY, m_records.monthly) == 0
        && m_pLogic->GetStatistics(NETINFO_YEARLY, m_records.yearly) == 0
        && m_pLogic->GetStatistics(NETINFO_WEEKLY, m_records.weekly) == 0;
    if (!read) {
        NETINFO_WARN(QStringLiteral("Not able to get the stats from the Logic"));
        // The bars still follow the records as they now are.
        m_limitState.checkNewPeriod(m_records, m_previousRecords, wlan);
        updateLimitPanel(now, span, wlan);
        NETINFO_EXIT();
        return 23;
    }

    m_pStatisticsRows->update(m_records, resetKnown ? NetInfoUILogic::lastResetText(lastReset) : QString());

    // Against the records of the update before: has a new period begun?
    m_limitState.checkNewPeriod(m_records, m_previousRecords, wlan);
    m_previousRecords = m_records;

    if (m_dialup.isUsageNotifyArmed() && !m_bUsageNotifySent && m_records.yearly.llTime > UsageNotifySeconds)
        sendUsageNotification();

    updateLimitPanel(now, span, wlan);
    NETINFO_EXIT();
    return 0;
}

void CNetInfoUIService::sendUsageNotification()
{
    INotifyService* service = HostNotifyService::service();
    if (!service) {
        // Tried again on the next update.
        NETINFO_WARN(QStringLiteral("No notification service"));
        return;
    }
    service->NotifyPluginEx(QString::fromLatin1(HostPluginId::UsageReceiver), UsageNotifyCode, 0, 0);
    m_bUsageNotifySent = true;
}

bool CNetInfoUIService::isWlanConnection() const
{
    return m_pLogic && m_pLogic->GetConnectType() == VORN_CONNECT_TYPE_WLAN;
}

void CNetInfoUIService::readPaceDays(qint64 now, const UsageLimitState::Span& span, const QDateTime& lastReset,
                                     bool wlan)
{
    // Asked of the SDK once a day, and only while a limit is on for the
    // panel to say how it goes.
    const bool forecast = m_pLimitPanel && !wlan
        && (m_limitState.countsDataLimit() || m_limitState.countsTimeLimit());
    if (forecast)
        m_paceDays.read(*m_pLogic, span.start, now, lastReset.isValid() ? lastReset.toSecsSinceEpoch() : 0);
}

void CNetInfoUIService::updateLimitPanel(qint64 now, const UsageLimitState::Span& span, bool wlan)
{
    if (!m_pLimitPanel || !m_pLogic)
        return;
    m_lastReading = m_limitState.evaluate(m_records, wlan, now, span, m_paceDays.days());
    m_pLimitPanel->showState(m_lastReading);
    for (quint32 percent : m_lastReading.thresholds)
        warn({UsageLimitState::DataWarnBefore, percent});
    for (UsageLimitState::Warning warning : m_lastReading.warnings)
        warn({warning, 0});
    publishCountedLimit(span);
}

QString CNetInfoUIService::warningText(const ShownWarning& shown) const
{
    if (shown.warning == UsageLimitState::NoWarning)
        return tr(QString());
    QString text = shown.percent > 0 ? tr(QStringLiteral("IDS_BOX_WARNPERCENT")).arg(shown.percent)
                                     : tr(UsageLimitState::warningKey(shown.warning));
    // The numbers behind it: used, limit and since when.
    const bool time = shown.warning == UsageLimitState::TimeWarnBefore || shown.warning == UsageLimitState::TimeWarnAfter;
    const QString figures =
        UsageTexts(m_vecFluxUnits)
            .warningFigures(time ? UsageTexts::Time : UsageTexts::Volume,
                            time ? m_lastReading.timeOutlook : m_lastReading.dataOutlook, m_lastReading.span);
    if (!figures.isEmpty())
        text += QLatin1Char('\n') + figures;
    return text;
}

void CNetInfoUIService::warn(const ShownWarning& shown)
{
    // Counts as shown even when no dialog could be: it must not repeat.
    m_lastWarning = shown;
    setShowWarnDlg(m_pMainWidget, warningText(shown));
}

void CNetInfoUIService::publishCountedLimit(const UsageLimitState::Span& span)
{
    // The host measures its history window and report by the limit the view
    // counts against; written only when it changed.
    CountedLimit limit;
    limit.period = m_limitState.period();
    limit.since = limit.period == UsageLimitState::SinceStartDate ? span.start : 0;
    limit.dataLimit = m_limitState.countsDataLimit() ? m_limitState.dataLimitBytes() : NoLimit;
    limit.timeLimit = m_limitState.countsTimeLimit() ? m_limitState.timeLimitSeconds() : NoLimit;
    if (m_bLimitPublished && limit == m_publishedLimit)
        return;
    m_bLimitPublished = true;
    m_publishedLimit = limit;
    // By UsageLimitState::Period.
    static const char* const periods[] = {CountedLimitKeys::PeriodSince, CountedLimitKeys::PeriodDay,
                                          CountedLimitKeys::PeriodWeek, CountedLimitKeys::PeriodMonth};
    const auto amount = [](quint64 value) { return value == NoLimit ? QString() : QString::number(value); };
    const QPair<const char*, QString> values[] = {
        {CountedLimitKeys::Period, QString::fromLatin1(periods[limit.period])},
        {CountedLimitKeys::Since, limit.period == UsageLimitState::SinceStartDate ? QString::number(limit.since) : QString()},
        {CountedLimitKeys::DataLimit, amount(limit.dataLimit)},
        {CountedLimitKeys::TimeLimit, amount(limit.timeLimit)}};
    for (const auto& value : values)
        CommonUtils::SetSettings(QString::fromLatin1(CountedLimitKeys::Group), QString::fromLatin1(value.first),
                                 value.second);
}

void CNetInfoUIService::setShowWarnDlg(QWidget* parent, const QString& text)
{
    if (parent && m_pWarnPrompt)
        m_pWarnPrompt->ShowWarnDlg(parent, text, m_dialup.isConnected());
}

// ---------------------------------------------------------------------------
// What the user asks of the host

void CNetInfoUIService::resetStatistics()
{
    onResetButtonClicked();
}

void CNetInfoUIService::onResetButtonClicked()
{
    const QString title = tr(QStringLiteral("IDS_CONFIRM"));
    NETINFO_LOG(QStringLiteral("called"));
    const QString text = tr(QStringLiteral("IDS_RESET_QUERY"));

    // The host's message box translates the button keys itself and answers
    // Ok for the first button; the title bar has no system buttons.
    const int answer = CommonUtils::ShowMessage(QMessageBox::Question, m_pMainWidget, title, text,
                                                QStringLiteral("IDS_YES"), QStringLiteral("IDS_NO"), QString(), true,
                                                Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint, nullptr,
                                                QString(), true);
    if (answer != QMessageBox::Ok || !m_pLogic)
        return;

    m_pLogic->ResetStatistics();
    updateStoredStatistics();
    // The data warnings count afresh after a reset.
    m_limitState.rearmDataWarnings();
}

INotifyService* CNetInfoUIService::notifyService()
{
    QObject* found = HostNotifyService::object();
    // Without an answer the service found before is used.
    if (found)
        m_pNotifyService = qobject_cast<INotifyService*>(found) ? found : nullptr;
    return m_pNotifyService ? qobject_cast<INotifyService*>(m_pNotifyService.data()) : nullptr;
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

void CNetInfoUIService::onSelectDisconnectDialup()
{
    NETINFO_ENTERED();
    // A request that arrives after the connection went has nothing to end.
    if (!m_dialup.isConnected()) {
        NETINFO_WARN(QStringLiteral("No dial-up connection: the disconnect request is dropped"));
        return;
    }
    INotifyService* service = notifyService();
    if (!service) {
        NETINFO_WARN(QStringLiteral("No notification service: the disconnect request is dropped"));
        return;
    }
    const QString dialup = QString::fromLatin1(HostPluginId::Dialup);
    const QString target =
        CommonUtils::IsPluginAvailable(dialup) ? dialup : QString::fromLatin1(HostPluginId::DialupFallback);
    service->NotifyPlugin(target, DisconnectCode, 0, 0);
    NETINFO_EXIT();
}
