// The host's settings page for its life on the desktop: whether the session
// starts it at login, hidden in the tray.
#ifndef DESKTOPSETTINGSPAGE_H
#define DESKTOPSETTINGSPAGE_H

#include "AutostartEntry.h"
#include "HostSettingsPage.h"

class QCheckBox;
class QLabel;

class DesktopSettingsPage : public HostSettingsPage
{
    Q_OBJECT

public:
    explicit DesktopSettingsPage(const AutostartEntry& autostart, QWidget* parent = nullptr);

    QString title() const override;
    void load() override;
    bool apply() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    AutostartEntry m_autostart;
    QCheckBox* m_pAutostart = nullptr;
    QLabel* m_pProblem = nullptr;
};

#endif // DESKTOPSETTINGSPAGE_H
