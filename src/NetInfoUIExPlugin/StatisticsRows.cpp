/*
 * Builds a branch of tree rows once and afterwards only rewrites their texts and icons. The
 * constructor makes the items, links them into the tree and writes the first figures. Later
 * update() stores new records and retranslate() reloads the labels; both end in writeFigures(),
 * which joins the cached labels to the kept records. Because the records are kept, a change of
 * language needs no new reading. If construction fails the item slots are null, and both calls
 * return at once.
 */
#include "StatisticsRows.h"
#include "Change.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"
#include "TreeRowWriter.h"

#include <QTreeWidget>

#include <new>

namespace {
const char* const TranslationContext = "NetInfoUIExPlugin";
const char* const LeafIcon = "Icon_09";

// Each period's row, its icon and its caption.
struct PeriodRow
{
    StatisticsRows::Row row;
    const char* iconName;
    const char* captionKey;
};
const PeriodRow Periods[] = {{StatisticsRows::Daily, "Icon_06", "IDS_TREE_DAILY"},
                             {StatisticsRows::Monthly, "Icon_07", "IDS_TREE_MONTHLY"},
                             {StatisticsRows::Yearly, "Icon_08", "IDS_TREE_YEARLY"}};
} // namespace

StatisticsRows::StatisticsRows(QTreeWidget* tree, const Options& options, const QVector<TagUnits>& fluxUnits,
                               TreeRowWriter& writer, const QString& lastResetTime)
    : m_writer(writer)
    , m_vecFluxUnits(fluxUnits)
    , m_strLastResetTime(lastResetTime)
{
    // A failed allocation leaves a null slot here instead of throwing, so that isComplete() can
    // find it.
    for (QTreeWidgetItem*& item : m_items)
        item = new (std::nothrow) QTreeWidgetItem();
    if (!tree || !isComplete()) {
        NETINFO_WARN(QStringLiteral("InVal Args"));
        // Rows that were made belong to nobody yet.
        for (QTreeWidgetItem*& item : m_items) {
            delete item;
            // Cleared slots keep isComplete() false from here on, which stops update() and
            // retranslate() from touching deleted items.
            item = nullptr;
        }
        return;
    }
    translateLabels();

    QTreeWidgetItem* statistics = m_items[Statistics];
    tree->addTopLevelItem(statistics);
    statistics->addChild(m_items[LastReset]);
    // Expanding and hiding act through the tree widget and do nothing on a loose item, so the row
    // has to be added to the tree first.
    statistics->setExpanded(true);
    m_shown[Statistics] = true;
    m_writer.setRow(statistics, QStringLiteral("Icon_04"), tr(QStringLiteral("IDS_TREE_STATISTICS")));
    m_writer.setIcon(m_items[LastReset], QString::fromLatin1(LeafIcon));
    m_items[LastReset]->setHidden(!options.lastReset);

    // In the order of Periods, because the loop uses one index for both arrays.
    const bool shown[] = {options.daily, options.monthly, options.yearly};
    for (int i = 0; i < 3; ++i)
        addPeriod(shown[i], Periods[i].row, Periods[i].iconName, Periods[i].captionKey);
    writeFigures();
    statistics->setHidden(!options.statistics);
}

QString StatisticsRows::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

bool StatisticsRows::isComplete() const
{
    for (QTreeWidgetItem* item : m_items) {
        if (!item)
            return false;
    }
    return true;
}

QTreeWidgetItem* StatisticsRows::item(Row row) const
{
    return m_items[row];
}

void StatisticsRows::addPeriod(bool shown, Row row, const char* iconName, const char* captionKey)
{
    QTreeWidgetItem* period = m_items[row];
    m_items[Statistics]->addChild(period);
    // Relies on the order of Row: the upload and download rows directly follow their period, so
    // Daily (2) has its children at 3 and 4, and Monthly (5) at 6 and 7.
    period->addChild(m_items[row + 1]);
    period->addChild(m_items[row + 2]);
    m_writer.setIcon(m_items[row + 1], QString::fromLatin1(LeafIcon));
    m_writer.setIcon(m_items[row + 2], QString::fromLatin1(LeafIcon));
    // Kept for retranslate(), which writes a caption and an icon only to the period rows that got
    // them here.
    m_shown[row] = shown;
    if (!shown) {
        period->setHidden(true);
        return;
    }
    m_writer.setRow(period, QString::fromLatin1(iconName), tr(QString::fromLatin1(captionKey)));
    period->setExpanded(true);
}

void StatisticsRows::translateLabels()
{
    // Read once per language: the rows are written after every event.
    m_strUploadedData = tr(QStringLiteral("IDS_TREE_UPLOADED_DATA"));
    m_strDownloadedData = tr(QStringLiteral("IDS_TREE_DOWNLOADED_DATA"));
    m_strLastReset = tr(QStringLiteral("IDS_TREE_TIME_LASTRESET"));
}

QString StatisticsRows::volumeText(quint64 bytes) const
{
    return CommonUtils::SpeedFluxToString(m_vecFluxUnits, bytes, QString::fromLatin1(TranslationContext));
}

void StatisticsRows::writeFigures()
{
    const QChar blank = QLatin1Char(' ');
    TreeRowWriter::setText(m_items[LastReset], m_strLastReset + blank + m_strLastResetTime);
    // One record for each entry of Periods, in the same order; the weekly record and the one since
    // the start have no row in this branch.
    const NetInfoData* records[] = {&m_records.daily, &m_records.monthly, &m_records.yearly};
    for (int i = 0; i < 3; ++i) {
        const Row row = Periods[i].row;
        TreeRowWriter::setText(m_items[row + 1], m_strUploadedData + blank + volumeText(records[i]->ullUpData));
        TreeRowWriter::setText(m_items[row + 2], m_strDownloadedData + blank + volumeText(records[i]->ullDownData));
    }
}

void StatisticsRows::update(const StoredStatistics& records, const QString& lastResetTime)
{
    if (!isComplete())
        return;
    m_records = records;
    m_strLastResetTime = lastResetTime;
    writeFigures();
}

void StatisticsRows::retranslate()
{
    if (!isComplete())
        return;
    translateLabels();
    // The icons too: a new language may have turned the layout around.
    m_writer.setRow(m_items[Statistics], QStringLiteral("Icon_04"), tr(QStringLiteral("IDS_TREE_STATISTICS")));
    for (const PeriodRow& period : Periods) {
        if (m_shown[period.row])
            m_writer.setRow(m_items[period.row], QString::fromLatin1(period.iconName),
                            tr(QString::fromLatin1(period.captionKey)));
    }
    for (Row row : {LastReset, DailyUpload, DailyDownload, MonthlyUpload, MonthlyDownload, YearlyUpload,
                    YearlyDownload})
        m_writer.setIcon(m_items[row], QString::fromLatin1(LeafIcon));
    writeFigures();
}
