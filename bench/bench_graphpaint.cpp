// Paints a 1920 x 400 speed graph with a full history into an image, three
// ways: (a) GraphWidget's paintEvent (also with its background layer painted
// anew, as after a resize or a new scale), (b) the same samples as two
// QLineSeries of a chart of the same size, (c) the graph with its curves drawn
// by one drawLine per segment, switching pens for every segment.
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
    void dropBackgroundLayer() { w->m_backgroundLayer = QPixmap(); }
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

    void paintGraph(GraphWidget& graph, QImage& image)
    {
        graph.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }

    // Through QWidget::render, as the graph: QGraphicsView's own render()
    // would skip the view's paint event.
    void paintChart(QImage& image)
    {
        static_cast<QWidget*>(m_chartView.data())->render(&image);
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
        for (int i = 0; i < HistoryLimit + 10; ++i)
            m_graph->DrawGraph(traceSpeed(i, 12, 8, 31), traceSpeed(i, 36, 14, 57));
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
        };
        GraphWidgetTestAccess access(m_graph.data());
        addSeries(history.upSpeeds(), access.uploadColour(), QStringLiteral("Upload"));
        addSeries(history.downSpeeds(), access.downloadColour(), QStringLiteral("Download"));
        chart->createDefaultAxes();
        chart->axes(Qt::Vertical).first()->setRange(0, history.maxValue());
        chart->axes(Qt::Horizontal).first()->setRange(-HistoryLimit, 0);
        static_cast<QValueAxis*>(chart->axes(Qt::Vertical).first())->setTickCount(13);
        m_chartView.reset(new QChartView(chart));
        m_chartView->setRenderHint(QPainter::Antialiasing, false);
        m_chartView->resize(Width, Height);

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

    void graphWidgetPaintEvent()
    {
        QImage image = newImage();
        QBENCHMARK {
            paintGraph(*m_graph, image);
        }
    }

    // The paint after a resize, a new scale or a language change.
    void graphWidgetPaintEventWithNewBackground()
    {
        QImage image = newImage();
        GraphWidgetTestAccess access(m_graph.data());
        QBENCHMARK {
            access.dropBackgroundLayer();
            paintGraph(*m_graph, image);
        }
    }

    void chartOfTwoLineSeries()
    {
        QImage image = newImage();
        QBENCHMARK {
            paintChart(image);
        }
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
