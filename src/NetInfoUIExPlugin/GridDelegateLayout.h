// Item delegate of the navigation tree: draws the rows as QItemDelegate does,
// but never a focus rectangle. Each row keeps its laid-out text: a row that
// is painted again with the text it had is not shaped again, and a row with
// a new text is shaped once, where QItemDelegate shapes it three times (to
// measure it, to lay it out and to draw it).
#ifndef GRIDDELEGATELAYOUT_H
#define GRIDDELEGATELAYOUT_H

#include "RowTextLayout.h"

#include <QItemDelegate>

#include <map>
#include <memory>
#include <tuple>

class GridDelegateLayout : public QItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegateLayout(QObject* parent = nullptr);
    ~GridDelegateLayout() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How many times the rows' texts have been shaped so far.
    int textLayouts() const { return m_nTextLayouts; }

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    // A row by its model, its item and its place under its parent. A key
    // that a later row takes over costs a layout, never a wrong text: a kept
    // layout is used only for the text, font and direction it was made for.
    using RowKey = std::tuple<const QAbstractItemModel*, quintptr, int, int>;

    // Rows of one line of text with an icon or none, unwrapped and without
    // a check box: the tree's rows. QItemDelegate paints any other.
    static bool isPlainRow(const QStyleOptionViewItem& option, const QModelIndex& index);
    RowTextLayout* keptRow(const QModelIndex& index) const;
    void prepare(RowTextLayout* row, const QString& text, const QFont& font, Qt::LayoutDirection direction) const;

    mutable std::map<RowKey, std::unique_ptr<RowTextLayout>> m_rows;
    // The row that paint() draws, for its call of drawDisplay().
    mutable RowTextLayout* m_pPainting = nullptr;
    mutable int m_nTextLayouts = 0;
};

#endif // GRIDDELEGATELAYOUT_H
