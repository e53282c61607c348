#include "GraphPicture.h"

#include <QPainter>

#include <cstring>

namespace {

// Columns beside a curve's end that its pen may still touch.
const int CapColumns = 3;
// Samples next to the new ones whose columns are drawn again with them.
const int StripSamples = 1;
// A row with more changes of colour is written whole.
const int DenseChanges = 32;
// Samples beyond a strip's columns drawn with it, so that every segment
// reaching into the strip is drawn whole, as in a full drawing.
const int ContextSamples = CapColumns + 2;

// A ring index that went at most one width beyond either end, brought back.
inline int wrapped(int index, int width)
{
    if (index >= width)
        return index - width;
    if (index < 0)
        return index + width;
    return index;
}

} // namespace

void GraphPicture::setBackground(const QImage& background)
{
    m_background = background.format() == QImage::Format_RGB32 ? background
                                                                : background.convertToFormat(QImage::Format_RGB32);
    m_backgroundBits = reinterpret_cast<const QRgb*>(m_background.constBits());
    m_backgroundStride = m_background.bytesPerLine() / int(sizeof(QRgb));
    m_ring = QImage();
    m_rowsAnalysed = false;
}

int GraphPicture::ringIndex(int column) const
{
    const int width = m_ring.width();
    return (column - m_firstColumn + m_offset) % width;
}

QRect GraphPicture::plotArea() const
{
    if (m_ring.isNull())
        return QRect();
    return QRect(m_firstColumn, 0, m_ring.width(), m_ring.height());
}

QRect GraphPicture::curveArea() const
{
    if (m_ring.isNull() || m_bottomRow < m_topRow)
        return QRect();
    return QRect(m_firstColumn, m_topRow, m_ring.width(), m_bottomRow - m_topRow + 1).intersected(plotArea());
}

void GraphPicture::drawAll(const Curves& curves)
{
    m_ring = QImage();
    if (m_background.isNull())
        return;
    const int capacity = qMax(0, curves.capacity);
    const int newest = curves.newestColumn;
    const int oldest = newest + curves.step * capacity;
    const int first = qMax(0, qMin(newest, oldest) - CapColumns);
    const int last = qMin(m_background.width() - 1, qMax(newest, oldest) + CapColumns);
    if (last < first)
        return;
    if (first != m_firstColumn || last != m_lastColumn || curves.colours[0] != m_analysedColours[0]
        || curves.colours[1] != m_analysedColours[1])
        m_rowsAnalysed = false;

    m_firstColumn = first;
    m_lastColumn = last;
    m_offset = 0;
    m_newestColumn = newest;
    m_step = curves.step;
    m_capacity = capacity;
    m_last = curves.last;
    m_topRow = curves.topRow;
    m_bottomRow = curves.bottomRow;
    m_ring = m_background.copy(first, 0, last - first + 1, m_background.height());
    m_curvePixelsKnown = false;
    if (m_ring.isNull() || curves.last < 0)
        return;
    // The ring's own edge clips as the widget's would: the curves lie inside it.
    QPainter painter(&m_ring);
    painter.translate(-first, 0);
    painter.setClipRect(QRect(first, 0, m_ring.width(), m_ring.height()));
    curves.draw(painter, 0, curves.last);
}

void GraphPicture::analyseRows(const Curves& curves)
{
    const int width = m_lastColumn - m_firstColumn + 1;
    const int height = m_background.height();
    m_rowStart.resize(height + 1);
    m_colourChanges.clear();
    m_rowHasCurveColour.fill(false, height);
    for (int row = 0; row < height; ++row) {
        m_rowStart[row] = m_colourChanges.size();
        const QRgb* pixels = backgroundRow(row) + m_firstColumn;
        if (width < 2 || std::memcmp(pixels, pixels + 1, sizeof(QRgb) * (width - 1)) == 0)
            continue; // one colour: moving the ring moves nothing of it
        for (int i = 0; i + 1 < width; ++i) {
            if (pixels[i] != pixels[i + 1])
                m_colourChanges.append(m_firstColumn + i);
        }
        for (int i = 0; i < width; ++i) {
            if (pixels[i] == curves.colours[0] || pixels[i] == curves.colours[1]) {
                m_rowHasCurveColour[row] = true;
                break;
            }
        }
    }
    m_rowStart[height] = m_colourChanges.size();
    m_denseRow.fill(false, height);
    for (int row = 0; row < height; ++row)
        m_denseRow[row] = m_rowStart.at(row + 1) - m_rowStart.at(row) > DenseChanges;
    m_curvePixels = QVector<QVector<CurvePixel>>(height);
    m_curvePixelsKnown = false;
    m_analysedColours[0] = curves.colours[0];
    m_analysedColours[1] = curves.colours[1];
    m_rowsAnalysed = true;
}

bool GraphPicture::scroll(int samples, const Curves& curves)
{
    if (m_ring.isNull() || samples < 1 || !curves.exact || curves.last == 0 || curves.newestColumn != m_newestColumn
        || curves.step != m_step || qMax(0, curves.capacity) != m_capacity || samples > m_ring.width() / 4)
        return false;
    // A curve pixel must be the pen's colour and nothing else.
    if (qAlpha(curves.colours[0]) != 255 || qAlpha(curves.colours[1]) != 255)
        return false;
    m_ringBits = reinterpret_cast<QRgb*>(m_ring.bits());
    m_ringStride = m_ring.bytesPerLine() / int(sizeof(QRgb));
    m_ringWidth = m_ring.width();
    if (!m_rowsAnalysed || curves.colours[0] != m_analysedColours[0] || curves.colours[1] != m_analysedColours[1])
        analyseRows(curves);

    // The rows the old and the new curves reach.
    const int height = m_ring.height();
    const bool hadCurves = m_bottomRow >= m_topRow;
    const bool hasNewCurves = curves.bottomRow >= curves.topRow;
    int top = hadCurves ? m_topRow : curves.topRow;
    int bottom = hadCurves ? m_bottomRow : curves.bottomRow;
    if (hadCurves && hasNewCurves) {
        top = qMin(top, curves.topRow);
        bottom = qMax(bottom, curves.bottomRow);
    }
    top = qMax(0, top);
    bottom = qMin(height - 1, bottom);
    // Where a row's background shows a curve's colour, the old curves
    // cannot be told apart from it.
    for (int row = top; row <= bottom; ++row) {
        if (m_rowHasCurveColour.at(row))
            return false;
    }

    // The strips at both ends, drawn anew: the new samples with their
    // neighbours, and the oldest samples with the columns the old curves'
    // end moved into.
    ColumnRange newest = columnsOf(curves, 0, StripSamples + samples);
    ColumnRange oldest;
    if (curves.last >= 1 || m_last >= 1)
        oldest = columnsOf(curves, qMax(0, curves.last - StripSamples), qMax(m_last + samples, curves.last));
    if (!oldest.isEmpty() && oldest.first <= newest.last + 1 && newest.first <= oldest.last + 1) {
        newest.first = qMin(newest.first, oldest.first);
        newest.last = qMax(newest.last, oldest.last);
        oldest = ColumnRange();
    }

    if (!m_curvePixelsKnown)
        findCurvePixels(top, bottom);

    // Column c now shows what column c + shift showed.
    const int shift = -curves.step * samples;
    const int width = m_ring.width();
    m_offset = ((m_offset + shift) % width + width) % width;
    for (int row = 0; row < height; ++row) {
        if (m_denseRow.at(row))
            rewriteDenseRow(row, shift, newest, oldest);
        else if (m_rowStart.at(row) != m_rowStart.at(row + 1))
            rewriteRow(row, shift, row >= top && row <= bottom, newest, oldest);
    }
    redrawStrip(curves, newest, top, bottom);
    redrawStrip(curves, oldest, top, bottom);

    m_last = curves.last;
    m_topRow = curves.topRow;
    m_bottomRow = curves.bottomRow;
    return true;
}

void GraphPicture::rewriteRow(int row, int shift, bool withCurves, const ColumnRange& newest,
                              const ColumnRange& oldest)
{
    // The ring holds the old picture with its columns already moved; the
    // background under it did not move. Column c shows the right background
    // wherever the background of c + shift has the same colour as c's: only
    // the columns next to a change of colour are looked at, and those of the
    // strips not at all, they are drawn anew.
    QRgb* const ring = ringRow(row);
    const QRgb* const background = backgroundRow(row);
    const int width = m_ringWidth;
    const int toRing = m_offset - m_firstColumn; // ring index of column c: c + toRing, wrapped
    const int from = shift > 0 ? 1 - shift : 1;
    const int to = shift > 0 ? 0 : -shift;
    const int* const changes = m_colourChanges.constData();
    const int end = m_rowStart.at(row + 1);
    for (int i = m_rowStart.at(row); i < end; ++i) {
        const int change = changes[i]; // between change and change + 1
        const int first = qMax(m_firstColumn, change + from);
        const int last = qMin(m_lastColumn, change + to);
        for (int column = first; column <= last; ++column) {
            if (newest.contains(column) || oldest.contains(column))
                continue;
            const int index = wrapped(column + toRing, width);
            // A pixel that differs from the background it was drawn on is a
            // curve's and stays; every other pixel takes its new column's background.
            const int before = column + shift;
            QRgb& pixel = ring[index];
            if (!withCurves || before < m_firstColumn || before > m_lastColumn || pixel == background[before])
                pixel = background[column];
        }
    }
}

void GraphPicture::findCurvePixels(int top, int bottom)
{
    // The curves in a dense row are what differs from its background;
    // below and above the curves' rows there are none.
    for (QVector<CurvePixel>& pixels : m_curvePixels)
        pixels.clear();
    for (int row = qMax(0, top); row <= bottom && row < m_ring.height(); ++row) {
        if (!m_denseRow.at(row))
            continue;
        const QRgb* ring = ringRow(row);
        const QRgb* background = backgroundRow(row);
        for (int column = m_firstColumn; column <= m_lastColumn; ++column) {
            const QRgb pixel = ring[ringIndex(column)];
            if (pixel != background[column])
                m_curvePixels[row].append({column, pixel});
        }
    }
    m_curvePixelsKnown = true;
}

void GraphPicture::rewriteDenseRow(int row, int shift, const ColumnRange& newest, const ColumnRange& oldest)
{
    // The background in the ring's order, then the curve pixels moved with
    // the curves; those that move into a strip are drawn there anew.
    QRgb* ring = ringRow(row);
    const QRgb* background = backgroundRow(row) + m_firstColumn;
    const int width = m_ring.width();
    std::memcpy(ring + m_offset, background, sizeof(QRgb) * (width - m_offset));
    std::memcpy(ring, background + (width - m_offset), sizeof(QRgb) * m_offset);
    QVector<CurvePixel>& pixels = m_curvePixels[row];
    if (pixels.isEmpty())
        return;
    const int toRing = m_offset - m_firstColumn;
    CurvePixel* const data = pixels.data();
    const int count = pixels.size();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const int column = data[i].column - shift;
        if (column < m_firstColumn || column > m_lastColumn || newest.contains(column) || oldest.contains(column))
            continue;
        ring[wrapped(column + toRing, width)] = data[i].colour;
        data[kept++] = {column, data[i].colour};
    }
    pixels.resize(kept);
}

GraphPicture::ColumnRange GraphPicture::columnsOf(const Curves& curves, int firstSample, int lastSample) const
{
    const int a = column(curves, firstSample);
    const int b = column(curves, lastSample);
    ColumnRange range;
    range.first = qMax(m_firstColumn, qMin(a, b) - CapColumns);
    range.last = qMin(m_lastColumn, qMax(a, b) + CapColumns);
    return range;
}

void GraphPicture::redrawStrip(const Curves& curves, const ColumnRange& columns, int top, int bottom)
{
    if (columns.isEmpty())
        return;

    // The samples whose segments reach into the strip, with context, drawn
    // on an image of the curves' rows: they reach no other row.
    QImage strip;
    int stripLeft = columns.first;
    if (curves.last >= 1 && bottom >= top) {
        const int toA = (columns.first - curves.newestColumn) * curves.step;
        const int toB = (columns.last - curves.newestColumn) * curves.step;
        int first = qMax(0, qMin(toA, toB) - ContextSamples);
        int end = qMin(curves.last, qMax(toA, toB) + ContextSamples);
        if (first <= curves.last && end >= 0) {
            first = qMin(first, curves.last - 1);
            end = qMax(end, first + 1);
            const int a = column(curves, first);
            const int b = column(curves, end);
            stripLeft = qMin(columns.first, qMin(a, b) - CapColumns);
            const int stripRight = qMax(columns.last, qMax(a, b) + CapColumns);
            strip = QImage(stripRight - stripLeft + 1, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
            strip.fill(Qt::transparent);
            QPainter painter(&strip);
            painter.translate(-stripLeft, -top);
            painter.setClipRect(QRect(stripLeft, top, strip.width(), strip.height()));
            curves.draw(painter, first, end);
        }
    }

    // The ring's columns of the strip are contiguous but for one wrap.
    const int width = m_ring.width();
    const int firstIndex = ringIndex(columns.first);
    const int count = columns.last - columns.first + 1;
    const int beforeWrap = qMin(count, width - firstIndex);
    const QRgb* stripBits = strip.isNull() ? nullptr
                                           : reinterpret_cast<const QRgb*>(strip.constBits()) + (columns.first - stripLeft);
    const int stripStride = strip.isNull() ? 0 : strip.bytesPerLine() / int(sizeof(QRgb));
    for (int row = 0; row < m_ring.height(); ++row) {
        const bool curveRow = row >= top && row <= bottom;
        // Other rows of one colour show it already, in every column.
        if (!curveRow && m_rowStart.at(row) == m_rowStart.at(row + 1))
            continue;
        QRgb* ring = ringRow(row);
        const QRgb* background = backgroundRow(row) + columns.first;
        const QRgb* drawn = curveRow && stripBits ? stripBits + (row - top) * stripStride : nullptr;
        if (!drawn) {
            std::memcpy(ring + firstIndex, background, sizeof(QRgb) * beforeWrap);
            std::memcpy(ring, background + beforeWrap, sizeof(QRgb) * (count - beforeWrap));
            continue;
        }
        QVector<CurvePixel>* remembered = m_denseRow.at(row) ? &m_curvePixels[row] : nullptr;
        const auto compose = [&](QRgb* to, int from, int end) {
            for (int i = from; i < end; ++i, ++to) {
                const QRgb pixel = drawn[i];
                if (qAlpha(pixel)) {
                    *to = pixel;
                    if (remembered)
                        remembered->append({columns.first + i, pixel});
                } else {
                    *to = background[i];
                }
            }
        };
        compose(ring + firstIndex, 0, beforeWrap);
        compose(ring, beforeWrap, count);
    }
}

void GraphPicture::paint(QPainter& painter, const QRect& exposed) const
{
    if (m_background.isNull())
        return;
    const QRect area = plotArea();
    if (area.isNull()) {
        painter.drawImage(exposed.topLeft(), m_background, exposed);
        return;
    }
    // The background beside the ring, the ring in two pieces: from its
    // first column's index to its end, then from 0.
    const QRect beside[2] = {QRect(QPoint(0, 0), QPoint(area.left() - 1, area.bottom())),
                             QRect(QPoint(area.right() + 1, 0), QPoint(m_background.width() - 1, area.bottom()))};
    for (const QRect& part : beside) {
        const QRect target = part.intersected(exposed);
        if (!target.isEmpty())
            painter.drawImage(target.topLeft(), m_background, target);
    }
    const int width = m_ring.width();
    const int height = m_ring.height();
    const QRect pieces[2] = {QRect(m_firstColumn, 0, width - m_offset, height),
                             QRect(m_firstColumn + width - m_offset, 0, m_offset, height)};
    const int ringStarts[2] = {m_offset, 0};
    for (int i = 0; i < 2; ++i) {
        const QRect target = pieces[i].intersected(exposed);
        if (target.isEmpty())
            continue;
        painter.drawImage(target.topLeft(), m_ring, target.translated(ringStarts[i] - pieces[i].left(), 0));
    }
}
