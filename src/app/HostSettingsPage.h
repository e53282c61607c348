// A page of the host's own in its settings dialog, beside the plug-in's.
#ifndef HOSTSETTINGSPAGE_H
#define HOSTSETTINGSPAGE_H

#include <QWidget>

class HostSettingsPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The name in the dialog's list, in the current language.
    virtual QString title() const = 0;
    // Shows the stored values; called each time the dialog opens.
    virtual void load() = 0;
    // Stores the values. False keeps the dialog open; the page says why.
    virtual bool apply() = 0;
};

#endif // HOSTSETTINGSPAGE_H
