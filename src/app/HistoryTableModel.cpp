/*
 * Keeps a copy of the chart's bars and serves them to a table view, as texts or as raw numbers
 * depending on the role. setData compares new bars with the kept ones and either resets the model
 * or reports just the rows that changed. No text is stored, so a change of language needs only
 * signals.
 */
#include "HistoryTableModel.h"
#include "HistoryTexts.h"
#include "HostText.h"

HistoryTableModel::HistoryTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void HistoryTableModel::setData(const HistoryChartData& data)
{
    // Rows count as the same when view, number and each start agree. Once the hour turns in the
    // hours view, the starts have moved and the model is reset.
    bool sameRows = data.view == m_view && data.bars.size() == m_bars.size();
    for (int i = 0; sameRows && i < m_bars.size(); ++i)
        sameRows = data.bars.at(i).start == m_bars.at(i).start;
    if (!sameRows) {
        // View and bars change together between the two calls, so an attached view never meets the
        // new rows with the old row count.
        beginResetModel();
        m_view = data.view;
        m_bars = data.bars;
        endResetModel();
        return;
    }
    for (int i = 0; i < m_bars.size(); ++i) {
        if (m_bars.at(i) == data.bars.at(i))
            continue;
        // Stored before the signal, because a view reads the new values in answer to it. The start
        // is known to be equal, so the Time column is left out.
        m_bars[i] = data.bars.at(i);
        emit dataChanged(index(i, Downloaded), index(i, Connected));
    }
}

void HistoryTableModel::retranslate()
{
    // An empty table has no last row to build an index from, so only its headers are announced.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_bars.isEmpty())
        emit dataChanged(index(0, 0), index(m_bars.size() - 1, ColumnCount - 1));
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_bars.size();
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_bars.size())
        return QVariant();
    const HistoryBar& bar = m_bars.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (index.column() == Time ? Qt::AlignLeading : Qt::AlignTrailing));
    if (role != Qt::DisplayRole && role != Qt::UserRole)
        return QVariant();
    // Raw values stay numbers, so a reader can compare or sum them without parsing localized text.
    const bool raw = role == Qt::UserRole;
    switch (index.column()) {
    case Time:
        return raw ? QVariant(bar.start) : QVariant(HistoryTexts::bucket(m_view, bar.start));
    case Downloaded:
        return raw ? QVariant(bar.down) : QVariant(HistoryTexts::volume(bar.down));
    case Uploaded:
        return raw ? QVariant(bar.up) : QVariant(HistoryTexts::volume(bar.up));
    case Total:
        return raw ? QVariant(bar.total()) : QVariant(HistoryTexts::volume(bar.total()));
    case Connected:
        return raw ? QVariant(bar.seconds) : QVariant(HistoryTexts::duration(bar.seconds));
    default:
        break;
    }
    return QVariant();
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Time:
        return HostText::tr("IDS_HOST_HISTORY_COLUMN_TIME");
    case Downloaded:
        return HostText::tr("IDS_HOST_HISTORY_COLUMN_DOWNLOADED");
    case Uploaded:
        return HostText::tr("IDS_HOST_HISTORY_COLUMN_UPLOADED");
    case Total:
        return HostText::tr("IDS_HOST_HISTORY_COLUMN_TOTAL");
    case Connected:
        return HostText::tr("IDS_HOST_HISTORY_COLUMN_CONNECTED");
    default:
        break;
    }
    return QVariant();
}
