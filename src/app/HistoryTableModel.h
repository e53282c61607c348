// The history window's table: the chart's buckets, one row each, with their
// time, volumes and connected time; the raw numbers under Qt::UserRole.
#ifndef HISTORYTABLEMODEL_H
#define HISTORYTABLEMODEL_H

#include "HistoryChartData.h"

#include <QAbstractTableModel>

class HistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Time, Downloaded, Uploaded, Total, Connected, ColumnCount };

    explicit HistoryTableModel(QObject* parent = nullptr);

    // Rows that stay the same bucket change in place, so that a live
    // update keeps the selection and the scrolling.
    void setData(const HistoryChartData& data);
    // The texts again, in the current language.
    void retranslate();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    HistoryChartData::View m_view = HistoryChartData::PeriodDays;
    QVector<HistoryBar> m_bars;
};

#endif // HISTORYTABLEMODEL_H
