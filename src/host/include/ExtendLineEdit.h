#ifndef EXTENDLINEEDIT_H
#define EXTENDLINEEDIT_H

#include "HostCoreGlobal.h"
#include <QLineEdit>

// The host's line edit; it selects its whole text when it gets the focus.
class HOSTCORE_EXPORT ExtendLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ExtendLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

#endif // EXTENDLINEEDIT_H
