/*
 * Paints a tree row in QItemDelegate's order, but takes both the size and the drawing of its text
 * from one kept layout. paint() passes rows that are not plain to the base class; for the others
 * it looks up the layout, measures with it, lets doLayout() place the parts and then draws
 * background, icon, text and focus. The layout reaches drawDisplay() through m_pPainting, because
 * the overridden signature has no room for it. The kept rows, that pointer and the counter are
 * mutable, since painting is const.
 */
#include "GridDelegateLayout.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {
// Rows kept at most: many more than a tree shows. Beyond, the rows of items
// that went are let go with the rest.
const std::size_t MaximumKeptRows = 256;

// The icon's mode and state for a row, as QItemDelegate chooses them.
QIcon::Mode iconMode(QStyle::State state)
{
    // Disabled is tested first, so a row that is both disabled and selected gets the disabled
    // icon.
    if (!(state & QStyle::State_Enabled))
        return QIcon::Disabled;
    if (state & QStyle::State_Selected)
        return QIcon::Selected;
    return QIcon::Normal;
}

QIcon::State iconState(QStyle::State state)
{
    return (state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
}
} // namespace

GridDelegateLayout::GridDelegateLayout(QObject* parent)
    : QItemDelegate(parent)
{
}

GridDelegateLayout::~GridDelegateLayout() = default;

bool GridDelegateLayout::isPlainRow(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Any valid check state counts, even Qt::Unchecked, since it still calls for a box.
    if (!index.isValid() || (option.features & QStyleOptionViewItem::WrapText)
        || index.data(Qt::CheckStateRole).isValid())
        return false;
    const QVariant display = index.data(Qt::DisplayRole);
    const QVariant decoration = index.data(Qt::DecorationRole);
    // A pixmap or colour as decoration goes to the base class, because paint() converts the
    // decoration to QIcon only.
    return display.userType() == QMetaType::QString && RowTextLayout::isSingleLine(display.toString())
        && (!decoration.isValid() || decoration.userType() == QMetaType::QIcon);
}

RowTextLayout* GridDelegateLayout::keptRow(const QModelIndex& index) const
{
    const RowKey key(index.model(), index.internalId(), index.row(), index.column());
    auto found = m_rows.find(key);
    if (found != m_rows.end())
        return found->second.get();
    // Reached only when the lookup failed, so repainting a kept row never empties the map.
    // Clearing destroys every layout handed out before; a returned pointer is good only until the
    // next call.
    if (m_rows.size() >= MaximumKeptRows)
        m_rows.clear();
    return m_rows.emplace(key, std::make_unique<RowTextLayout>()).first->second.get();
}

void GridDelegateLayout::prepare(RowTextLayout* row, const QString& text, const QFont& font,
                                 Qt::LayoutDirection direction) const
{
    if (row->prepare(text, font, direction))
        ++m_nTextLayouts;
}

void GridDelegateLayout::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !isPlainRow(option, index)) {
        // The base class calls the overridden drawDisplay() and drawFocus() from here; m_pPainting
        // is null then, so the text takes the base path too.
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // QItemDelegate's steps, with the text measured by its kept layout.
    const QStyleOptionViewItem opt = setOptions(index, option);
    painter->save();
    if (hasClipping())
        painter->setClipRect(opt.rect);

    QIcon icon;
    QRect decorationRect;
    const QIcon::Mode mode = iconMode(option.state);
    const QIcon::State state = iconState(option.state);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid()) {
        icon = qvariant_cast<QIcon>(decoration);
        decorationRect = QRect(QPoint(0, 0), icon.actualSize(option.decorationSize, mode, state));
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    RowTextLayout* row = keptRow(index);
    prepare(row, text, opt.font, opt.direction);
    const QSizeF textSize = row->size();
    const int textMargin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr) + 1;
    // Rounding up keeps the fit test in drawDisplay() true: with a margin of 3, a text 40.2 wide
    // gives 41 + 6 = 47, and 41 remains once the margins are off. Rounded down, 40 would be too
    // narrow.
    QRect displayRect(0, 0, int(std::ceil(textSize.width())) + 2 * textMargin, int(std::ceil(textSize.height())));
    QRect checkRect;
    // The rectangles go in as sizes and come out placed within opt.rect; checkRect stays empty, as
    // plain rows have no check box.
    doLayout(opt, &checkRect, &decorationRect, &displayRect, false);

    drawBackground(painter, opt, index);
    if (!icon.isNull())
        icon.paint(painter, decorationRect, opt.decorationAlignment, mode, state);
    // Set for this one call only, so that a later row painted by the base class does not meet this
    // row's layout.
    m_pPainting = row;
    drawDisplay(painter, opt, displayRect, text);
    m_pPainting = nullptr;
    drawFocus(painter, opt, displayRect);
    // Also undoes the clip and the pens set by drawDisplay() and drawFocus().
    painter->restore();
}

void GridDelegateLayout::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                     const QString& text) const
{
    RowTextLayout* row = m_pPainting;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = rect.adjusted(textMargin, 0, -textMargin, 0);
    if (row)
        prepare(row, text, option.font, option.direction);
    // QItemDelegate draws what is not a kept row's text: editing frames, and
    // texts it elides or clips because they do not fit.
    if (!row || !painter || (option.state & QStyle::State_Editing) || textRect.width() < row->size().width()
        || textRect.height() < row->size().height()) {
        QItemDelegate::drawDisplay(painter, option, rect, text);
        return;
    }

    // The colours as QItemDelegate sets them.
    QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(group, QPalette::Text));
    }

    const QSize layoutSize(textRect.width(), int(row->size().height()));
    // The layout has the full text width, so this only places it vertically: 14 high in 20 with
    // centred alignment starts 3 below the top. The horizontal alignment is left to draw(), with
    // left and right swapped for right-to-left rows.
    const QRect layoutRect = QStyle::alignedRect(option.direction, option.displayAlignment, layoutSize, textRect);
    row->draw(painter, layoutRect.topLeft(), layoutRect, textRect.width(),
              QStyle::visualAlignment(option.direction, option.displayAlignment));
}

void GridDelegateLayout::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    Q_UNUSED(rect);
    // The focused row keeps its selection highlight and gets no frame: only
    // a white hairline pen is set, nothing is drawn.
    if (painter && (option.state & QStyle::State_HasFocus))
        painter->setPen(QPen(Qt::white, 0));
}
