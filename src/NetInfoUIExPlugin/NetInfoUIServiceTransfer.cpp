// The Transfer branch: the live figures of the current connection, rewritten
// on every statistics event.
#include "NetInfoUIService.h"
#include "CommonUtils.h"
#include "GraphWidget.h"
#include "NetInfoLog.h"
#include "Startup.h"

#include <QTreeWidget>

#include <new>

namespace {
// Builds the Transfer rows with zero figures and then keeps them current. Each event stores its
// raw figures in members, writes them to the rows as text, passes the speeds to the graph and last
// has the stored statistics re-read. Because the raw figures are kept, updateTransferStrings() can
// write every row again in another language without waiting for an event. addTransferNode() comes
// before the two directions, which hang their rows below its item.
const char* const UnitContext = "NetInfoUIExPlugin";
const char* const ConnectTimeZero = "00:00:00";
}

QString CNetInfoUIService::speedText(quint64 speed) const
{
    return CommonUtils::SpeedFluxToString(m_vecSpeedUnits, speed, QString::fromLatin1(UnitContext));
}

QString CNetInfoUIService::speedUnitText() const
{
    return CommonUtils::SpeedUnitToString(m_vecSpeedUnits, QString::fromLatin1(UnitContext));
}

// Volumes go through the same formatter as speeds and differ only in the unit table.
QString CNetInfoUIService::volumeText(quint64 bytes) const
{
    return CommonUtils::SpeedFluxToString(m_vecFluxUnits, bytes, QString::fromLatin1(UnitContext));
}

// A missing container counts as a missing plugin.
bool CNetInfoUIService::isPluginAvailable(const QString& id)
{
    NETINFO_ENTERED();
    IPluginContainer* container = Startup::GetPluginContainer();
    const bool available = container && container->HasPlugin(id);
    NETINFO_EXIT();
    return available;
}

// Without the dial-up plugin the caption is the bare transfer text. With it, the connection kind
// is put in front: WLAN only if the caller lets the logic be asked and it answers so, dial-up in
// every other case.
QString CNetInfoUIService::transferCaption(bool askConnectType)
{
    const QString transfer = tr(QStringLiteral("IDS_TREE_TRANSFER"));
    if (!isPluginAvailable(QString::fromLatin1(HostPluginId::Dialup)))
        return transfer;
    const bool wlan = askConnectType && m_pLogic && m_pLogic->GetConnectType() == VORN_CONNECT_TYPE_WLAN;
    const QString kind = tr(wlan ? QStringLiteral("IDS_WLAN_TRANSFER") : QStringLiteral("IDS_DIALUP_TRANSFER"));
    return kind + QLatin1Char(' ') + transfer;
}

void CNetInfoUIService::addTransferNode()
{
    // The builder checked the tree, both rows and the logic.
    m_pTreeWidget->addTopLevelItem(m_pTransferItem);
    m_pTransferItem->setExpanded(true);
    // No event has told the connection type yet.
    setRow(m_pTransferItem, QStringLiteral("Icon_01"), transferCaption(false));

    // With the function disabled the time row stays outside the tree, but it still exists: events
    // go on writing to it and deleteDetachedRows() frees it.
    if (m_pLogic->IsFunctionEnable(QStringLiteral("TRANSFERTIME"))) {
        m_pTransferItem->addChild(m_pTransferTimeItem);
        m_strConnectTime = QString::fromLatin1(ConnectTimeZero);
        setRow(m_pTransferTimeItem, QStringLiteral("Icon_09"), m_strTimeTransfer + QLatin1Char(' ') + m_strConnectTime);
    }
}

void CNetInfoUIService::addUpLoadWidgetStatisticsWidget()
{
    addTransferDirection(QStringLiteral("TRANSFERUPLOAD"), QStringLiteral("Icon_02"), QStringLiteral("IDS_TREE_UPLOAD"),
                         m_pUploadItem, m_pUploadSpeedItem, m_pUploadedDataItem);
}

void CNetInfoUIService::addDownLoadWidgetStatisticsWidget()
{
    addTransferDirection(QStringLiteral("TRANSFERDOWNLOAD"), QStringLiteral("Icon_03"),
                         QStringLiteral("IDS_TREE_DOWNLOAD"), m_pDownloadItem, m_pDownloadSpeedItem,
                         m_pDownloadedDataItem);
}

// Makes one direction's caption row and its speed and data leaves, and hands them back through the
// references. They are created without a parent, so that a disabled direction can stay out of the
// tree.
void CNetInfoUIService::addTransferDirection(const QString& key, const QString& iconName, const QString& captionKey,
                                             QTreeWidgetItem*& row, QTreeWidgetItem*& speedRow,
                                             QTreeWidgetItem*& dataRow)
{
    const QString zeroSpeed = speedText(0);
    row = new (std::nothrow) QTreeWidgetItem();
    speedRow = new (std::nothrow) QTreeWidgetItem();
    dataRow = new (std::nothrow) QTreeWidgetItem();
    if (!m_pTransferItem || !row || !speedRow || !dataRow || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }
    // A disabled direction keeps its rows out of the tree; they still follow
    // the events.
    if (!m_pLogic->IsFunctionEnable(key))
        return;

    m_pTransferItem->addChild(row);
    setRow(row, iconName, tr(captionKey));
    // The view holds the expanded state, so the row must already be in the tree; on a detached row
    // this call would do nothing.
    row->setExpanded(true);
    row->addChild(speedRow);
    setRow(speedRow, QStringLiteral("Icon_09"), m_strSpeed + QLatin1Char(' ') + zeroSpeed);
    row->addChild(dataRow);
    setRow(dataRow, QStringLiteral("Icon_09"), m_strData + QLatin1Char(' ') + volumeText(0));
}

// Relies on the caller for the logic, which onStatisticsChanged() has checked.
void CNetInfoUIService::feedGraph()
{
    if (!m_pGraphWidget || !m_pLogic->IsFunctionEnable(QStringLiteral("SHOWGRAPH")))
        return;
    // The graph's scale counts in the first speed unit.
    const qint32 unit = m_vecSpeedUnits.isEmpty() ? 0 : m_vecSpeedUnits.first().value;
    // An empty unit table or a zero unit would mean dividing by zero, so a flat zero is drawn.
    // Otherwise, with a first unit of 1000, a speed of 2500 is drawn as 2.5.
    if (unit == 0)
        m_pGraphWidget->DrawGraph(0.0, 0.0);
    else
        m_pGraphWidget->DrawGraph(double(m_ulUpSpeed) / unit, double(m_ulDownSpeed) / unit);
}

// Takes one event. A missing leaf row only skips its own figure, while a missing Transfer item or
// logic drops the whole event, the stored statistics included.
void CNetInfoUIService::onStatisticsChanged(ulong ulUpSpeed, ulong ulDownSpeed, qulonglong ullUpData,
                                            qulonglong ullDownData, QString stringTime)
{
    NETINFO_ENTERED();
    if (!m_pTransferItem || !m_pLogic) {
        NETINFO_ARG_NULL();
        return;
    }

    // Asked anew on each event, since the connection type may have changed since the last one.
    m_pTransferItem->setData(0, Qt::DisplayRole, transferCaption(true));

    // The device reports speeds as 32-bit values.
    if (m_pUploadSpeedItem) {
        // ulong has 64 bits on some platforms; the cast keeps the lower 32, so 0x100000005 becomes
        // 5.
        m_ulUpSpeed = quint32(ulUpSpeed);
        m_pUploadSpeedItem->setData(0, Qt::DisplayRole, m_strSpeed + QLatin1Char(' ') + speedText(m_ulUpSpeed));
    }
    if (m_pUploadedDataItem) {
        m_ullUpData = ullUpData;
        m_pUploadedDataItem->setData(0, Qt::DisplayRole, m_strData + QLatin1Char(' ') + volumeText(m_ullUpData));
    }
    if (m_pDownloadSpeedItem) {
        m_ulDownSpeed = quint32(ulDownSpeed);
        m_pDownloadSpeedItem->setData(0, Qt::DisplayRole, m_strSpeed + QLatin1Char(' ') + speedText(m_ulDownSpeed));
    }
    if (m_pDownloadedDataItem) {
        m_ullDownData = ullDownData;
        m_pDownloadedDataItem->setData(0, Qt::DisplayRole,
                                       m_strData + QLatin1Char(' ') + volumeText(m_ullDownData));
    }
    if (m_pTransferTimeItem) {
        // Kept so that updateTransferStrings() can rebuild the row between events.
        m_strConnectTime = stringTime;
        m_pTransferTimeItem->setData(0, Qt::DisplayRole, m_strTimeTransfer + QLatin1Char(' ') + stringTime);
    }
    // Must follow the assignments above: the graph is fed from the stored speeds, not from the
    // arguments.
    feedGraph();

    updateStoredStatistics();
    NETINFO_EXIT();
}

// Writes the rows again from the stored figures. The words for speed, data and time come from
// members that are not renewed here, so the caller has to translate those first.
void CNetInfoUIService::updateTransferStrings()
{
    if (!m_pLogic) {
        NETINFO_ARG_NULL();
        return;
    }
    if (m_pTransferItem)
        setRow(m_pTransferItem, QStringLiteral("Icon_01"), transferCaption(true));
    if (m_pTransferTimeItem)
        setRow(m_pTransferTimeItem, QStringLiteral("Icon_09"), m_strTimeTransfer + QLatin1Char(' ') + m_strConnectTime);
    if (m_pUploadItem)
        setRow(m_pUploadItem, QStringLiteral("Icon_02"), tr(QStringLiteral("IDS_TREE_UPLOAD")));
    if (m_pDownloadItem)
        setRow(m_pDownloadItem, QStringLiteral("Icon_03"), tr(QStringLiteral("IDS_TREE_DOWNLOAD")));

    const QString leaf = QStringLiteral("Icon_09");
    const QChar blank = QLatin1Char(' ');
    if (m_pUploadSpeedItem)
        setRow(m_pUploadSpeedItem, leaf, m_strSpeed + blank + speedText(m_ulUpSpeed));
    if (m_pUploadedDataItem)
        setRow(m_pUploadedDataItem, leaf, m_strData + blank + volumeText(m_ullUpData));
    if (m_pDownloadSpeedItem)
        setRow(m_pDownloadSpeedItem, leaf, m_strSpeed + blank + speedText(m_ulDownSpeed));
    if (m_pDownloadedDataItem)
        setRow(m_pDownloadedDataItem, leaf, m_strData + blank + volumeText(m_ullDownData));
}
