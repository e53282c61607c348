// The live trend graph of upload and download speed beside the navigation
// tree. It paints the samples and the scale that GraphSpeedHistory keeps, with
// the colours and the font of the style profile, and offers the reset of all
// statistics through its button.
#ifndef GRAPHWIDGET_H
#define GRAPHWIDGET_H

#include "GraphPicture.h"
#include "GraphSpeedHistory.h"
#include "NetInfoGraphConfigParse.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QImage>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class INotifyService;
class QPainter;
class QPushButton;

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
    // The speed unit the scale counts in, for the axis title; handed over by
    // the view when the graph is built and after each language change.
    void setSpeedUnit(const QString& unit);

    const GraphSpeedHistory& history() const { return m_history; }

    static QString tr(const QString& key);
    // "#AARRGGBB" to its red, green and blue; any other text is invalid.
    static QColor colourFromProfileText(const QString& text);

signals:
    void SizeChange(int width, int height);
    // The reset button was clicked: all statistics are to be reset, after
    // the user has confirmed it.
    void resetRequested();

public slots:
    void onSizeChange(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    // The one-second check, while the graph is on the screen: repaints when
    // what it shows besides its samples (texts, scale, size, direction) has
    // changed.
    void refreshIfChanged();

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
    // What a new sample changes on the screen; a null rectangle for all.
    QRect areaChangedBySample(double up, double down) const;
    // The row above (side -1) or below (side 1) a curve's point at `y` that
    // its pen reaches.
    int curveRow(double y, int side) const;
    // The oldest sample the curves show, -1 when they show none.
    int lastDrawnSample() const;
    GraphPicture::Curves curveLayout(Qt::LayoutDirection direction) const;
    // The lowest and highest speed of samples 0 .. last, kept up to date.
    void updateSpeedExtent(int last) const;
    // Samples `first` .. `end` of both curves; `end` being the last drawn
    // sample adds the oldest segment's end pixel.
    void drawCurves(QPainter& painter, Qt::LayoutDirection direction, int first, int end);
    void updatePicture(Qt::LayoutDirection direction);
    void fitResetButton();

    QColor profileColour(int index) const;
    QPen pen(const QColor& colour, Qt::PenStyle style) const;

    QPushButton* m_pResetButton = nullptr;
    bool m_bShowReset = false;
    QColor m_colorFrame;
    QColor m_colorUpload;
    QColor m_colorDownload;
    QFont m_font;
    QString m_strSpeedUnit;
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
    bool m_bButtonFitted = false; // to the reset button's text and font below
    QString m_strFittedText;
    QFont m_fittedFont;
    QImage m_backgroundLayer;
    BackgroundState m_backgroundState;
    // The background with the curves, moved along with each new sample.
    GraphPicture m_picture;
    quint64 m_samplesPictured = 0;
    struct SpeedExtent
    {
        bool known = false;
        bool finite = true;   // no sample that is not a number
        quint64 serial = 0;   // samplesAdded() when it was taken
        int last = -1;        // the oldest sample it covers
        double lowest = 0;
        double highest = 0;
        int lowestAge = 0;    // the sample that has it
        int highestAge = 0;
    };
    mutable SpeedExtent m_speedExtent;

    friend class GraphWidgetTestAccess;
};

#endif // GRAPHWIDGET_H
