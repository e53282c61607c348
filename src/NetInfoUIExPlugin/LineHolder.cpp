/*
 * Keeps one label stretched over a widget of fixed height, at construction and on each resize.
 */
#include "LineHolder.h"

#include <QLabel>

LineHolder::LineHolder(QLabel* label, int height, QWidget* parent)
    : QWidget(parent)
    , m_pLabel(label)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setParent(this);
    label->setGeometry(rect());
}

QSize LineHolder::sizeHint() const
{
    // Width 0 makes no demand, so the layout decides the width.
    return QSize(0, height());
}

QSize LineHolder::minimumSizeHint() const
{
    return sizeHint();
}

void LineHolder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pLabel->setGeometry(rect());
}
