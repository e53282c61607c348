/*
 * Paints the usage history handed over in setData(), which also derives the two scales that all
 * later geometry rests on. Amounts become heights through yOf(), buckets become columns through
 * slot() and moments become positions through xOf(); the painting methods share these, so bars,
 * labels and period lines stay aligned. Nothing about positions is cached: they follow the
 * widget's current size, font and layout direction. paintEvent() works from back to front, so the
 * order of its calls decides what covers what.
 */
#include "HistoryChart.h"
#include "HistoryTexts.h"
#include "HostText.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

const QColor HistoryChart::Background(0xFF, 0xFF, 0xFF);
const QColor HistoryChart::Upload(0x2E, 0x9E, 0x3E);
const QColor HistoryChart::Download(0x1F, 0x6F, 0xD1);
const QColor HistoryChart::Frame(0x7A, 0x85, 0x91);
const QColor HistoryChart::PeriodUse(0x33, 0x33, 0x33);
const QColor HistoryChart::Limit(0xD0, 0x31, 0x2D);

namespace {

const int Margin = 8;
const int GridLines = 4;
const QColor PeriodShade(0xE8, 0xEE, 0xF4);

// The smallest round amount of at least `amount`: 1, 2, 4, 5 or 8 times a
// power of ten of the unit it reaches, so that the quarters read well.
quint64 roundScale(quint64 amount)
{
    // An empty chart still needs a scale above zero, for its labels and for the divisions.
    if (amount == 0)
        return 1024;
    // Finds the largest unit of 1024 that fits, then the power of ten below the amount in that
    // unit. 1,500,000 bytes are 1.43 units of 1,048,576, so step 2 is the first to reach it and
    // the scale is 2,097,152. For 300 such units the power is 100 and step 4 gives 400, with
    // quarters of 100.
    quint64 unit = 1;
    while (unit < (quint64(1) << 50) && amount / unit >= 1024)
        unit *= 1024;
    const double inUnit = double(amount) / double(unit);
    double power = 1;
    while (power * 10 <= inUnit)
        power *= 10;
    // Step 10 closes the gap above 8: 9 units get a scale of 10.
    for (double step : {1.0, 2.0, 4.0, 5.0, 8.0, 10.0}) {
        if (step * power >= inUnit)
            return quint64(std::ceil(step * power * double(unit)));
    }
    return amount;
}

} // namespace

HistoryChart::HistoryChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HistoryWindow_Chart"));
    // Tells Qt not to clear the widget first, so paintEvent() has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryChart::setData(const HistoryChartData& data)
{
    // Equal data costs no repaint. The scales must be renewed before update(), as painting only
    // reads them.
    if (data == m_data)
        return;
    m_data = data;
    updateScales();
    update();
}

bool HistoryChart::showsPeriod() const
{
    return m_data.view == HistoryChartData::PeriodDays && !m_data.periodUse.isEmpty();
}

// The bars and the period's use get separate scales, since a period's sum can be many times its
// highest day. The use is a running total, so its last value is its highest. With a limit of 1 GB
// as the largest amount, the added eighth makes 1.125 GB and the scale 2 GB; without it the limit
// would lie on the top of the frame.
void HistoryChart::updateScales()
{
    quint64 highest = 0;
    for (const HistoryBar& bar : m_data.bars)
        highest = qMax(highest, bar.total());
    m_barScale = roundScale(highest);
    quint64 period = m_data.periodUse.isEmpty() ? 0 : m_data.periodUse.last();
    if (m_data.hasLimit)
        period = qMax(period, m_data.limit);
    if (m_data.projects)
        period = qMax(period, m_data.projected);
    // Room above the limit, so that its line stands clear of the frame.
    m_periodScale = roundScale(period + period / 8);
}

// Measures the same label values that paintGrid() draws; if one formula changes, the other must
// too, or labels may be cut off.
int HistoryChart::scaleWidth(quint64 scale) const
{
    int widest = 0;
    for (int line = 0; line <= GridLines; ++line)
        widest = qMax(widest, fontMetrics().horizontalAdvance(HistoryTexts::volume(scale / GridLines * quint64(line))));
    return widest + 10;
}

// The scales swap sides right to left, so their widths swap as well. The period's side takes no
// room when that scale is not shown. At least one pixel is kept each way, so a tiny widget gives
// no negative size.
QRect HistoryChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const int barScale = scaleWidth(m_barScale);
    const int periodScale = showsPeriod() ? scaleWidth(m_periodScale) : 0;
    const int left = Margin + (isRightToLeft() ? periodScale : barScale);
    const int right = Margin + (isRightToLeft() ? barScale : periodScale);
    const int top = Margin + metrics.height() / 2;
    // Below: the bucket labels and the legend.
    const int bottom = Margin + 2 * metrics.height() + 8;
    return QRect(left, top, qMax(1, width() - left - right), qMax(1, height() - top - bottom));
}

// Both edges come from the same formula, so neighbours touch and rounding never adds up. A plot
// 100 pixels wide with 3 bars gives widths of 33, 33 and 34. Right to left, the first of them
// starts at 67 instead of 0.
QRect HistoryChart::slot(int index) const
{
    const QRect plot = plotArea();
    const int count = qMax(1, m_data.bars.size());
    const int from = plot.width() * index / count;
    const int to = plot.width() * (index + 1) / count;
    const int left = isRightToLeft() ? plot.width() - to : from;
    return QRect(plot.left() + left, plot.top(), to - from, plot.height());
}

// QRect::bottom() is the last row inside, so the base line is one below it. Amounts above the
// scale stop at the top of the plot.
int HistoryChart::yOf(quint64 amount, quint64 scale) const
{
    const QRect plot = plotArea();
    const double share = qMin(1.0, double(amount) / double(qMax<quint64>(scale, 1)));
    return plot.bottom() + 1 - int(std::lround(share * plot.height()));
}

int HistoryChart::yOfPeriodUse(quint64 amount) const
{
    return yOf(amount, m_periodScale);
}

// The upload part is what is left of the whole bar above the download, not rounded by itself, so
// the parts meet without a gap. On a plot 200 pixels high with a scale of 1024, 512 down and 256
// up give a whole bar of 150, with 100 for download and 50 for upload.
QRect HistoryChart::barRect(int index, Part part) const
{
    if (index < 0 || index >= m_data.bars.size())
        return QRect();
    const HistoryBar& bar = m_data.bars.at(index);
    const QRect place = slot(index);
    // The bar takes seven tenths of its slot: 21 of 30 pixels, starting 4 pixels in.
    const int width = qMax(1, place.width() * 7 / 10);
    const int left = place.left() + (place.width() - width) / 2;
    const int base = place.bottom() + 1;
    const int total = base - yOf(bar.total(), m_barScale);
    const int down = qMin(total, base - yOf(bar.down, m_barScale));
    switch (part) {
    case WholeBar:
        return total > 0 ? QRect(left, base - total, width, total) : QRect();
    case DownloadPart:
        return down > 0 ? QRect(left, base - down, width, down) : QRect();
    case UploadPart:
        break;
    }
    return total > down ? QRect(left, base - total, width, total - down) : QRect();
}

// Finds the bar that holds the moment and places it by its share of that bar's time, so buckets of
// unequal length still fit their equal slots. Noon of a 24-hour day lies 10 pixels into a slot of
// 20. A time before the first bar goes to its start, one after the last bar to its end.
int HistoryChart::xOf(qint64 time) const
{
    for (int i = 0; i < m_data.bars.size(); ++i) {
        const HistoryBar& bar = m_data.bars.at(i);
        if (time >= bar.end && i + 1 < m_data.bars.size())
            continue;
        const QRect place = slot(i);
        const double share = qBound(0.0, double(time - bar.start) / double(qMax<qint64>(bar.end - bar.start, 1)), 1.0);
        const int offset = int(std::lround(share * place.width()));
        return isRightToLeft() ? place.right() + 1 - offset : place.left() + offset;
    }
    return plotArea().left();
}

QSize HistoryChart::sizeHint() const
{
    return QSize(640, 320);
}

QSize HistoryChart::minimumSizeHint() const
{
    return QSize(240, 160);
}

// Texts and positions are worked out while painting, so a repaint is all these changes need.
void HistoryChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange
        || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void HistoryChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    if (showsPeriod()) {
        // The counted period's days stand out.
        const int first = qMax(0, m_data.periodFirstBar);
        // A first bar of -1 means the period began before the bars in view, so the shade then
        // starts at bar 0. united() gives the same area whichever slot is further left.
        const QRect from = slot(first);
        const QRect to = slot(m_data.bars.size() - 1);
        painter.fillRect(from.united(to), PeriodShade);
    }
    // The grid goes over the shade, which would hide it otherwise, and the period's lines go over
    // the bars.
    paintGrid(painter);
    paintBars(painter);
    if (showsPeriod())
        paintPeriod(painter);
    paintLegend(painter);
}

void HistoryChart::paintGrid(QPainter& painter) const
{
    const QRect plot = plotArea();
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(QPen(Frame, 1, Qt::DashLine));
    for (int line = 1; line <= GridLines; ++line) {
        const int y = plot.bottom() + 1 - plot.height() * line / GridLines;
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(Frame);
    painter.drawRect(plot.adjusted(0, 0, -1, 0));
    // The bar scale on the side the time starts from, the period's on the other.
    const QRect barSide = isRightToLeft() ? QRect(plot.right() + 4, 0, width() - plot.right() - 4, height())
                                          : QRect(0, 0, plot.left() - 4, height());
    const QRect periodSide = isRightToLeft() ? QRect(0, 0, plot.left() - 4, height())
                                             : QRect(plot.right() + 4, 0, width() - plot.right() - 4, height());
    const Qt::Alignment barAlign = Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight);
    const Qt::Alignment periodAlign = Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    for (int line = 0; line <= GridLines; ++line) {
        const int y = plot.bottom() + 1 - plot.height() * line / GridLines;
        const QRect row(0, y - metrics.height() / 2, 0, metrics.height());
        painter.drawText(QRect(barSide.left(), row.top(), barSide.width(), row.height()), int(barAlign),
                         HistoryTexts::volume(m_barScale / GridLines * quint64(line)));
        if (showsPeriod())
            painter.drawText(QRect(periodSide.left(), row.top(), periodSide.width(), row.height()), int(periodAlign),
                             HistoryTexts::volume(m_periodScale / GridLines * quint64(line)));
    }
    // The buckets' labels, as many as fit.
    const int count = m_data.bars.size();
    if (count == 0)
        return;
    const int slotWidth = qMax(1, plot.width() / count);
    int widest = 0;
    for (const HistoryBar& bar : m_data.bars)
        widest = qMax(widest, metrics.horizontalAdvance(HistoryTexts::axisLabel(m_data.view, bar.start)));
    // Rounds up the number of slots a label needs with 6 pixels of space: labels of 30 pixels on
    // slots of 20 need 36, so every second bucket is labelled.
    const int every = qMax(1, (widest + 6 + slotWidth - 1) / slotWidth);
    for (int i = 0; i < count; i += every) {
        const QRect place = slot(i);
        // The box is twice the widest label, centred on the slot, so a label may reach beyond its
        // own narrow slot.
        painter.drawText(QRect(place.center().x() - widest, plot.bottom() + 3, 2 * widest, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, HistoryTexts::axisLabel(m_data.view, m_data.bars.at(i).start));
    }
}

void HistoryChart::paintBars(QPainter& painter) const
{
    for (int i = 0; i < m_data.bars.size(); ++i) {
        painter.fillRect(barRect(i, DownloadPart), Download);
        painter.fillRect(barRect(i, UploadPart), Upload);
    }
}

// Relies on entry i of periodUse belonging to bar first + i. Every entry but the last reads that
// bar's end, so the bars must reach that far.
void HistoryChart::paintPeriod(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const int first = qMax(0, m_data.periodFirstBar);
    const QRect start = slot(first);
    const int periodLeft = isRightToLeft() ? start.right() + 1 : start.left();
    const int periodRight = isRightToLeft() ? slot(m_data.bars.size() - 1).left() : slot(m_data.bars.size() - 1).right() + 1;
    if (m_data.hasLimit) {
        painter.setPen(QPen(Limit, 2));
        const int y = yOfPeriodUse(m_data.limit);
        painter.drawLine(periodLeft, y, periodRight, y);
    }
    // The use so far: from the period's start to the end of each day, and
    // to now on the last.
    QPainterPath use;
    // Starts at the use from before the days in view, which is above zero when the period began
    // earlier than the first bar.
    use.moveTo(periodLeft, yOfPeriodUse(m_data.periodUseBefore));
    for (int i = 0; i < m_data.periodUse.size(); ++i) {
        const int bar = first + i;
        const bool last = i + 1 == m_data.periodUse.size();
        const qint64 until = last ? m_data.now : m_data.bars.at(bar).end;
        use.lineTo(xOf(until), yOfPeriodUse(m_data.periodUse.at(i)));
    }
    painter.setPen(QPen(PeriodUse, 2));
    painter.drawPath(use);
    // The dashed line runs from the use now to the projected use at the reset; the bars reach to
    // the reset, so its end has a place.
    if (m_data.projects) {
        painter.setPen(QPen(PeriodUse, 2, Qt::DashLine));
        painter.drawLine(xOf(m_data.now), yOfPeriodUse(m_data.used), xOf(m_data.resetTime),
                         yOfPeriodUse(m_data.projected));
    }
    // Restores the painter, which paintLegend() uses next.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void HistoryChart::paintLegend(QPainter& painter) const
{
    struct Entry
    {
        QString text;
        QColor colour;
        Qt::PenStyle line; // Qt::NoPen: a square
    };
    QVector<Entry> entries = {{HostText::tr("IDS_HOST_HISTORY_DOWNLOAD"), Download, Qt::NoPen},
                              {HostText::tr("IDS_HOST_HISTORY_UPLOAD"), Upload, Qt::NoPen}};
    if (showsPeriod()) {
        entries.append({HostText::tr("IDS_HOST_HISTORY_PERIOD_USE"), PeriodUse, Qt::SolidLine});
        if (m_data.hasLimit)
            entries.append({HostText::tr("IDS_HOST_HISTORY_LIMIT"), Limit, Qt::SolidLine});
        if (m_data.projects)
            entries.append({HostText::tr("IDS_HOST_HISTORY_PACE"), PeriodUse, Qt::DashLine});
    }
    const QFontMetrics metrics = fontMetrics();
    const QRect plot = plotArea();
    const int y = height() - Margin - metrics.height();
    const int mark = metrics.height() - 4;
    // x advances from left to right in either direction; only place is mirrored. With a plot from
    // 50 to 650, the first entry starts at 50, or ends at 650 right to left.
    int x = plot.left();
    for (const Entry& entry : entries) {
        const int textWidth = metrics.horizontalAdvance(entry.text);
        const int width = mark + 4 + textWidth;
        const QRect place(isRightToLeft() ? plot.right() + 1 - (x - plot.left()) - width : x, y, width, metrics.height());
        const QRect markRect(isRightToLeft() ? place.right() + 1 - mark : place.left(), y + 2, mark, mark);
        if (entry.line == Qt::NoPen) {
            painter.fillRect(markRect, entry.colour);
        } else {
            painter.setPen(QPen(entry.colour, 2, entry.line));
            painter.drawLine(markRect.left(), markRect.center().y(), markRect.right(), markRect.center().y());
        }
        painter.setPen(Frame);
        const QRect textRect(isRightToLeft() ? place.left() : markRect.right() + 5, y, textWidth, metrics.height());
        painter.drawText(textRect, Qt::AlignVCenter, entry.text);
        x += width + 14;
    }
}
