// The Statistics branch: the volumes the device stored for the current day,
// month and year and the time of the last reset, re-read after every event.
#include "NetInfoUIService.h"
#include "NetInfoClock.h"
#include "HostNotifyService.h"
#include "NetInfoLog.h"

#include <QTreeWidget>

#include <new>

namespace {
// Connection time in the current year after which the usage receiver hears
// from us once per run.
const quint64 UsageNotifySeconds = 3600;
const unsigned int UsageNotifyCode = 0x1101;
}

// Builds the whole branch with zero volumes and creates rows for disabled functions too, only
// hidden. updateStoredStatistics() refuses to work unless its rows exist, so leaving one out would
// stop the updates of the others.
void CNetInfoUIService::addStatisticsNodeComponets()
{
    const QString zeroVolume = volumeText(0);
    m_pStatisticsItem = new (std::nothrow) QTreeWidgetItem();
    // Without a tree the item stays detached, and deleteDetachedRows() later frees it together
    // with its children.
    if (m_pTreeWidget && m_pStatisticsItem)
        m_pTreeWidget->addTopLevelItem(m_pStatisticsItem);
    // A row built with a parent is appended to it at once, so the order of creation is the order
    // on screen: last reset, day, month, year. The parent is tested first because a null one would
    // produce a stray row.
    m_pLastResetItem = m_pStatisticsItem ? new (std::nothrow) QTreeWidgetItem(m_pStatisticsItem) : nullptr;
    m_pDailyItem = m_pStatisticsItem ? new (std::nothrow) QTreeWidgetItem(m_pStatisticsItem) : nullptr;
    m_pDailyUploadItem = m_pDailyItem ? new (std::nothrow) QTreeWidgetItem(m_pDailyItem) : nullptr;
    m_pDailyDownloadItem = m_pDailyItem ? new (std::nothrow) QTreeWidgetItem(m_pDailyItem) : nullptr;
    // Returning here also leaves the monthly and yearly rows unbuilt.
    if (!m_pTreeWidget || !m_pStatisticsItem || !m_pLastResetItem || !m_pDailyItem || !m_pDailyUploadItem
        || !m_pDailyDownloadItem || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("InVal Args"));
        return;
    }

    m_pStatisticsItem->setExpanded(true);
    setRow(m_pStatisticsItem, QStringLiteral("Icon_04"), tr(QStringLiteral("IDS_TREE_STATISTICS")));

    if (m_pLogic->IsFunctionEnable(QStringLiteral("SHOWRESETSTATISTICS"))) {
        m_strLastResetTime.clear();
        m_pLogic->GetLastResetTime(m_strLastResetTime);
        setRow(m_pLastResetItem, QStringLiteral("Icon_09"),
               tr(QStringLiteral("IDS_TREE_TIME_LASTRESET")) + QLatin1Char(' ') + m_strLastResetTime);
    } else {
        m_pLastResetItem->setHidden(true);
    }

    if (m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSDAILY"))) {
        setRow(m_pDailyItem, QStringLiteral("Icon_06"), tr(QStringLiteral("IDS_TREE_DAILY")));
        m_pDailyItem->setExpanded(true);
        setRow(m_pDailyUploadItem, QStringLiteral("Icon_09"), m_strUploadedData + QLatin1Char(' ') + zeroVolume);
        setRow(m_pDailyDownloadItem, QStringLiteral("Icon_09"), m_strDownloadedData + QLatin1Char(' ') + zeroVolume);
    } else {
        m_pDailyItem->setHidden(true);
    }

    addStatisticsMonthlyNode();
    addStatisticsYearlyNode();

    // Hides the branch as a whole, whatever its single rows decided; the updates go on writing to
    // it.
    if (!m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICS")))
        m_pStatisticsItem->setHidden(true);
}

void CNetInfoUIService::addStatisticsMonthlyNode()
{
    addPeriodNode(QStringLiteral("STATISTICSMONTHLY"), QStringLiteral("Icon_07"), QStringLiteral("IDS_TREE_MONTHLY"),
                  m_pMonthlyItem, m_pMonthlyUploadItem, m_pMonthlyDownloadItem);
}

void CNetInfoUIService::addStatisticsYearlyNode()
{
    addPeriodNode(QStringLiteral("STATISTICSYEARLY"), QStringLiteral("Icon_08"), QStringLiteral("IDS_TREE_YEARLY"),
                  m_pYearlyItem, m_pYearlyUploadItem, m_pYearlyDownloadItem);
}

// Shared by month and year. The three references are the members that updateStoredStatistics()
// writes to later, and they are filled before the function key is asked, so a disabled period
// still has its rows.
void CNetInfoUIService::addPeriodNode(const QString& key, const QString& iconName, const QString& captionKey,
                                      QTreeWidgetItem*& row, QTreeWidgetItem*& uploadRow,
                                      QTreeWidgetItem*& downloadRow)
{
    const QString zeroVolume = volumeText(0);
    row = m_pStatisticsItem ? new (std::nothrow) QTreeWidgetItem(m_pStatisticsItem) : nullptr;
    uploadRow = row ? new (std::nothrow) QTreeWidgetItem(row) : nullptr;
    downloadRow = row ? new (std::nothrow) QTreeWidgetItem(row) : nullptr;
    if (!row || !uploadRow || !downloadRow || !m_pStatisticsItem || !m_pLogic) {
        NETINFO_WARN(QStringLiteral("InVal Args"));
        return;
    }
    if (!m_pLogic->IsFunctionEnable(key)) {
        row->setHidden(true);
        return;
    }
    setRow(row, iconName, tr(captionKey));
    row->setExpanded(true);
    setRow(uploadRow, QStringLiteral("Icon_09"), m_strUploadedData + QLatin1Char(' ') + zeroVolume);
    setRow(downloadRow, QStringLiteral("Icon_09"), m_strDownloadedData + QLatin1Char(' ') + zeroVolume);
}

// Returns 0 when all four records were read and shown, 23 when a row or the logic is missing or a
// read failed. Runs after each statistics event and after a confirmed reset.
int CNetInfoUIService::updateStoredStatistics()
{
    NETINFO_ENTERED();
    const unsigned long long from = GetBeforeNowThreeMonthlyTime();
    if (!m_pDailyUploadItem || !m_pDailyDownloadItem || !m_pMonthlyUploadItem || !m_pMonthlyDownloadItem
        || !m_pYearlyUploadItem || !m_pYearlyDownloadItem || !m_pLogic || !m_pLastResetItem) {
        NETINFO_WARN(QStringLiteral("invalid args"));
        return 23;
    }

    m_pLogic->GetHistrorySpecData(from, m_stSpecHistory);

    // The chain stops at the first failure. If the monthly read fails, the daily record is already
    // new while the yearly and weekly ones keep their former content; the row texts and the
    // previous records stay as they were.
    const bool read = m_pLogic->GetStatistics(NETINFO_DAILY, m_stDaily) == 0
        && m_pLogic->GetStatistics(NETINFO_MONTHLY, m_stMonthly) == 0
        && m_pLogic->GetStatistics(NETINFO_YEARLY, m_stYearly) == 0
        && m_pLogic->GetStatistics(NETINFO_WEEKLY, m_stWeekly) == 0;
    if (!read) {
        NETINFO_WARN(QStringLiteral("Not able to get the stats from the Logic"));
        // The bars still follow the records as they now are.
        UpdateNewPeriodTipInfo();
        UpdateTreeItems();
        NETINFO_EXIT();
        return 23;
    }

    // Emptied first, so that the row shows the caption alone and not an older time if the logic
    // fills in nothing.
    m_strLastResetTime.clear();
    m_pLogic->GetLastResetTime(m_strLastResetTime);
    m_pLastResetItem->setData(0, Qt::DisplayRole,
                              tr(QStringLiteral("IDS_TREE_TIME_LASTRESET")) + QLatin1Char(' ') + m_strLastResetTime);

    const QString leaf = QStringLiteral("Icon_09");
    const QChar blank = QLatin1Char(' ');
    setRow(m_pDailyUploadItem, leaf, m_strUploadedData + blank + volumeText(m_stDaily.ullUpData));
    setRow(m_pDailyDownloadItem, leaf, m_strDownloadedData + blank + volumeText(m_stDaily.ullDownData));
    setRow(m_pMonthlyUploadItem, leaf, m_strUploadedData + blank + volumeText(m_stMonthly.ullUpData));
    setRow(m_pMonthlyDownloadItem, leaf, m_strDownloadedData + blank + volumeText(m_stMonthly.ullDownData));
    setRow(m_pYearlyUploadItem, leaf, m_strUploadedData + blank + volumeText(m_stYearly.ullUpData));
    setRow(m_pYearlyDownloadItem, leaf, m_strDownloadedData + blank + volumeText(m_stYearly.ullDownData));

    // Against the records of the update before: has a new period begun?
    UpdateNewPeriodTipInfo();

    // Copied only after the comparison above; done earlier, the current records would be compared
    // with themselves. The failure path skips this, so the next good read is compared with the
    // last good one.
    m_stPrevDaily = m_stDaily;
    m_stPrevWeekly = m_stWeekly;
    m_stPrevMonthly = m_stMonthly;
    m_stPrevYearly = m_stYearly;
    m_stPrevSpecHistory = m_stSpecHistory;

    // The limit itself does not count: 3600 seconds send nothing, 3601 do.
    if (m_bUsageNotifyArmed && !m_bUsageNotifySent && quint64(m_stYearly.llTime) > UsageNotifySeconds)
        sendUsageNotification();

    UpdateTreeItems();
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
    // The flag is set only once a service was there to call, which keeps a missing service from
    // using up the one notification of this run.
    service->NotifyPluginEx(QString::fromLatin1(HostPluginId::UsageReceiver), UsageNotifyCode, 0, 0);
    m_bUsageNotifySent = true;
}

// Renews the captions after a change of language. Rows of disabled functions are passed over, and
// the volume and last-reset rows are not touched here: updateStoredStatistics() writes their
// texts.
void CNetInfoUIService::updateStatisticsStrings()
{
    if (!m_pLogic)
        return;
    if (m_pStatisticsItem)
        setRow(m_pStatisticsItem, QStringLiteral("Icon_04"), tr(QStringLiteral("IDS_TREE_STATISTICS")));
    if (m_pDailyItem && m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSDAILY")))
        setRow(m_pDailyItem, QStringLiteral("Icon_06"), tr(QStringLiteral("IDS_TREE_DAILY")));
    if (m_pMonthlyItem && m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSMONTHLY")))
        setRow(m_pMonthlyItem, QStringLiteral("Icon_07"), tr(QStringLiteral("IDS_TREE_MONTHLY")));
    if (m_pYearlyItem && m_pLogic->IsFunctionEnable(QStringLiteral("STATISTICSYEARLY")))
        setRow(m_pYearlyItem, QStringLiteral("Icon_08"), tr(QStringLiteral("IDS_TREE_YEARLY")));
}

// Gives the start of the history window in seconds since the epoch: local midnight three months
// ago, or the start of the usage period if that is later. On 15 February 2024 the candidate is 15
// November 2023; a usage period begun on 1 January 2024 moves the start to that day.
unsigned long long CNetInfoUIService::GetBeforeNowThreeMonthlyTime()
{
    const QDate today = NetInfoClock::currentDate();
    int year = today.year();
    int month = today.month() - 3;
    // January to March fall into the year before: January gives 1 - 3 = -2, then 10 for October;
    // March gives 0, then 12 for December.
    if (month < 1) {
        month += 12;
        --year;
    }
    // 31 May goes back to the last day of February, not to an invalid date.
    const int day = qMin(today.day(), QDate(year, month, 1).daysInMonth());
    const QDateTime candidate(QDate(year, month, day), QTime(0, 0), Qt::LocalTime);

    // An unset or unreadable start of the usage period does not bound the window.
    if (!m_dtLimitStart.isValid() || m_dtLimitStart < candidate)
        return static_cast<unsigned long long>(candidate.toSecsSinceEpoch());
    // Reached only with a valid start that is not before the candidate, so the window does not
    // reach back beyond the usage period.
    return static_cast<unsigned long long>(m_dtLimitStart.toSecsSinceEpoch());
}
