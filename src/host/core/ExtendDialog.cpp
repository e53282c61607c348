/*
 * Builds a dialog whose vertical layout holds the widgets it is given.
 */
#include "ExtendDialog.h"

#include <QVBoxLayout>

ExtendDialog::ExtendDialog(QWidget* parent, Qt::WindowFlags flags, int widgetType)
    : QDialog(parent, flags)
    , m_pLayout(new QVBoxLayout(this))
    , m_nWidgetType(widgetType)
{
    setObjectName(QStringLiteral("ExtendDialog"));
    m_pLayout->setContentsMargins(8, 8, 8, 8);
}

void ExtendDialog::AddMainWidget(QWidget* widget)
{
    if (!widget)
        return;
    // The layout makes the dialog the widget's parent, so the dialog deletes it.
    m_pLayout->addWidget(widget);
}
