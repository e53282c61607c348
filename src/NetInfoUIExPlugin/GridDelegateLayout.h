// Item delegate of the navigation tree: draws the rows as QItemDelegate does,
// but never a focus rectangle.
#ifndef GRIDDELEGATELAYOUT_H
#define GRIDDELEGATELAYOUT_H

#include <QItemDelegate>

class GridDelegateLayout : public QItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegateLayout(QObject* parent = nullptr);

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};

#endif // GRIDDELEGATELAYOUT_H
