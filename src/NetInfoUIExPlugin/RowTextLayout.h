// One tree row's text, laid out and kept with its glyphs, so that the row
// can be drawn again without shaping its text again. Shaping is most of what
// a row costs to paint, and the rows are painted whenever a figure changes.
// Draws as QTextLayout draws a single line of text without wrapping: the
// glyphs and their positions are the ones a fresh layout of the same text
// gives.
#ifndef ROWTEXTLAYOUT_H
#define ROWTEXTLAYOUT_H

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

class QPainter;

class RowTextLayout
{
public:
    RowTextLayout();

    // Only single-line texts are kept: others leave the layout as it was.
    static bool isSingleLine(const QString& text);

    // Lays the text out unless it is the one kept with the same font and
    // direction; true when it shaped the text anew.
    bool prepare(const QString& text, const QFont& font, Qt::LayoutDirection direction);
    // The kept text's natural width and its height.
    QSizeF size() const { return m_size; }

    // Draws the kept text at `position` in a line `lineWidth` wide, aligned
    // in it as `alignment` (visual) says; `clip` as QTextLayout::draw takes it.
    void draw(QPainter* painter, const QPointF& position, const QRectF& clip, int lineWidth,
              Qt::Alignment alignment);

private:
    QTextLayout m_layout;
    QString m_text;
    QFont m_font;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lineWidth = 0;
    QSizeF m_size;
    bool m_bPrepared = false;
};

#endif // ROWTEXTLAYOUT_H
