// The view's widget tree: the root widget with its splitter, the left column
// with the navigation tree, the tree's single column width and its icons.
#include "NetInfoUIService.h"
#include "CommonUtils.h"
#include "GridDelegateLayout.h"
#include "GraphWidget.h"
#include "NetInfoLog.h"
#include "NetInfoUILogic.h"
#include "WarnPrompt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWidget>

#include <new>

namespace {
// Rows that need no more than this keep the column at the tree's own width.
const int MinimumColumnWidth = 280;
}

// Builds the view from the outside in: root and splitter, then the left column, then the graph.
// The helpers called here use the splitter and the logic, so both are checked before either helper
// runs.
void CNetInfoUIService::createMainWidget()
{
    NETINFO_ENTERED();
    m_pMainWidget = new (std::nothrow) QWidget();
    m_pSplitter = new (std::nothrow) QSplitter();
    m_pMainLayout = m_pMainWidget ? new (std::nothrow) QHBoxLayout(m_pMainWidget) : nullptr;
    m_pWarnPrompt = new (std::nothrow) WarnPrompt();
    // The warning prompt is not part of this test. Without it the view still works, and
    // setShowWarnDlg() just shows no dialog.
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
    if (m_pWarnPrompt)
        connect(m_pWarnPrompt, &WarnPrompt::DisConnectDialup, this, &CNetInfoUIService::onSelectDisconnectDialup);

    // The splitter lines up its panes in the order they are added, so this order puts the tree to
    // the left of the graph.
    createLeftWidget();
    createGraphWidget();

    // Adding the splitter to the layout also makes it a child of the root widget, which from then
    // on owns it and its panes.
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

    updateLimitButtonTexts();
}

void CNetInfoUIService::createGraphWidget()
{
    m_pGraphWidget = new (std::nothrow) GraphWidget();
    if (!m_pGraphWidget || !m_pLogic || !m_pSplitter) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for a widget"));
        return;
    }
    // The label comes from the same unit table whose first entry feedGraph() divides by, so the
    // scale and the drawn values must stay in step.
    m_pGraphWidget->setSpeedUnit(speedUnitText());
    connect(m_pGraphWidget, &GraphWidget::resetRequested, this, &CNetInfoUIService::onResetButtonClicked);
    m_pGraphWidget->setGraphMinmumWidth(225);
    // Without the graph function the widget exists but is never shown, so
    // every later call still finds it.
    if (m_pLogic->IsFunctionEnable(QStringLiteral("SHOWGRAPH"))) {
        m_pGraphWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetGraph"));
        m_pSplitter->addWidget(m_pGraphWidget);
    }
}

// Creates the tree and the two rows that addTransferNode() attaches without testing them again, so
// the check below has to cover both. The delegate is optional: without it the tree keeps its
// default one.
void CNetInfoUIService::createStatisticsWidget()
{
    m_pTreeWidget = new (std::nothrow) QTreeWidget(m_pLeftWidget);
    m_pItemDelegate = new (std::nothrow) GridDelegateLayout(m_pLeftWidget);
    m_pTransferItem = new (std::nothrow) QTreeWidgetItem();
    m_pTransferTimeItem = new (std::nothrow) QTreeWidgetItem();
    if (!m_pTreeWidget || !m_pLeftLayout || !m_pTransferItem || !m_pTransferTimeItem || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pTreeWidget->setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetTree"));
    m_pTreeWidget->setHeaderHidden(true);
    m_pTreeWidget->setRootIsDecorated(false);
    m_pTreeWidget->setTextElideMode(Qt::ElideNone);
    m_pTreeWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    // With this policy a right click emits customContextMenuRequested, the signal that opens
    // showTreeContextMenu().
    m_pTreeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both scroll bars stay off until applyTreeColumnWidth() switches them to appear as needed.
    m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_pItemDelegate)
        m_pTreeWidget->setItemDelegate(m_pItemDelegate);

    connect(m_pTreeWidget, &QWidget::customContextMenuRequested, this, &CNetInfoUIService::showTreeContextMenu);
    connect(m_pTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &CNetInfoUIService::OnTreeItemSelectionChanged);

    // The Transfer item goes first because both directions become its children; upload is added
    // before download and so stands above it.
    addTransferNode();
    addUpLoadWidgetStatisticsWidget();
    addDownLoadWidgetStatisticsWidget();

    m_pLeftLayout->addWidget(m_pTreeWidget);

    // Hiding works only on an item that is already in a tree, so this comes after
    // addTransferNode(). The hidden rows still take the events.
    if (!m_pLogic->IsFunctionEnable(QStringLiteral("TRANSFER")))
        m_pTransferItem->setHidden(true);

    addStatisticsNodeComponets();
}

QString CNetInfoUIService::iconPath(const QString& name)
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetInfoUIExPlugin/") + name;
}

// Sets nothing itself: it fetches the icon from the cache by path and current layout direction, so
// a switch to right-to-left asks for an icon of its own.
QIcon CNetInfoUIService::setIcon(const QString& path)
{
    return m_iconCache.icon(path, QApplication::layoutDirection());
}

// Writes icon and text of the only column. A null item is ignored, so callers may pass a row that
// was never made.
void CNetInfoUIService::setRow(QTreeWidgetItem* item, const QString& iconName, const QString& text)
{
    if (!item)
        return;
    item->setData(0, Qt::DecorationRole, setIcon(iconPath(iconName)));
    item->setData(0, Qt::DisplayRole, text);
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

void CNetInfoUIService::movedSplitter(int pos, int index)
{
    Q_UNUSED(pos);
    Q_UNUSED(index);
    if (m_pTreeWidget)
        applyTreeColumnWidth(m_nTreeColumnWidth);
}

// A minimum width of 1 lets the splitter squeeze the tree below the width of its column; the
// scroll bars then make the hidden part reachable.
void CNetInfoUIService::applyTreeColumnWidth(int width)
{
    if (!m_pTreeWidget)
        return;
    m_pTreeWidget->setColumnWidth(0, width);
    m_pTreeWidget->setMinimumWidth(1);
    m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Starts from the tree's inner width, then lets every row that needs more than the minimum apply
// the remembered width instead.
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

// Estimates the width one row needs and widens the column for it. A text of 200 pixels at depth 2
// with an indentation of 20 needs 200 + 20 * 4 + 30 = 310, which is over 280, so the column
// becomes at least 310. At depth 0 a text of 150 needs 220 and changes nothing.
void CNetInfoUIService::checkTreeColumnWidth(QTreeWidgetItem* item)
{
    NETINFO_LOG(QStringLiteral("called"));
    if (!item || !m_pTreeWidget)
        return;

    const QString text = item->data(0, Qt::DisplayRole).toString();
    const QVariant fontData = item->data(0, Qt::FontRole);
    // A row without a font of its own is measured in the application's default font.
    const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : QFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);

    int depth = 0;
    // Counts the ancestors: 0 for a top-level row, 2 for the daily upload row.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        ++depth;

    const int needed = textWidth + m_pTreeWidget->indentation() * (depth + 2) + 30;
    if (needed <= MinimumColumnWidth)
        return;
    // The remembered width only grows here. After a row that needed 400, one that needs 310
    // applies 400 again, so the order of the rows does not matter.
    if (needed > m_nTreeColumnWidth)
        m_nTreeColumnWidth = needed;
    applyTreeColumnWidth(m_nTreeColumnWidth);
}

// Frees the rows the tree does not own and forgets all of them. It has to run while the tree is
// still alive: the tree deletes its own rows, and the pointers tested here would then be dangling.
void CNetInfoUIService::deleteDetachedRows()
{
    // Rows that a disabled function kept out of the tree belong to nobody.
    QTreeWidgetItem* const rows[] = {
        m_pTransferItem, m_pTransferTimeItem, m_pUploadItem, m_pDownloadItem, m_pUploadSpeedItem,
        m_pDownloadSpeedItem, m_pUploadedDataItem, m_pDownloadedDataItem, m_pStatisticsItem, m_pLastResetItem,
        m_pDailyItem, m_pMonthlyItem, m_pYearlyItem, m_pDailyUploadItem, m_pDailyDownloadItem,
        m_pMonthlyUploadItem, m_pMonthlyDownloadItem, m_pYearlyUploadItem, m_pYearlyDownloadItem,
        m_pNotesSpacerItem, m_pNotesItem};
    // Collected first: deleting a row deletes its children with it.
    QList<QTreeWidgetItem*> detached;
    for (QTreeWidgetItem* row : rows) {
        // A top-level row has no parent either, so the tree is asked for as well. The leaves of a
        // detached Statistics item have a parent and are left out, while the three rows of a
        // disabled direction were never joined and are listed one by one.
        if (row && !row->parent() && !row->treeWidget())
            detached.append(row);
    }
    qDeleteAll(detached);
    // Rows still in the tree are forgotten too, without being deleted, so later updates stop at
    // their null tests and a second call finds nothing to free.
    m_pTransferItem = m_pTransferTimeItem = m_pUploadItem = m_pDownloadItem = nullptr;
    m_pUploadSpeedItem = m_pDownloadSpeedItem = m_pUploadedDataItem = m_pDownloadedDataItem = nullptr;
    m_pStatisticsItem = m_pLastResetItem = m_pDailyItem = m_pMonthlyItem = m_pYearlyItem = nullptr;
    m_pDailyUploadItem = m_pDailyDownloadItem = m_pMonthlyUploadItem = m_pMonthlyDownloadItem = nullptr;
    m_pYearlyUploadItem = m_pYearlyDownloadItem = nullptr;
    m_pNotesSpacerItem = m_pNotesItem = nullptr;
}
