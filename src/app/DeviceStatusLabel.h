// The device's line in the host's status bar: which device it is ("Simulated
// modem" never looks like a real one), and for a modem its state, radio
// generation, operator and signal ("Connected · 4G · Test Net · 54 %"), or
// why there is none ("No modem found", "ModemManager is not running"). A call
// the daemon refused shows its text until the next call. The SDK tells of
// changes on its own threads; the label reads the status in the GUI thread.
#ifndef DEVICESTATUSLABEL_H
#define DEVICESTATUSLABEL_H

#include "control/VornSdkControl.h"

#include <QLabel>

class DeviceStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DeviceStatusLabel(QWidget* parent = nullptr);
    ~DeviceStatusLabel() override;

    // The line and its tooltip for a status; `showError` adds a refused call's text.
    static QString describe(const VornControl::DeviceStatus& status, bool showError);
    static QString details(const VornControl::DeviceStatus& status);

public slots:
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    unsigned m_errorsBefore = 0; // refused calls from before this window
};

#endif // DEVICESTATUSLABEL_H
