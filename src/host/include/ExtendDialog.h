#ifndef EXTENDDIALOG_H
#define EXTENDDIALOG_H

#include "HostCoreGlobal.h"
#include <QDialog>

class QVBoxLayout;

// The host's framed dialog: it shows one main widget.
class HOSTCORE_EXPORT ExtendDialog : public QDialog
{
    Q_OBJECT
public:
    ExtendDialog(QWidget* parent, Qt::WindowFlags flags, int widgetType);
    void AddMainWidget(QWidget* widget);
    int widgetType() const { return m_nWidgetType; }

private:
    QVBoxLayout* m_pLayout = nullptr;
    int m_nWidgetType = 0;
};

#endif // EXTENDDIALOG_H
