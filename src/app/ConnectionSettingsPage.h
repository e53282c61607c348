// The host's settings page for the modem's connection: the access point name
// that a modem dials with, kept in the host's settings ("modem", "apn") and
// handed to the device from there.
#ifndef CONNECTIONSETTINGSPAGE_H
#define CONNECTIONSETTINGSPAGE_H

#include "HostSettingsPage.h"

class QLabel;
class QLineEdit;

class ConnectionSettingsPage : public HostSettingsPage
{
    Q_OBJECT

public:
    static const char* const Group;
    static const char* const ApnKey;

    explicit ConnectionSettingsPage(QWidget* parent = nullptr);

    QString title() const override;
    // The stored value into the field, and the field's into the settings.
    void load() override;
    bool apply() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pApnLabel = nullptr;
    QLineEdit* m_pApn = nullptr;
};

#endif // CONNECTIONSETTINGSPAGE_H
