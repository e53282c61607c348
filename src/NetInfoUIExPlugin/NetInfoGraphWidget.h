// The live trend graph of upload and download speed beside the navigation
// tree. GraphSpeedHistory keeps the samples and the scale; GraphWidget only
// paints them, with the colours and the font of the style profile.
#ifndef NETINFOGRAPHWIDGET_H
#define NETINFOGRAPHWIDGET_H

#include "NetInfoGraphConfigParse.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QPixmap>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class CNetInfoUIService;
class INotifyService;
class QPainter;
class QPushButton;

// The speed samples, newest first, and the top of the scale they are drawn
// against. Each new pair pushes out the oldest once the history is full.
class GraphSpeedHistory
{
public:
    static constexpr int InitialMaxValue = 60;
    static constexpr int ScaleStep = 60;
    // The largest multiple of ScaleStep an int holds: the highest top the
    // scale can reach.
    static constexpr int HighestMaxValue = (2147483647 / ScaleStep) * ScaleStep;

    // Holds at most maxPoints + 1 pairs.
    explicit GraphSpeedHistory(int maxPoints);

    void addSample(double up, double down);

    const QList<double>& upSpeeds() const { return m_listUpSpeed; }
    const QList<double>& downSpeeds() const { return m_listDownSpeed; }
    int count() const { return m_listUpSpeed.size(); }
    int maxValue() const { return m_nMaxValue; }
    int maxPoints() const { return m_nMaxPoints; }

    // The larger of the two speeds (down when they are equal or not
    // comparable), truncated toward zero and saturated to the int range; a
    // speed that is not a number counts as 0.
    static int largerSpeed(double up, double down);
    // The scale top after a sample: the next multiple of ScaleStep above the
    // larger speed when that exceeds the current top; the top never shrinks.
    static int scaleTopAfter(int currentTop, double up, double down);

private:
    QList<double> m_listUpSpeed;
    QList<double> m_listDownSpeed;
    int m_nMaxValue = InitialMaxValue;
    int m_nMaxPoints = 0;
};

class GraphWidget : public QWidget
{
    Q_OBJECT

public:
    GraphWidget();
    ~GraphWidget() override;

    // One statistics event's speeds, already in the first speed unit.
    void DrawGraph(double up, double down);
    // Sets the widget's own minimum width and asks the host window for the
    // total width the graph needs beside a column of `width` pixels.
    void setGraphMinmumWidth(int width);

    static QString tr(const QString& key);
    // "#AARRGGBB" to its red, green and blue; any other text is invalid.
    static QColor colourFromProfileText(const QString& text);

signals:
    void SizeChange(int width, int height);

public slots:
    void onSizeChange(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum NumberPlace { TopNumber, RowNumber, BottomNumber };
    typedef std::function<void(QPainter&, NumberPlace, const QString&)> NumberPainter;

    // What the background layer (everything but the curves) shows besides
    // the profile's colours and fonts; the layer is repainted when it changes.
    struct BackgroundState
    {
        QSize size;
        qreal pixelRatio = 1.0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int scaleTop = 0;
        QString title;
        QString uploadText;
        QString downloadText;
        QFont font;
        int resetButtonWidth = 0; // 0 without the reset function
        bool operator==(const BackgroundState& other) const;
    };

    void init();
    void applyProfileFont();
    INotifyService* GetNodifyInstance();

    BackgroundState currentBackground() const;
    void setPlotGeometry(Qt::LayoutDirection direction);
    void paintBackgroundLayer(const BackgroundState& state);
    void drawLeftToRight(QPainter& painter, const BackgroundState& state);
    void drawRightToLeft(QPainter& painter, const BackgroundState& state);
    void drawScale(QPainter& painter, double gridFromX, double gridToX, const NumberPainter& drawNumber);
    void drawAxisTitle(QPainter& painter, const QPointF& origin, const QPointF& textPosition, const QString& title);
    bool legendOnOneLine(int uploadTextWidth, int downloadTextWidth, int resetButtonWidth) const;
    void drawLegendBoxes(QPainter& painter, const QRectF& uploadBox, const QRectF& downloadBox);
    void drawCurves(QPainter& painter, double newestX, double xStep);
    void fitResetButton();

    QColor profileColour(int index) const;
    QPen pen(const QColor& colour, Qt::PenStyle style) const;

    QPushButton* m_pResetButton = nullptr;
    CNetInfoUIService* m_pService = nullptr;
    bool m_bShowReset = false;
    QColor m_colorFrame;
    QColor m_colorUpload;
    QColor m_colorDownload;
    QFont m_font;
    GraphSpeedHistory m_history;
    QVector<NetInfoColourConfig> m_vecColours;
    QVector<NetInfoFontConfig> m_vecFonts;
    int m_nFontSize = 0;
    double m_dLeft = 0.0;
    double m_dTop = 0.0;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    double m_dGridY = 0.0;
    double m_dRowHeight = 0.0;
    NetInfoGraphConfigParse* m_pProfileParser = nullptr;
    QTimer m_timer;
    QPixmap m_backgroundLayer;
    BackgroundState m_backgroundState;

    friend class GraphWidgetTestAccess;
};

#endif // NETINFOGRAPHWIDGET_H
