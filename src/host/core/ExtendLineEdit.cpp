#include "ExtendLineEdit.h"

#include <QTimer>

ExtendLineEdit::ExtendLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void ExtendLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Selecting at once would be undone by the mouse press that gave the focus.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
