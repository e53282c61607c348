// The speed graph against a chart of two line series with the same samples,
// each a shown window of 1920 x 400 pixels with a full history, painted as
// on screen (through the window's backing store), like for like:
//   (a) the full paint, everything drawn: the graph with its background
//       layer painted anew, the chart with the same plain background (no
//       theme gradient, no shadow) and no item caches;
//   (b) the steady update of one new sample, each at its best: the graph's
//       DrawGraph and the repaint it asks for (the picture moved by one
//       column, the strips at both ends drawn, the curves' rows copied to
//       the window), the chart with its static items cached (grid, axes,
//       labels, legend, background) and only its series replaced, and the
//       repaint the chart asks for itself.
//
// Instruction counts (preferred on a shared machine):
//   QT_QPA_PLATFORM=offscreen build/bench/bench_graphpaint -callgrind -iterations 20
// Wall-clock times:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_graphpaint
#include "GraphWidget.h"
#include "NetInfoUILogic.h"

#include <QApplication>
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
// screen is, and reads its colours.
class GraphWidgetTestAccess
{
public:
    explicit GraphWidgetTestAccess(GraphWidget* widget) : w(widget) {}
    void setHistoryLimit(int maxPoints) { w->m_history = GraphSpeedHistory(maxPoints); }
    void dropBackgroundLayer() { w->m_backgroundLayer = QImage(); }
    QColor uploadColour() const { return w->m_colorUpload; }
    QColor downloadColour() const { return w->m_colorDownload; }
    QColor backgroundColour() const { return w->profileColour(0); }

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

double upSpeed(int i)
{
    return traceSpeed(i, 12, 8, 31);
}

double downSpeed(int i)
{
    return traceSpeed(i, 36, 14, 57);
}

// What is painted now is painted and on the (offscreen) screen.
void paintPending()
{
    QCoreApplication::processEvents();
}

} // namespace

class BenchGraphPaint : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<GraphWidget> m_graph;
    QScopedPointer<QChartView> m_chartView;
    QLineSeries* m_upSeries = nullptr;
    QLineSeries* m_downSeries = nullptr;
    int m_nextSample = HistoryLimit + 10;
    // The chart's samples, kept as the graph keeps its own.
    GraphSpeedHistory m_chartSamples{HistoryLimit};

    // Static items drawn from a cache of their own, or every item drawn.
    void cacheChartsStaticItems(bool cached)
    {
        for (QGraphicsItem* item : m_chartView->scene()->items()) {
            const QGraphicsObject* object = item->toGraphicsObject();
            const bool series = object && QByteArray(object->metaObject()->className()).contains("LineChartItem");
            item->setCacheMode(cached && !series ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
        }
    }

    void addSampleToGraph()
    {
        const int i = m_nextSample++;
        m_graph->DrawGraph(upSpeed(i), downSpeed(i));
    }

    // The chart's update: its series replaced by the samples with one more.
    void addSampleToChart()
    {
        const int i = m_nextSample++;
        m_chartSamples.addSample(upSpeed(i), downSpeed(i));
        const auto points = [](const QList<double>& speeds) {
            QVector<QPointF> points;
            points.reserve(speeds.size());
            for (int j = speeds.size() - 1; j >= 0; --j)
                points.append(QPointF(-j, speeds.at(j)));
            return points;
        };
        m_upSeries->replace(points(m_chartSamples.upSpeeds()));
        m_downSeries->replace(points(m_chartSamples.downSpeeds()));
    }

    QLineSeries* addSeries(QChart* chart, const QList<double>& speeds, const QColor& colour, const QString& name)
    {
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
    }

private slots:
    void initTestCase()
    {
        QVERIFY(NetInfoUILogic::Instance());
        NetInfoUILogic::Instance()->Init();

        m_graph.reset(new GraphWidget);
        m_graph->resize(Width, Height);
        GraphWidgetTestAccess access(m_graph.data());
        access.setHistoryLimit(HistoryLimit);
        for (int i = 0; i < HistoryLimit + 10; ++i) {
            m_graph->DrawGraph(upSpeed(i), downSpeed(i));
            m_chartSamples.addSample(upSpeed(i), downSpeed(i));
        }
        QCOMPARE(m_graph->history().count(), HistoryLimit + 1);

        // The chart: the same samples, newest at the right, on a 0 to 60
        // scale of 12 rows, on the graph's plain background.
        auto* chart = new QChart;
        m_upSeries = addSeries(chart, m_chartSamples.upSpeeds(), access.uploadColour(), QStringLiteral("Upload"));
        m_downSeries = addSeries(chart, m_chartSamples.downSpeeds(), access.downloadColour(), QStringLiteral("Download"));
        chart->setBackgroundBrush(QBrush(access.backgroundColour()));
        chart->setBackgroundRoundness(0);
        chart->setDropShadowEnabled(false);
        chart->setPlotAreaBackgroundVisible(false);
        chart->createDefaultAxes();
        chart->axes(Qt::Vertical).first()->setRange(0, m_chartSamples.maxValue());
        chart->axes(Qt::Horizontal).first()->setRange(-HistoryLimit, 0);
        static_cast<QValueAxis*>(chart->axes(Qt::Vertical).first())->setTickCount(13);
        m_chartView.reset(new QChartView(chart));
        m_chartView->setRenderHint(QPainter::Antialiasing, false);
        m_chartView->setBackgroundBrush(QBrush(access.backgroundColour()));
        m_chartView->setFrameShape(QFrame::NoFrame);
        m_chartView->resize(Width, Height);

        m_graph->show();
        m_chartView->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_graph.data()));
        QVERIFY(QTest::qWaitForWindowExposed(m_chartView.data()));
        paintPending();
    }

    void cleanupTestCase()
    {
        m_chartView.reset();
        m_graph.reset();
        NetInfoUILogic::Destroy();
    }

    // (a) Everything drawn, as after a resize or a new scale.
    void fullPaintGraph()
    {
        GraphWidgetTestAccess access(m_graph.data());
        QBENCHMARK {
            access.dropBackgroundLayer();
            m_graph->update();
            paintPending();
        }
    }

    void fullPaintChart()
    {
        cacheChartsStaticItems(false);
        QBENCHMARK {
            m_chartView->viewport()->update();
            paintPending();
        }
    }

    // (b) One new sample, each at its best.
    void steadyUpdateGraph()
    {
        for (int i = 0; i < 5; ++i) { // past the first moves, which look at the background once
            addSampleToGraph();
            paintPending();
        }
        QBENCHMARK {
            addSampleToGraph();
            paintPending();
        }
    }

    void steadyUpdateChart()
    {
        cacheChartsStaticItems(true);
        for (int i = 0; i < 5; ++i) { // the caches filled
            addSampleToChart();
            paintPending();
        }
        QBENCHMARK {
            addSampleToChart();
            paintPending();
        }
        cacheChartsStaticItems(false);
    }

    // The chart's steady update without the caches, for comparison: the
    // best of the two is the chart's best.
    void steadyUpdateChartWithoutCaches()
    {
        cacheChartsStaticItems(false);
        for (int i = 0; i < 5; ++i) {
            addSampleToChart();
            paintPending();
        }
        QBENCHMARK {
            addSampleToChart();
            paintPending();
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchGraphPaint bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_graphpaint.moc"
