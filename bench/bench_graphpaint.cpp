// The speed graph against a chart of two line series with the same samples,
// 1920 x 400 pixels with a full history, like for like:
//   (a) the full paint, everything drawn: the graph with its background
//       layer painted anew, the chart with the same plain background (no
//       theme gradient, no shadow) and no item caches;
//   (b) the steady update of one new sample, each at its best: the graph's
//       DrawGraph and the paint of its plot area (the picture moved by one
//       column and the new strips drawn), the chart's static items cached
//       (grid, axes, labels, legend, background) and only the series
//       replaced and its plot area painted;
//   (c) the graph's curves drawn by one drawLine per segment, switching
//       pens for every segment, against its one polyline per curve.
//
// Instruction counts (preferred on a shared machine):
//   QT_QPA_PLATFORM=offscreen build/bench/bench_graphpaint -callgrind
// Wall-clock times:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_graphpaint
#include "GraphWidget.h"
#include "NetInfoUILogic.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <cmath>

QT_CHARTS_USE_NAMESPACE

// Gives the graph the history of a 1920-pixel screen whatever the platform's
// screen is, and reads its samples and colours.
class GraphWidgetTestAccess
{
public:
    explicit GraphWidgetTestAccess(GraphWidget* widget) : w(widget) {}
    void setHistoryLimit(int maxPoints) { w->m_history = GraphSpeedHistory(maxPoints); }
    void dropBackgroundLayer() { w->m_backgroundLayer = QImage(); }
    QRect areaChangedBySample(double up, double down) const { return w->areaChangedBySample(up, down); }
    QColor backgroundColour() const { return w->profileColour(0); }
    QColor uploadColour() const { return w->m_colorUpload; }
    QColor downloadColour() const { return w->m_colorDownload; }

private:
    GraphWidget* w;
};

namespace {

const int Width = 1920;
const int Height = 400;
const int HistoryLimit = 1920; // a full history holds HistoryLimit + 1 samples

// A speed trace that wanders as a real connection's does, within the scale of 60.
double traceSpeed(int i, double base, double swing, double period)
{
    const double noise = std::fmod(std::fabs(std::sin(i * 12.9898) * 43758.5453), 1.0) - 0.5;
    return qBound(0.0, base + swing * std::sin(i / period) + 6 * noise, 59.0);
}

void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The graph logs each paint; the benchmark's own output stays readable.
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

QImage newImage()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class BenchGraphPaint : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<GraphWidget> m_graph;
    QScopedPointer<GraphWidget> m_graphWithoutCurves;
    QScopedPointer<QChartView> m_chartView;
    QLineSeries* m_upSeries = nullptr;
    QLineSeries* m_downSeries = nullptr;
    int m_nextSample = HistoryLimit + 10;
    // The chart's samples, kept as the graph keeps its own.
    GraphSpeedHistory m_chartSamples{HistoryLimit};

    void paintGraph(GraphWidget& graph, QImage& image)
    {
        graph.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }

    // Through QWidget::render, as the graph: QGraphicsView's own render()
    // would skip the view's paint event.
    void paintChart(QImage& image, const QRegion& region = QRegion())
    {
        static_cast<QWidget*>(m_chartView.data())->render(&image, QPoint(), region);
    }

    // Static items drawn from a cache of their own, or every item drawn.
    void cacheChartsStaticItems(bool cached)
    {
        for (QGraphicsItem* item : m_chartView->scene()->items()) {
            const QGraphicsObject* object = item->toGraphicsObject();
            const bool series = object && QByteArray(object->metaObject()->className()).contains("LineChartItem");
            item->setCacheMode(cached && !series ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
        }
    }

    // One sample more and the paint of what it changed, as the widget's
    // update() asks for it.
    void addSampleToGraph(QImage& image)
    {
        const int i = m_nextSample++;
        const double up = traceSpeed(i, 12, 8, 31);
        const double down = traceSpeed(i, 36, 14, 57);
        const QRect changed = GraphWidgetTestAccess(m_graph.data()).areaChangedBySample(up, down);
        m_graph->DrawGraph(up, down);
        m_graph->render(&image, changed.topLeft(), QRegion(changed), QWidget::DrawWindowBackground);
    }

    // The chart's update: its series replaced by the samples with one more.
    void addSampleToChart()
    {
        const int i = m_nextSample++;
        m_chartSamples.addSample(traceSpeed(i, 12, 8, 31), traceSpeed(i, 36, 14, 57));
        const GraphSpeedHistory& history = m_chartSamples;
        const auto points = [](const QList<double>& speeds) {
            QVector<QPointF> points;
            points.reserve(speeds.size());
            for (int i = speeds.size() - 1; i >= 0; --i)
                points.append(QPointF(-i, speeds.at(i)));
            return points;
        };
        m_upSeries->replace(points(history.upSpeeds()));
        m_downSeries->replace(points(history.downSpeeds()));
    }

    QRegion chartPlotArea() const
    {
        // The plot with the series' pen beyond its edges.
        return QRegion(m_chartView->chart()->plotArea().toAlignedRect().adjusted(-2, -2, 2, 2));
    }

    // The literal drawing of the curves: one drawLine per segment, the
    // upload and the download pen in turn, as the graph's plot places them.
    void paintSegmentBySegment(QImage& image)
    {
        paintGraph(*m_graphWithoutCurves, image);
        GraphWidgetTestAccess access(m_graph.data());
        const QList<double>& up = m_graph->history().upSpeeds();
        const QList<double>& down = m_graph->history().downSpeeds();
        const double plotWidth = Width - 80;
        const double plotHeight = Height - 50;
        const double scaleTop = m_graph->history().maxValue();
        const QPen uploadPen(QBrush(access.uploadColour()), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        const QPen downloadPen(QBrush(access.downloadColour()), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        const auto x = [&](int i) { return 70 + plotWidth - i; };
        const auto y = [&](double speed) { return 20 + plotHeight - speed * plotHeight / scaleTop; };

        QPainter painter(&image);
        painter.setClipRect(image.rect()); // as the graph does: the raster engine's fast line path
        for (int i = 0; i < up.size() && i <= plotWidth; ++i) {
            const int newer = i > 0 ? i - 1 : 0;
            painter.setPen(uploadPen);
            painter.drawLine(QPointF(x(i), y(up.at(i))), QPointF(x(newer), y(up.at(newer))));
            painter.setPen(downloadPen);
            painter.drawLine(QPointF(x(i), y(down.at(i))), QPointF(x(newer), y(down.at(newer))));
        }
    }

private slots:
    void initTestCase()
    {
        qInstallMessageHandler(quietDebug);
        QVERIFY(NetInfoUILogic::Instance());
        NetInfoUILogic::Instance()->Init();

        m_graph.reset(new GraphWidget);
        m_graph->resize(Width, Height);
        GraphWidgetTestAccess(m_graph.data()).setHistoryLimit(HistoryLimit);
        for (int i = 0; i < HistoryLimit + 10; ++i) {
            m_graph->DrawGraph(traceSpeed(i, 12, 8, 31), traceSpeed(i, 36, 14, 57));
            m_chartSamples.addSample(traceSpeed(i, 12, 8, 31), traceSpeed(i, 36, 14, 57));
        }
        QCOMPARE(m_graph->history().count(), HistoryLimit + 1);

        m_graphWithoutCurves.reset(new GraphWidget);
        m_graphWithoutCurves->resize(Width, Height);
        m_graphWithoutCurves->DrawGraph(0, 0);

        // The chart: the same samples, newest at the right, on a 0 to 60 scale.
        const GraphSpeedHistory& history = m_graph->history();
        auto* chart = new QChart;
        const auto addSeries = [&](const QList<double>& speeds, const QColor& colour, const QString& name) {
            QVector<QPointF> points;
            points.reserve(speeds.size());
            for (int i = speeds.size() - 1; i >= 0; --i)
                points.append(QPointF(-i, speeds.at(i)));
            auto* series = new QLineSeries;
            series->setName(name);
            series->replace(points);
            series->setPen(QPen(QBrush(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            chart->addSeries(series);
            return series;
        };
        GraphWidgetTestAccess access(m_graph.data());
        m_upSeries = addSeries(history.upSpeeds(), access.uploadColour(), QStringLiteral("Upload"));
        m_downSeries = addSeries(history.downSpeeds(), access.downloadColour(), QStringLiteral("Download"));
        // The graph's plain background, not the theme's gradient and shadow.
        chart->setBackgroundBrush(QBrush(access.backgroundColour()));
        chart->setBackgroundRoundness(0);
        chart->setDropShadowEnabled(false);
        chart->setPlotAreaBackgroundVisible(false);
        chart->createDefaultAxes();
        chart->axes(Qt::Vertical).first()->setRange(0, history.maxValue());
        chart->axes(Qt::Horizontal).first()->setRange(-HistoryLimit, 0);
        static_cast<QValueAxis*>(chart->axes(Qt::Vertical).first())->setTickCount(13);
        m_chartView.reset(new QChartView(chart));
        m_chartView->setRenderHint(QPainter::Antialiasing, false);
        m_chartView->resize(Width, Height);
        m_chartView->setBackgroundBrush(QBrush(access.backgroundColour()));
        m_chartView->setFrameShape(QFrame::NoFrame);

        // Lay everything out before measuring.
        QImage image = newImage();
        paintGraph(*m_graph, image);
        paintChart(image);
        QCoreApplication::processEvents();
        paintChart(image);

        // How close the one-call-per-curve drawing is to the literal one.
        QImage byCurve = newImage();
        QImage bySegment = newImage();
        paintGraph(*m_graph, byCurve);
        paintSegmentBySegment(bySegment);
        int differing = 0;
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column)
                differing += byCurve.pixel(column, row) != bySegment.pixel(column, row);
        qInfo("(a) and (c) differ in %d of %d pixels", differing, Width * Height);
    }

    void cleanupTestCase()
    {
        m_chartView.reset();
        m_graph.reset();
        m_graphWithoutCurves.reset();
        NetInfoUILogic::Destroy();
    }

    // (a) Everything drawn, as after a resize or a new scale.
    void fullPaintGraph()
    {
        QImage image = newImage();
        GraphWidgetTestAccess access(m_graph.data());
        QBENCHMARK {
            access.dropBackgroundLayer();
            paintGraph(*m_graph, image);
        }
    }

    void fullPaintChart()
    {
        QImage image = newImage();
        cacheChartsStaticItems(false);
        QBENCHMARK {
            paintChart(image);
        }
    }

    // (b) One new sample, each at its best.
    void steadyUpdateGraph()
    {
        QImage image = newImage();
        paintGraph(*m_graph, image);
        for (int i = 0; i < 5; ++i) // past the first moves, which look at the background once
            addSampleToGraph(image);
        QBENCHMARK {
            addSampleToGraph(image);
        }
    }

    void steadyUpdateChart()
    {
        QImage image = newImage();
        cacheChartsStaticItems(true);
        paintChart(image); // fills the caches
        const QRegion plot = chartPlotArea();
        for (int i = 0; i < 5; ++i) {
            addSampleToChart();
            paintChart(image, plot);
        }
        QBENCHMARK {
            addSampleToChart();
            paintChart(image, plot);
        }
        cacheChartsStaticItems(false);
    }

    void oneDrawLinePerSegment()
    {
        QImage image = newImage();
        QBENCHMARK {
            paintSegmentBySegment(image);
        }
    }
};

QTEST_MAIN(BenchGraphPaint)
#include "bench_graphpaint.moc"
