#include "LcProgressBar.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

namespace {
const char* const SkinImage = "/skin/default/images/tree_widget_bg_line_top_curve_box.png";
const qreal BorderWidth = 2.0;
}

LcProgressBar::LcProgressBar(QWidget* parent) : QProgressBar(parent)
{
    // The base class's value and text are what a screen reader reads: the
    // share in percent and the text shown. The painting ignores them.
    setRange(0, 100);
    setValue(0);
}

LcProgressBar::~LcProgressBar() = default;

void LcProgressBar::setProgress(const QString& text, const QColor& color, long double value, long double max)
{
    // The panel hands the bar its state after every statistics event; most
    // of them change nothing the bar shows.
    if (text == m_strText && color == m_color && value == m_value && max == m_max)
        return;
    m_strText = text;
    m_color = color;
    m_value = value;
    m_max = max;
    // Figures and unit names hold none of the "%p", "%v" and "%m" that the
    // base class would fill in.
    setFormat(text);
    // Asked for before the base class's value: where setValue() repaints at
    // once, that one paint shows everything and the request finds nothing left.
    update();
    setValue(qRound(filledWidth(100, value, max)));
}

double LcProgressBar::filledWidth(int width, long double value, long double max)
{
    if (max == 0 || width <= 0)
        return 0.0;
    const double filled = static_cast<double>(width * value / max);
    if (filled > width)
        return width;
    return filled > 0 ? filled : 0.0;
}

void LcProgressBar::paintEvent(QPaintEvent* event)
{
    // The bar always spans the whole widget; a partial exposure only limits
    // which pixels are touched.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    drawBar(painter);
}

void LcProgressBar::drawBar(QPainter& painter)
{
    const QRect area = rect();
    painter.fillRect(area, Qt::white);
    const double filled = filledWidth(area.width(), m_value, m_max);
    if (filled > 0)
        painter.fillRect(QRectF(area.left(), area.top(), filled, area.height()), QBrush(m_color, Qt::SolidPattern));
    painter.drawText(area, Qt::AlignCenter, m_strText);
    painter.setPen(QPen(QBrush(borderColor()), BorderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(area);
}

QColor LcProgressBar::borderColor()
{
    // The bar repaints after every statistics event; the skin does not change.
    if (!m_bBorderLoaded) {
        m_bBorderLoaded = true;
        const QImage skin(CommonUtils::GetPluginLibraryPath() + QLatin1String(SkinImage));
        if (skin.isNull())
            NETINFO_WARN(QStringLiteral("No skin image for the progress border"));
        const QColor first = skin.isNull() ? QColor() : skin.pixelColor(0, 0);
        m_borderColor = (!first.isValid() || first == QColor(Qt::white)) ? QColor(Qt::gray) : first;
    }
    return m_borderColor;
}
