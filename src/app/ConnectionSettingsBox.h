// The host's own part of its settings dialog: the access point name that a
// modem dials with, kept in the host's settings ("modem", "apn") and handed
// to the device from there.
#ifndef CONNECTIONSETTINGSBOX_H
#define CONNECTIONSETTINGSBOX_H

#include <QGroupBox>

class QLabel;
class QLineEdit;

class ConnectionSettingsBox : public QGroupBox
{
    Q_OBJECT

public:
    static const char* const Group;
    static const char* const ApnKey;

    explicit ConnectionSettingsBox(QWidget* parent = nullptr);

    // The stored value into the field, and the field's into the settings.
    void load();
    void save();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pApnLabel = nullptr;
    QLineEdit* m_pApn = nullptr;
};

#endif // CONNECTIONSETTINGSBOX_H
