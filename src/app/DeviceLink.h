// The host's link to the device SDK: it selects the device, hands the
// device's connection changes to the dial-up stand-in and its notices to
// the host in the GUI thread, tells the device where the user's weeks and
// months begin and which access point a modem dials, and shuts the device
// down on quit.
#ifndef DEVICELINK_H
#define DEVICELINK_H

#include "control/VornSdkControl.h"

#include <QObject>
#include <QString>

class DialupStandIn;

class DeviceLink : public QObject
{
    Q_OBJECT

public:
    explicit DeviceLink(QObject* parent = nullptr);
    ~DeviceLink() override;

    // Makes the described device the active one; empty fields come from the
    // environment, then from the SDK's defaults. False and a message otherwise.
    static bool selectDevice(const VornControl::BackendOptions& options, QString* error);

    // Starts forwarding: the device's connection state to `dialup`, and the
    // period starts and the access point name of the host's settings to the
    // device, now and on change.
    void attach(DialupStandIn* dialup);
    // Ends the forwarding, then stops the device and writes its history.
    void detach();

signals:
    // In the GUI thread, whenever what the user should be told changes.
    void noticesChanged(const VornControl::DeviceNotices& notices);

private:
    static void forwardPeriodStarts();
    static void forwardAccessPointName();

    bool m_bAttached = false;
};

#endif // DEVICELINK_H
