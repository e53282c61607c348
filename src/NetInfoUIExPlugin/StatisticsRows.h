// The Statistics branch of the navigation tree: the volumes the device stored
// for the current day, month and year, and the time of the last reset.
#ifndef STATISTICSROWS_H
#define STATISTICSROWS_H

#include "StoredStatistics.h"
#include "TagUnits.h"

#include <QString>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;
class TreeRowWriter;

class StatisticsRows
{
public:
    // Which rows the configuration shows; the others are hidden, not
    // removed, and still follow the records.
    struct Options
    {
        bool statistics = true;
        bool lastReset = true;
        bool daily = true;
        bool monthly = true;
        bool yearly = true;
    };

    enum Row {
        Statistics,
        LastReset,
        Daily,
        DailyUpload,
        DailyDownload,
        Monthly,
        MonthlyUpload,
        MonthlyDownload,
        Yearly,
        YearlyUpload,
        YearlyDownload
    };

    // Appends the Statistics row to `tree`, its volumes at zero.
    StatisticsRows(QTreeWidget* tree, const Options& options, const QVector<TagUnits>& fluxUnits,
                   TreeRowWriter& writer, const QString& lastResetTime);

    static QString tr(const QString& key);

    bool isComplete() const;
    QTreeWidgetItem* item(Row row) const;

    void update(const StoredStatistics& records, const QString& lastResetTime);
    void retranslate();

private:
    Q_DISABLE_COPY(StatisticsRows)

    void addPeriod(bool shown, Row row, const char* iconName, const char* captionKey);
    void writeFigures();
    void translateLabels();
    QString volumeText(quint64 bytes) const;

    TreeRowWriter& m_writer;
    QVector<TagUnits> m_vecFluxUnits;
    QTreeWidgetItem* m_items[YearlyDownload + 1] = {};
    bool m_shown[YearlyDownload + 1] = {};

    QString m_strUploadedData;
    QString m_strDownloadedData;
    QString m_strLastReset;
    StoredStatistics m_records;
    QString m_strLastResetTime;
};

#endif // STATISTICSROWS_H
