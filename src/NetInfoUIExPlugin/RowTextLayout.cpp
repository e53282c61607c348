#include "RowTextLayout.h"

#include <QTextOption>

namespace {
// The line width a text is first laid out in: wider than any row, so that
// the line holds the whole text whatever width it is drawn in later.
const int FirstLineWidth = 1 << 20;
}

RowTextLayout::RowTextLayout()
{
    // Without the cache the glyphs would go at the end of the layout and be
    // shaped again by every draw.
    m_layout.setCacheEnabled(true);
}

bool RowTextLayout::isSingleLine(const QString& text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('\n')) && !text.contains(QChar::LineSeparator);
}

bool RowTextLayout::prepare(const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    if (m_bPrepared && text == m_text && direction == m_direction && font == m_font)
        return false;
    m_text = text;
    m_font = font;
    m_direction = direction;
    m_lineWidth = FirstLineWidth;

    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(direction);
    option.setAlignment(m_alignment);
    m_layout.setText(text);
    m_layout.setFont(font);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(m_lineWidth);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    m_size = QSizeF(line.naturalTextWidth(), line.height());
    m_bPrepared = true;
    return true;
}

void RowTextLayout::draw(QPainter* painter, const QPointF& position, const QRectF& clip, int lineWidth,
                         Qt::Alignment alignment)
{
    if (!m_bPrepared)
        return;
    // Neither the alignment nor the line's width needs the text shaped again:
    // the alignment is applied as the line is drawn, and a line that still
    // holds its text keeps its glyphs when its width changes.
    if (alignment != m_alignment) {
        m_alignment = alignment;
        QTextOption option = m_layout.textOption();
        option.setAlignment(alignment);
        m_layout.setTextOption(option);
    }
    if (lineWidth != m_lineWidth) {
        m_lineWidth = lineWidth;
        m_layout.lineAt(0).setLineWidth(lineWidth);
    }
    m_layout.draw(painter, position, QVector<QTextLayout::FormatRange>(), clip);
}
