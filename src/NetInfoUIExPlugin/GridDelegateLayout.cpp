#include "GridDelegateLayout.h"

#include <QPainter>
#include <QPen>

GridDelegateLayout::GridDelegateLayout(QObject* parent)
    : QItemDelegate(parent)
{
}

void GridDelegateLayout::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    Q_UNUSED(rect);
    // The focused row keeps its selection highlight and gets no frame: only
    // a white hairline pen is set, nothing is drawn.
    if (painter && (option.state & QStyle::State_HasFocus))
        painter->setPen(QPen(Qt::white, 0));
}
