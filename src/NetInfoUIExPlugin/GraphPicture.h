// What the speed graph shows: its background layer with the two curves drawn
// over it, kept between paints. A new sample moves every curve by one column
// toward the older end; instead of drawing both curves again, the picture
// keeps its plot columns in a ring whose first column moves by the samples'
// width, rewrites the rows whose background differs from column to column
// (the dashed grid, the frame), and draws only the strips at the newest and
// the oldest end. The result is, pixel for pixel, the picture that drawing
// everything gives; where that could not be told apart from the background
// (a curve colour in the grid's rows, a curve point that is not a number), it
// draws everything again.
#ifndef GRAPHPICTURE_H
#define GRAPHPICTURE_H

#include <QImage>
#include <QRect>
#include <QVector>

#include <functional>

class QPainter;

class GraphPicture
{
public:
    // Where the curves lie and how they are drawn.
    struct Curves
    {
        int newestColumn = 0;  // the widget column of the newest sample
        int step = -1;         // from one sample to the next older one: -1 leftward, +1 rightward
        int last = -1;         // the oldest sample drawn, -1 for none
        int capacity = 0;      // the largest `last` the plot holds
        int topRow = 0;        // the rows the drawn curves reach, caps included
        int bottomRow = -1;
        bool exact = true;     // false when a point is not a number: then only a full drawing
        QRgb colours[2] = {0, 0};
        // Draws samples `first` .. `end` as the full drawing does, the
        // oldest segment's end pixel included when `end` is `last`.
        std::function<void(QPainter& painter, int first, int end)> draw;
    };

    // A new background: the curves are drawn anew by the next drawAll.
    void setBackground(const QImage& background);
    bool hasCurves() const { return !m_ring.isNull(); }

    // Everything: the background with all curves over it.
    void drawAll(const Curves& curves);
    // The curves moved by `samples` new samples. False, with the picture
    // unchanged, when this cannot be done exactly; then drawAll is needed.
    bool scroll(int samples, const Curves& curves);

    // The part of the widget that scroll() changes.
    QRect plotArea() const;
    // The columns of plotArea() in the rows the curves now reach.
    QRect curveArea() const;
    // Paints the picture's part within `exposed`.
    void paint(QPainter& painter, const QRect& exposed) const;

private:
    struct ColumnRange
    {
        int first = 0;
        int last = -1;
        bool isEmpty() const { return last < first; }
        bool contains(int column) const { return column >= first && column <= last; }
    };

    int ringIndex(int column) const;
    // Rows of the ring while scroll() runs (the ring's own data, detached once).
    QRgb* ringRow(int row) const { return m_ringBits + row * m_ringStride; }
    const QRgb* backgroundRow(int row) const { return m_backgroundBits + row * m_backgroundStride; }
    int column(const Curves& curves, int sample) const { return curves.newestColumn + curves.step * sample; }

    void analyseRows(const Curves& curves);
    void rewriteRow(int row, int shift, bool withCurves, const ColumnRange& newest, const ColumnRange& oldest);
    void rewriteDenseRow(int row, int shift, const ColumnRange& newest, const ColumnRange& oldest);
    void findCurvePixels(int top, int bottom);
    ColumnRange columnsOf(const Curves& curves, int firstSample, int lastSample) const;
    void redrawStrip(const Curves& curves, const ColumnRange& columns, int top, int bottom);

    QImage m_background;
    QImage m_ring;
    QRgb* m_ringBits = nullptr;
    int m_ringStride = 0;
    int m_ringWidth = 0;
    const QRgb* m_backgroundBits = nullptr;
    int m_backgroundStride = 0;              // columns m_firstColumn .. m_lastColumn, rotated by m_offset
    int m_firstColumn = 0;
    int m_lastColumn = -1;
    int m_offset = 0;           // the ring index of m_firstColumn
    int m_newestColumn = 0;
    int m_step = 0;
    int m_capacity = 0;
    int m_last = -1;            // `last` of the curves in the ring
    int m_topRow = 0;           // the rows the curves in the ring reach
    int m_bottomRow = -1;

    // Per row of the background, over the ring's columns: the columns c
    // where column c + 1 has another colour (row r's from m_rowStart[r] to
    // m_rowStart[r + 1]), and whether a curve's colour is among its pixels.
    bool m_rowsAnalysed = false;
    QRgb m_analysedColours[2] = {0, 0};
    QVector<int> m_rowStart;
    QVector<int> m_colourChanges;
    QVector<bool> m_rowHasCurveColour;
    // Rows of many changes (a dashed line, a text): written whole from the
    // background, then their curve pixels, which are kept for them.
    struct CurvePixel
    {
        int column;
        QRgb colour;
    };
    QVector<bool> m_denseRow;
    QVector<QVector<CurvePixel>> m_curvePixels;
    bool m_curvePixelsKnown = false;
};

#endif // GRAPHPICTURE_H
