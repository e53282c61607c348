// The usage history of the device in use: its days of the counted period and
// the 30 before it, its last 12 months or its last 24 hours, as a chart and
// a table of the same numbers, updated while it is open. It follows the
// language and the layout direction.
#ifndef HISTORYWINDOW_H
#define HISTORYWINDOW_H

#include "CountedLimit.h"
#include "HistoryChartData.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class HistoryChart;
class HistorySource;
class HistoryTableModel;
class QComboBox;
class QLabel;
class QSplitter;
class QTableView;

class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // The history comes from `source` (the active device when null), the
    // limit from `limit` (the host's settings when empty), the time from `clock`.
    explicit HistoryWindow(QWidget* parent = nullptr, std::unique_ptr<HistorySource> source = nullptr,
                           std::function<CountedLimit()> limit = {}, std::function<qint64()> clock = {});
    ~HistoryWindow() override;

    static const int RefreshMs = 2000;

    void setView(HistoryChartData::View view);
    HistoryChartData::View view() const;
    HistoryChart* chart() const { return m_pChart; }
    HistoryTableModel* table() const { return m_pModel; }

public slots:
    // Reads the history again; the chart and the table follow what changed.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();

    std::unique_ptr<HistorySource> m_source;
    std::function<CountedLimit()> m_limit;
    std::function<qint64()> m_clock;
    QComboBox* m_pViewBox = nullptr;
    QLabel* m_pDeviceLabel = nullptr;
    QSplitter* m_pSplitter = nullptr;
    HistoryChart* m_pChart = nullptr;
    QTableView* m_pTable = nullptr;
    HistoryTableModel* m_pModel = nullptr;
    QTimer m_refresh;
};

#endif // HISTORYWINDOW_H
