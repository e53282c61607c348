// The history window's chart, painted in the style of the plug-in's speed
// graph: one bar per bucket, download below upload; in the period view also
// the period's use so far as a line on a scale of its own, the limit as a
// line and the use the pace leads to by the reset as a dashed continuation.
// Right to left, the time runs from the right. It only paints what it is
// handed.
#ifndef HISTORYCHART_H
#define HISTORYCHART_H

#include "HistoryChartData.h"

#include <QColor>
#include <QWidget>

class HistoryChart : public QWidget
{
    Q_OBJECT

public:
    // The speed graph's colours.
    static const QColor Background;
    static const QColor Upload;
    static const QColor Download;
    static const QColor Frame;
    static const QColor PeriodUse;
    static const QColor Limit;

    explicit HistoryChart(QWidget* parent = nullptr);

    void setData(const HistoryChartData& data);
    const HistoryChartData& data() const { return m_data; }

    // Where a bar's part is painted: the whole bar, or its download or
    // upload part; empty for a part of nothing.
    enum Part { WholeBar, DownloadPart, UploadPart };
    QRect barRect(int index, Part part = WholeBar) const;
    // The plot area, inside the scales and the legend.
    QRect plotArea() const;
    // The height of the bar scale and of the period's scale.
    quint64 barScale() const { return m_barScale; }
    quint64 periodScale() const { return m_periodScale; }
    // Where a moment of the period view lies, and an amount on the period's scale.
    int xOf(qint64 time) const;
    int yOfPeriodUse(quint64 amount) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateScales();
    int yOf(quint64 amount, quint64 scale) const;
    // A bar's slot from the start of the time, mirrored right to left.
    QRect slot(int index) const;
    void paintGrid(QPainter& painter) const;
    void paintBars(QPainter& painter) const;
    void paintPeriod(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    int scaleWidth(quint64 scale) const;
    bool showsPeriod() const;

    HistoryChartData m_data;
    quint64 m_barScale = 1;
    quint64 m_periodScale = 1;
};

#endif // HISTORYCHART_H
