// The navigation tree's context menu, and the reset of the stored statistics
// that the menu, the limit panel and the graph all offer.
#include "NetInfoUIService.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

#include <new>

namespace {
// Builds the three actions of the navigation tree's menu, shows them at the clicked point and
// carries out the reset. The actions belong to the tree and are reused, while the menu around them
// is made anew for each right click, so the tree has to exist before createRightClickActions()
// runs. The menu's reset entry and the graph's request meet in onResetButtonClicked(), which asks
// the user, clears the store through the logic and then re-reads it into the rows.
const char* const ResetAllKey = "IDS_CLEAR_VOLUME";
const char* const ExpandAllKey = "IDS_EXPAND_ALL";
const char* const CollapseAllKey = "IDS_COLLAPSE_ALL";
}

void CNetInfoUIService::createRightClickActions()
{
    NETINFO_ENTERED();
    m_pActionResetAll = new (std::nothrow) QAction(tr(QString::fromLatin1(ResetAllKey)), m_pTreeWidget);
    m_pActionExpandAll = new (std::nothrow) QAction(tr(QString::fromLatin1(ExpandAllKey)), m_pTreeWidget);
    m_pActionCollapseAll = new (std::nothrow) QAction(tr(QString::fromLatin1(CollapseAllKey)), m_pTreeWidget);
    // If one allocation fails, the actions that were made keep no name and no connection.
    // showTreeContextMenu() demands all three, so no half-working menu can open.
    if (!m_pActionResetAll || !m_pActionExpandAll || !m_pActionCollapseAll) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for a Widget"));
        return;
    }

    m_pActionResetAll->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionResetAll"));
    m_pActionExpandAll->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionExpandAll"));
    m_pActionCollapseAll->setObjectName(QStringLiteral("NetInfoUIPlugin_ActionCollapseAll"));
    connect(m_pActionResetAll, &QAction::triggered, this, &CNetInfoUIService::resetStatistics);
    connect(m_pActionExpandAll, &QAction::triggered, this, &CNetInfoUIService::expandAll);
    connect(m_pActionCollapseAll, &QAction::triggered, this, &CNetInfoUIService::collapseAll);
    NETINFO_EXIT();
}

void CNetInfoUIService::showTreeContextMenu(const QPoint& point)
{
    if (!m_pTreeWidget || !m_pActionResetAll || !m_pActionExpandAll || !m_pActionCollapseAll || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Invalid Args"));
        return;
    }

    QMenu menu(m_pTreeWidget);
    // Resetting depends on the same function that hides or shows the Statistics branch.
    if (m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICS")))
        menu.addAction(m_pActionResetAll);
    menu.addAction(m_pActionExpandAll);
    menu.addAction(m_pActionCollapseAll);
    // A scroll area reports the click in its viewport's coordinates, so the viewport has to do the
    // mapping. exec() blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(m_pTreeWidget->viewport()->mapToGlobal(point));
}

void CNetInfoUIService::updateRightClickItems()
{
    if (m_pActionResetAll)
        m_pActionResetAll->setText(tr(QString::fromLatin1(ResetAllKey)));
    if (m_pActionExpandAll)
        m_pActionExpandAll->setText(tr(QString::fromLatin1(ExpandAllKey)));
    if (m_pActionCollapseAll)
        m_pActionCollapseAll->setText(tr(QString::fromLatin1(CollapseAllKey)));
}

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

    // The store is cleared before the re-read, so the rows show the figures after the reset. The
    // result of the re-read is not used: the warnings are rearmed even when it fails.
    m_pLogic->ResetStatistics();
    updateStoredStatistics();
    // The data warnings count afresh after a reset.
    rearmDataWarnings();
}
