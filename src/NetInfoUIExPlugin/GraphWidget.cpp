/*
 * Paints the speed graph in two parts: a cached background layer with the frame, grid, numbers and
 * texts, and a picture that holds the curves over it. DrawGraph stores a sample and requests a
 * repaint of the area it can change; paintEvent then rebuilds the layer if its state differs,
 * scrolls or redraws the picture, and copies the exposed part to the widget. The painting helpers
 * share the plot geometry members, so setPlotGeometry has to run before them. When the reset
 * button is enabled, a timer compares the background state between samples and repaints after a
 * change of text, font or direction.
 */
#include "GraphWidget.h"
#include "Change.h"
#include "HostNotifyService.h"
#include "NetInfoLog.h"
#include "NetInfoUILogic.h"
#include "OnScreenWatch.h"
#include "PluginInterfaces.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

const char* const TranslationContext = "NetInfoUIExPlugin";
const unsigned int GraphMinimumWidthCode = 0x106;

// Profile entries by position.
const int BackgroundColour = 0;
const int UploadColour = 2;
const int DownloadColour = 3;
const int FrameColour = 4;
const int ScaleFont = 3;

const int ScaleRows = 12;
const int RepaintIntervalMs = 1000;
// After a sample, the next check waits this much longer than a second: while
// samples come every second it never wakes the host on its own, as each
// sample's paint sees what the check would.
const int CheckDelayAfterSampleMs = 500;

// Curves use one column per sample, so the screen's width bounds the history. Without a screen the
// limit is 0, which leaves room for a single pair and so for no curve.
int defaultScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

QString scaleNumber(int value)
{
    return QString::number(value) + QStringLiteral(".0");
}

} // namespace

// ---------------------------------------------------------------------------
// GraphWidget: construction and samples

GraphWidget::GraphWidget()
    : QWidget(nullptr)
    , m_history(defaultScreenWidth())
{
    setAutoFillBackground(true);
    // The picture covers every pixel: the background fill before each paint
    // would only be painted over.
    setAttribute(Qt::WA_OpaquePaintEvent);
    init();
}

GraphWidget::~GraphWidget()
{
    // The parser is a singleton; releasing it clears its instance pointer.
    NetInfoGraphConfigParse::OnDestroy();
    m_pProfileParser = nullptr;
}

QString GraphWidget::tr(const QString& key)
{
    // Takes a text key and hides QObject::tr, so calls to tr inside this class look up their keys
    // in the plugin's own context.
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

QColor GraphWidget::colourFromProfileText(const QString& text)
{
    // "#AARRGGBB": the alpha digits are dropped, the rest is "#RRGGBB".
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{8}$"));
    // "#80112233" becomes "#112233"; any other form gives an invalid colour. Dropping the alpha
    // keeps the curve colours opaque, which GraphPicture::scroll requires before it moves a
    // picture.
    if (!form.match(text).hasMatch())
        return QColor();
    QColor colour;
    colour.setNamedColor(QString(text).remove(1, 2));
    return colour;
}

void GraphWidget::init()
{
    m_pProfileParser = NetInfoGraphConfigParse::GetInstance();
    // A failed read is only logged. Later lookups use value(), which returns a default entry for a
    // missing position, so short or empty lists do not break the painting.
    if (m_pProfileParser && m_pProfileParser->GetSettingsFromXML(m_vecColours, m_vecFonts) != 0)
        NETINFO_LOG(QStringLiteral("Get Config data failed"));

    NetInfoUILogic* logic = NetInfoUILogic::Instance();
    m_bShowReset = logic && logic->IsFunctionEnable(QStringLiteral("RESETALLDATA"));

    // The button exists even when the function is disabled, but stays hidden. Code that lays out
    // the legend or the minimum width therefore tests m_bShowReset as well as the pointer.
    m_pResetButton = new QPushButton(this);
    m_pResetButton->hide();
    if (m_bShowReset) {
        m_pResetButton->show();
        m_pResetButton->setObjectName(QStringLiteral("NetInfoGraphWidget_ResetButton"));
        m_pResetButton->setMinimumWidth(90);
        m_pResetButton->setText(tr(QStringLiteral("IDS_RESET_ALLDATA")));
        connect(m_pResetButton, &QPushButton::clicked, this, &GraphWidget::resetRequested);
        // SizeChange is emitted at the end of paintEvent, so the button is placed again after each
        // paint, not just after a resize.
        connect(this, &GraphWidget::SizeChange, this, &GraphWidget::onSizeChange);
        connect(&m_timer, &QTimer::timeout, this, &GraphWidget::refreshIfChanged);
        m_timer.start(RepaintIntervalMs);
        // Off the screen there is nothing to check, and the window's next
        // exposure paints everything anyway.
        // The timer as the context: the widget's destructor hides it after
        // the timer is gone, and the watch must not reach it then.
        connect(new OnScreenWatch(this), &OnScreenWatch::onScreenChanged, &m_timer, [this](bool onScreen) {
            // start() without an argument keeps the interval last set. That can still be the 1500
            // ms of a recent sample; the next timeout sets it back to 1000.
            if (onScreen)
                m_timer.start();
            else
                m_timer.stop();
        });
    }

    m_colorFrame = profileColour(FrameColour);
    m_colorUpload = profileColour(UploadColour);
    m_colorDownload = profileColour(DownloadColour);
    applyProfileFont();
}

void GraphWidget::applyProfileFont()
{
    const NetInfoFontConfig entry = m_vecFonts.value(ScaleFont);
    bool isNumber = false;
    // A size that is not a plain decimal number counts as 0. The value is kept beside the font
    // because drawLeftToRight also shifts the scale numbers by it.
    m_nFontSize = entry.size.toInt(&isNumber, 10);
    if (!isNumber)
        m_nFontSize = 0;
    // Without a usable entry the scale keeps the default font.
    if (!entry.family.isEmpty())
        m_font.setFamily(entry.family);
    if (m_nFontSize > 0)
        m_font.setPixelSize(m_nFontSize);
    m_font.setWeight(QFont::Normal);
}

QColor GraphWidget::profileColour(int index) const
{
    return colourFromProfileText(m_vecColours.value(index).color);
}

void GraphWidget::DrawGraph(double up, double down)
{
    // Has to come before addSample: it compares the current scale top with the top after this
    // sample. Once the sample is stored both would be equal, and a change of scale would get a
    // partial repaint.
    const QRect changed = areaChangedBySample(up, down);
    m_history.addSample(up, down);
    // A stopped timer stays stopped here: it is off while the widget is off the screen, and was
    // never started without the reset button.
    if (m_timer.isActive())
        m_timer.start(RepaintIntervalMs + CheckDelayAfterSampleMs);
    // A null area means that more than the curves may change, or that the area cannot be told, so
    // the whole widget is repainted.
    if (changed.isNull())
        update();
    else
        update(changed);
}

QRect GraphWidget::areaChangedBySample(double up, double down) const
{
    // A sample under the same scale moves only the curves: what changes is
    // the plot's columns in the rows of the curves shown so far and of the
    // new sample.
    // The geometry only: a new text or font is seen by the paint, which
    // then paints everything.
    if (!m_picture.hasCurves() || m_backgroundState.size != size() || m_backgroundState.pixelRatio != devicePixelRatioF()
        || m_backgroundState.direction != QApplication::layoutDirection()
        || GraphSpeedHistory::scaleTopAfter(m_history.maxValue(), up, down) != m_history.maxValue())
        return QRect();
    const QRect plot = m_picture.plotArea();
    const double bottom = m_dTop + m_dHeight;
    const double scaleTop = m_history.maxValue();
    // Uses the plot geometry of the last paint, which the size and direction tests above keep
    // valid. With m_dTop 20, m_dHeight 250 and a scale top of 60, a speed of 30 lies at 270 - 30 *
    // 250 / 60 = 145.
    const double upY = bottom - up * m_dHeight / scaleTop;
    const double downY = bottom - down * m_dHeight / scaleTop;
    // A point that is not finite has no row, so the caller repaints everything.
    if (!std::isfinite(upY) || !std::isfinite(downY))
        return QRect();
    // Rows grow downward: the smaller y gives the upper edge. If both speeds lie at 145, the rows
    // run from 142 to 148, seven in all.
    const int top = curveRow(qMin(upY, downY), -1);
    const QRect sample(plot.left(), top, plot.width(), curveRow(qMax(upY, downY), 1) - top + 1);
    return m_picture.curveArea().united(sample).intersected(plot);
}

int GraphWidget::curveRow(double y, int side) const
{
    // A pen's cap reaches a few pixels beyond a point.
    const double limit = height();
    // Rounds away from the curve: 145.4 gives row 142 for side -1 and 149 for side 1. The bounds
    // come before the conversion because a double outside the int range cannot be converted. The
    // result may lie a few rows outside the widget, so users of it clip to the picture.
    const double row = qBound(-1.0, side < 0 ? std::floor(y) : std::ceil(y), limit);
    return int(row) + side * 3;
}

void GraphWidget::refreshIfChanged()
{
    // Ends the longer wait that DrawGraph set after a sample. Samples need no check here, as
    // DrawGraph requests their repaint itself.
    m_timer.setInterval(RepaintIntervalMs);
    if (!(m_backgroundState == currentBackground()))
        update();
}

void GraphWidget::onSizeChange(int width, int height)
{
    if (!m_pResetButton || !m_bShowReset)
        return;
    const int buttonWidth = m_pResetButton->width();
    const int buttonHeight = m_pResetButton->height();
    // The button sits at the bottom, at the end opposite the legend: in a widget 500 wide, a
    // button of 100 starts at 392 from left to right and at 9 from right to left.
    if (QApplication::layoutDirection() == Qt::LeftToRight)
        m_pResetButton->move(width - buttonWidth - 8, height - buttonHeight - 1);
    else
        m_pResetButton->move(9, height - buttonHeight - 1);
}

void GraphWidget::setGraphMinmumWidth(int width)
{
    const QFontMetrics metrics(m_font);
    const int uploadWidth = metrics.horizontalAdvance(tr(QStringLiteral("IDS_TRENDS_UPLOAD_SPEED")));
    const int downloadWidth = metrics.horizontalAdvance(tr(QStringLiteral("IDS_TRENDS_DOWNLOAD_SPEED")));
    // Text widths of 60 and 80 give a legend width of 150. With a button of 100 and a width
    // argument of 300, the minimum width is 296 and the total sent to the host window 620; without
    // the button they are 196 and 520.
    const int legendWidth = qMax(uploadWidth, downloadWidth) + 70;

    int total = 0;
    if (m_bShowReset && m_pResetButton) {
        const int buttonWidth = m_pResetButton->width();
        setMinimumWidth(buttonWidth + 46 + legendWidth);
        total = buttonWidth + 70 + width + legendWidth;
    } else {
        setMinimumWidth(legendWidth + 46);
        total = legendWidth + width + 70;
    }

    if (INotifyService* service = GetNodifyInstance())
        service->NotifyPlugin(QString::fromLatin1(HostPluginId::HostWindow), GraphMinimumWidthCode, unsigned(total), 0);
}

void GraphWidget::setSpeedUnit(const QString& unit)
{
    // The unit reaches the graph through the "%s" in the axis title. The changed title makes the
    // background state differ, and the next paint rebuilds the layer.
    m_strSpeedUnit = unit;
    update();
}

INotifyService* GraphWidget::GetNodifyInstance()
{
    return HostNotifyService::service();
}

// ---------------------------------------------------------------------------
// GraphWidget: painting

QPen GraphWidget::pen(const QColor& colour, Qt::PenStyle style) const
{
    return QPen(QBrush(colour), 1, style, Qt::SquareCap, Qt::BevelJoin);
}

bool GraphWidget::BackgroundState::operator==(const BackgroundState& other) const
{
    // Whatever can change in the background layer between paints has to be compared here, or an
    // old layer stays on show. The speed unit is covered by the title, and the button's width
    // counts because it decides whether the legend fits on one line.
    return size == other.size && pixelRatio == other.pixelRatio && direction == other.direction
        && scaleTop == other.scaleTop && title == other.title && uploadText == other.uploadText
        && downloadText == other.downloadText && font == other.font && resetButtonWidth == other.resetButtonWidth;
}

GraphWidget::BackgroundState GraphWidget::currentBackground() const
{
    BackgroundState state;
    state.size = size();
    state.pixelRatio = devicePixelRatioF();
    state.direction = QApplication::layoutDirection();
    // The grid numbers depend on the scale top. A new top also discards the picture through
    // setBackground, so curves drawn to the old scale are not scrolled.
    state.scaleTop = m_history.maxValue();

    state.title = tr(QStringLiteral("IDS_TRENDS_SPEED"));
    // Replaces the first "%s" alone: "Speed (%s)" with the unit "KB/s" becomes "Speed (KB/s)". A
    // title without the placeholder stays as it is.
    const int placeholder = state.title.indexOf(QLatin1String("%s"));
    if (placeholder >= 0)
        state.title.replace(placeholder, 2, m_strSpeedUnit);

    state.uploadText = tr(QStringLiteral("IDS_TRENDS_UPLOAD_SPEED"));
    state.downloadText = tr(QStringLiteral("IDS_TRENDS_DOWNLOAD_SPEED"));
    state.font = font();
    if (m_bShowReset && m_pResetButton)
        state.resetButtonWidth = m_pResetButton->width();
    return state;
}

void GraphWidget::paintEvent(QPaintEvent* event)
{
    NETINFO_LOG(QStringLiteral(" Entered"));
    QWidget::paintEvent(event);

    const BackgroundState background = currentBackground();
    // Needed in each paint, also when the layer is kept: the curves read these members, and
    // drawScale leaves m_dGridY at the bottom of the plot.
    setPlotGeometry(background.direction);
    // Everything but the curves changes rarely: it is painted into a layer
    // and the curves over it into the picture, which each new sample moves.
    const bool newBackground = m_backgroundLayer.isNull() || !(background == m_backgroundState);
    if (newBackground) {
        paintBackgroundLayer(background);
        m_backgroundState = background;
        // Drops the old ring of curve columns, so hasCurves() is false below and updatePicture
        // draws all curves again.
        m_picture.setBackground(m_backgroundLayer);
    }
    QPainter painter(this);
    if (background.pixelRatio == 1.0 && !m_backgroundLayer.isNull()) {
        // These three values are taken before updatePicture, which changes the curve area, the
        // ring and the sample count they are compared with.
        const QRect curvesBefore = m_picture.curveArea();
        const quint64 samplesBefore = m_samplesPictured;
        const bool hadCurves = m_picture.hasCurves();
        updatePicture(background.direction);
        m_picture.paint(painter, event->rect());
        // A paint of a part only, such as an uncovered corner, while the
        // picture changed: the rest follows.
        const bool changed = newBackground || !hadCurves || samplesBefore != m_samplesPictured;
        // The old rows are included because curve pixels that moved away have to be replaced by
        // background there. A new background or first picture concerns the whole widget.
        const QRect changedArea =
            newBackground || !hadCurves ? rect() : curvesBefore.united(m_picture.curveArea());
        // The picture is already current at this point, so the follow-up paint just copies it
        // unless another sample has arrived meanwhile.
        if (changed && !event->rect().contains(changedArea))
            update(changedArea);
    } else {
        // Device pixels are not the columns of one sample each: no picture.
        painter.setClipRect(rect()); // the raster engine's fast path for 1-pixel lines
        painter.drawImage(0, 0, m_backgroundLayer);
        drawCurves(painter, background.direction, 0, lastDrawnSample());
    }
    // Ends painting on the widget before the slots of SizeChange run and before the button is
    // resized.
    painter.end();
    NETINFO_EXIT();
    // onSizeChange places the button by its present width. If fitResetButton then changes that
    // width, it differs from the stored resetButtonWidth, and refreshIfChanged requests the paint
    // that moves the button and lays out the legend again.
    emit SizeChange(width(), height());
    fitResetButton();
}

void GraphWidget::updatePicture(Qt::LayoutDirection direction)
{
    const GraphPicture::Curves curves = curveLayout(direction);
    const quint64 added = m_history.samplesAdded() - m_samplesPictured;
    // The cap keeps the conversion to int in range; a history of maxPoints + 1 pairs has been
    // replaced completely by then. Large jumps are refused by scroll anyway, which accepts at most
    // a quarter of the ring's width.
    const int samples = int(qMin<quint64>(added, quint64(m_history.maxPoints()) + 1));
    // With curves present and no new sample nothing is drawn. A refused scroll falls back to
    // drawing everything.
    if (!m_picture.hasCurves() || (added > 0 && !m_picture.scroll(samples, curves)))
        m_picture.drawAll(curves);
    m_samplesPictured = m_history.samplesAdded();
}

void GraphWidget::setPlotGeometry(Qt::LayoutDirection direction)
{
    m_dLeft = 60;
    m_dTop = 20;
    m_dWidth = width() - 70;
    // A widget of 500 by 300 gets a plot height of 250. From left to right the frame runs from x =
    // 70 to 490; from right to left it is drawn from m_dLeft - 50 = 10 to 420. In a widget
    // narrower than the margins the width turns negative, and lastDrawnSample then reports no
    // curve.
    m_dHeight = height() - 50;
    m_dRowHeight = m_dHeight / ScaleRows;
    m_dGridY = m_dTop;
    if (direction == Qt::LeftToRight) {
        m_dLeft += 10;
        m_dWidth -= 10;
    } else {
        m_dWidth -= 20;
    }
}

void GraphWidget::paintBackgroundLayer(const BackgroundState& state)
{
    // The image has device pixels: 500 by 300 at a ratio of 1.5 gives 750 by 450. Setting the
    // ratio on it lets the drawing code keep to widget coordinates. RGB32 is also the format
    // GraphPicture takes without a conversion.
    m_backgroundLayer = QImage(state.size * state.pixelRatio, QImage::Format_RGB32);
    if (m_backgroundLayer.isNull())
        return;
    m_backgroundLayer.setDevicePixelRatio(state.pixelRatio);

    QPainter painter(&m_backgroundLayer);
    const QRect area(QPoint(0, 0), state.size);
    painter.setClipRect(area); // the fast path for the dashed grid, as for the curves
    painter.setFont(state.font);
    // A new QImage has undefined pixels, so the fill covers the whole area before anything else is
    // drawn.
    painter.fillRect(area, QBrush(profileColour(BackgroundColour), Qt::SolidPattern));
    if (state.direction == Qt::LeftToRight)
        drawLeftToRight(painter, state);
    else
        drawRightToLeft(painter, state);
}

void GraphWidget::fitResetButton()
{
    if (!m_pResetButton)
        return;
    // Measured again only when the text or the font changed.
    const QString text = tr(QStringLiteral("IDS_RESET_ALLDATA"));
    const QFont font = m_pResetButton->font();
    // This runs after each paint. Without the test, setting the width and text every time could
    // cause further paints.
    if (!m_bButtonFitted || text != m_strFittedText || font != m_fittedFont) {
        const int textWidth = QFontMetrics(font).boundingRect(text).width();
        // Replaces the minimum width of 90 from init: a text 60 wide gives a button of 70, and an
        // empty text one of 0.
        m_pResetButton->setFixedWidth(textWidth > 0 ? textWidth + 10 : 0);
        m_pResetButton->setText(text);
        m_strFittedText = text;
        m_fittedFont = font;
        m_bButtonFitted = true;
    }
}

void GraphWidget::drawLeftToRight(QPainter& painter, const BackgroundState& state)
{
    painter.setPen(pen(m_colorFrame, Qt::SolidLine));
    painter.drawRect(QRectF(m_dLeft, m_dTop, m_dWidth, m_dHeight));
    drawAxisTitle(painter, QPointF(m_dLeft - 75, 7 * m_dRowHeight), QPointF(0, 20), state.title);

    // Set before drawScale, which draws its grid lines with the painter's current pen.
    painter.setPen(pen(m_colorFrame, Qt::DashLine));
    const double fs = m_nFontSize;
    drawScale(painter, m_dLeft, 70 + m_dWidth, [this, fs](QPainter& p, NumberPlace place, const QString& text) {
        switch (place) {
        case TopNumber:
            p.drawText(QRectF(m_dLeft - 41 - fs, m_dTop - 5, 50, 20), Qt::AlignRight, text);
            break;
        case RowNumber:
            // The font size widens the box to the left only: its right edge is m_dLeft - 2 = 68
            // for any size, just beside the frame at 70.
            p.drawText(QRectF(m_dLeft - 52 - fs, m_dGridY - 5, fs + 50, 20), Qt::AlignRight, text);
            break;
        case BottomNumber:
            // Four pixels higher than a row's number, which keeps the last number clear of the
            // legend below the frame.
            p.drawText(QRectF(m_dLeft - 52 - fs, m_dGridY - 9, fs + 50, 20), Qt::AlignRight, text);
            break;
        }
    });

    const int wu = fontMetrics().horizontalAdvance(state.uploadText);
    const int wd = fontMetrics().horizontalAdvance(state.downloadText);
    const bool oneLine = legendOnOneLine(wu, wd, state.resetButtonWidth);
    painter.drawText(QPointF(70, m_dHeight + 33), state.uploadText);
    painter.drawText(oneLine ? QPointF(wu + 90, m_dHeight + 33) : QPointF(70, m_dHeight + 46), state.downloadText);
    drawLegendBoxes(painter, QRectF(59, m_dHeight + 24, 8, 8),
                    oneLine ? QRectF(wu + 79, m_dHeight + 24, 8, 8) : QRectF(59, m_dHeight + 37, 8, 8));
}

void GraphWidget::drawRightToLeft(QPainter& painter, const BackgroundState& state)
{
    painter.setPen(pen(m_colorFrame, Qt::SolidLine));
    painter.drawRect(QRectF(m_dLeft - 50, m_dTop, m_dWidth, m_dHeight));

    painter.setPen(pen(m_colorFrame, Qt::DashLine));
    // The grid spans the frame drawn above, from m_dLeft - 50 = 10 to its right edge at m_dWidth +
    // 10. The numbers follow 5 pixels to the right of that edge.
    drawScale(painter, m_dLeft - 50, m_dWidth + 10, [this](QPainter& p, NumberPlace place, const QString& text) {
        switch (place) {
        case TopNumber:
            // A point given to drawText is the text's baseline, whereas the boxes in
            // drawLeftToRight give its top; hence the different vertical offsets.
            p.drawText(QPointF(m_dWidth + 15, m_dTop + 5), text);
            break;
        case RowNumber:
            p.drawText(QPointF(m_dWidth + 15, m_dGridY + 5), text);
            break;
        case BottomNumber:
            p.drawText(QPointF(m_dWidth + 15, m_dGridY - 1), text);
            break;
        }
    });
    drawAxisTitle(painter, QPointF(m_dWidth + 40, 7 * m_dRowHeight), QPointF(0, 40), state.title);

    const int wu = fontMetrics().horizontalAdvance(state.uploadText);
    const int wd = fontMetrics().horizontalAdvance(state.downloadText);
    const bool oneLine = legendOnOneLine(wu, wd, state.resetButtonWidth);
    // The texts end 2 pixels before their boxes. With m_dWidth 410 and texts of 100 and 120, the
    // upload text starts at 308, and on one line the download text runs from 173 to 293 with its
    // box at 295.
    painter.drawText(QPointF(m_dWidth - wu - 2, m_dHeight + 33), state.uploadText);
    painter.drawText(oneLine ? QPointF(m_dWidth - wu - wd - 17, m_dHeight + 33)
                             : QPointF(m_dWidth - wd - 2, m_dHeight + 44),
                     state.downloadText);
    drawLegendBoxes(painter, QRectF(m_dWidth, m_dHeight + 25, 8, 8),
                    oneLine ? QRectF(m_dWidth - wu - 15, m_dHeight + 25, 8, 8)
                            : QRectF(m_dWidth, m_dHeight + 36, 8, 8));
}

void GraphWidget::drawScale(QPainter& painter, double gridFromX, double gridToX, const NumberPainter& drawNumber)
{
    painter.save();
    painter.setFont(m_font);
    const int top = m_history.maxValue();
    // Exact, because the scale top is a multiple of 60: a top of 120 gives steps of 10 and the
    // numbers 120, 110 and so on down to 10.
    const int step = top / ScaleRows;
    int value = top;
    drawNumber(painter, TopNumber, scaleNumber(value));
    for (int row = 1; row < ScaleRows; ++row) {
        // Advanced before the line and the number are drawn, because the drawNumber callbacks read
        // m_dGridY for their position. The loop draws the 11 inner lines; the frame supplies the
        // top and bottom ones.
        m_dGridY += m_dRowHeight;
        value -= step;
        painter.drawLine(QPointF(gridFromX, m_dGridY), QPointF(gridToX, m_dGridY));
        drawNumber(painter, RowNumber, scaleNumber(value));
    }
    m_dGridY += m_dRowHeight;
    drawNumber(painter, BottomNumber, QStringLiteral("0.0"));
    painter.restore();
}

void GraphWidget::drawAxisTitle(QPainter& painter, const QPointF& origin, const QPointF& textPosition,
                                const QString& title)
{
    painter.save();
    painter.translate(origin);
    // After this turn the text runs upward, and its local y leads to the right. From left to right
    // the baseline is thus at x = 70 - 75 + 20 = 15.
    painter.rotate(-90);
    painter.drawText(textPosition, title);
    painter.restore();
}

bool GraphWidget::legendOnOneLine(int uploadTextWidth, int downloadTextWidth, int resetButtonWidth) const
{
    // With a plot width of 420, an upload text of 100 and a button of 90, 160 pixels remain,
    // enough for a download text of 120. A button of 130 leaves exactly 120, which counts as too
    // little.
    const double space = m_dWidth - uploadTextWidth - 70 - resetButtonWidth;
    return space > downloadTextWidth;
}

void GraphWidget::drawLegendBoxes(QPainter& painter, const QRectF& uploadBox, const QRectF& downloadBox)
{
    painter.save();
    painter.setPen(pen(m_colorUpload, Qt::SolidLine));
    painter.setBrush(m_colorUpload);
    painter.drawRect(uploadBox);
    painter.setPen(pen(m_colorDownload, Qt::SolidLine));
    painter.setBrush(m_colorDownload);
    painter.drawRect(downloadBox);
    painter.restore();
}

int GraphWidget::lastDrawnSample() const
{
    const int samples = m_history.count();
    // One sample makes no segment. A plot 420 wide has 421 columns, so at most samples 0 to 420
    // are drawn; a history of 5 gives 4.
    if (samples < 2 || m_dWidth < 0)
        return -1;
    // Samples 0 .. last fit between the frame's edges.
    return int(qMin<double>(samples - 1, std::floor(m_dWidth)));
}

GraphPicture::Curves GraphWidget::curveLayout(Qt::LayoutDirection direction) const
{
    GraphPicture::Curves curves;
    const bool leftToRight = direction == Qt::LeftToRight;
    // This column and the step must agree with newestX and xStep in drawCurves, as the picture
    // finds the columns to redraw from them.
    curves.newestColumn = int(leftToRight ? 70 + m_dWidth : m_dLeft - 50);
    curves.step = leftToRight ? -1 : 1;
    curves.last = lastDrawnSample();
    // Taken from the limit of the history, not its present count, so the ring keeps its columns
    // while the history fills up. scroll refuses a changed capacity.
    curves.capacity = m_dWidth < 0 ? 0 : int(qMin<double>(m_history.maxPoints(), std::floor(m_dWidth)));
    curves.colours[0] = m_colorUpload.rgba();
    curves.colours[1] = m_colorDownload.rgba();
    // The callback captures this widget and reads its current geometry and history, so it is meant
    // for use within the same paint. The cast is needed because drawCurves is not const, though it
    // changes no member.
    curves.draw = [this, direction](QPainter& painter, int first, int end) {
        const_cast<GraphWidget*>(this)->drawCurves(painter, direction, first, end);
    };

    // The rows the curves reach: their highest and lowest points, and a
    // pen's cap beyond.
    if (curves.last < 0)
        return curves;
    updateSpeedExtent(curves.last);
    curves.exact = m_speedExtent.finite;
    const double lowestSpeed = m_speedExtent.lowest;
    const double highestSpeed = m_speedExtent.highest;
    const double bottom = m_dTop + m_dHeight;
    const double scaleTop = m_history.maxValue();
    // The lowest speed gives the largest y, since rows grow downward: a speed of 0 lies on the
    // plot's bottom line.
    const double highestY = bottom - lowestSpeed * m_dHeight / scaleTop;
    const double lowestY = bottom - highestSpeed * m_dHeight / scaleTop;
    if (!std::isfinite(lowestY) || !std::isfinite(highestY))
        curves.exact = false;
    else {
        curves.topRow = curveRow(lowestY, -1);
        curves.bottomRow = curveRow(highestY, 1);
    }
    return curves;
}

void GraphWidget::updateSpeedExtent(int last) const
{
    // The new samples against the extremes so far, while those are still
    // drawn; else all drawn samples.
    SpeedExtent& extent = m_speedExtent;
    const quint64 serial = m_history.samplesAdded();
    // Samples added since the last call. The stored ages are indices in the newest-first lists, so
    // each of them grows by this number.
    const quint64 fresh = serial - extent.serial;
    // Older samples that come into view after a widening were not scanned, so last may grow by no
    // more than the new samples. With last 420 and 3 new samples, an extreme at 400 moves to 403
    // and stays usable; one at 419 moves to 422, outside the curves, and forces a full scan.
    const bool extend = extent.known && extent.finite && fresh <= quint64(last) && last <= extent.last + int(fresh)
        && extent.lowestAge + int(fresh) <= last && extent.highestAge + int(fresh) <= last;
    // An extended scan covers just the new indices, such as 2, 1 and 0 for three samples; with
    // none it starts at -1 and the loops do not run.
    const int newest = extend ? int(fresh) - 1 : last;
    if (extend) {
        extent.lowestAge += int(fresh);
        extent.highestAge += int(fresh);
    } else {
        extent = SpeedExtent();
        extent.known = true;
        extent.lowest = std::numeric_limits<double>::infinity();
        extent.highest = -std::numeric_limits<double>::infinity();
    }
    // From the oldest to the newest, so that of equal values the newest counts.
    for (const QList<double>* speeds : {&m_history.upSpeeds(), &m_history.downSpeeds()}) {
        for (int i = newest; i >= 0; --i) {
            const double speed = speeds->at(i);
            if (!std::isfinite(speed)) {
                // Recorded for curveLayout, which then rules out scrolling. It also forces a full
                // scan on the next call, so the flag clears once such a sample is no longer drawn.
                extent.finite = false;
                continue;
            }
            if (speed <= extent.lowest) {
                extent.lowest = speed;
                extent.lowestAge = i;
            }
            if (speed >= extent.highest) {
                extent.highest = speed;
                extent.highestAge = i;
            }
        }
    }
    extent.serial = serial;
    extent.last = last;
}

void GraphWidget::drawCurves(QPainter& painter, Qt::LayoutDirection direction, int first, int end)
{
    const int last = lastDrawnSample();
    // Rejects a range outside the drawn samples before the polygon is sized and the lists are
    // indexed.
    if (last < 0 || first < 0 || end > last || end < first)
        return;
    // Newest sample at the right edge from left to right, at the left edge
    // from right to left.
    const double newestX = direction == Qt::LeftToRight ? 70 + m_dWidth : m_dLeft - 50;
    const double xStep = direction == Qt::LeftToRight ? -1 : 1;
    const double bottom = m_dTop + m_dHeight;
    const double scaleTop = m_history.maxValue();

    // Each curve is one polyline with its pen: the curve of one drawLine
    // per segment, without a pen change and a stroke per sample.
    QPolygonF curve(end - first + 1);
    // Both curves reuse the one polygon, with points stored from index 0: for first = 10, sample
    // 12 goes to index 2, while its x still comes from 12, as newestX + 12 * xStep.
    const auto drawCurve = [&](const QList<double>& speeds, const QColor& colour) {
        for (int i = first; i <= end; ++i)
            curve[i - first] = QPointF(newestX + i * xStep, bottom - speeds.at(i) * m_dHeight / scaleTop);
        painter.setPen(pen(colour, Qt::SolidLine));
        painter.drawPolyline(curve);
        // The polyline leaves out its end pixel; the oldest segment as a
        // line of its own puts it in, as one line per segment would.
        if (end == last)
            painter.drawLine(curve.at(end - first), curve.at(qMax(0, end - first - 1)));
    };
    // The download curve comes second and covers the upload curve where they meet. A strip and a
    // full drawing share this order, so their pixels agree.
    drawCurve(m_history.upSpeeds(), m_colorUpload);
    drawCurve(m_history.downSpeeds(), m_colorDownload);
}
