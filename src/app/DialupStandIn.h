// The host's dial-up plug-in, as far as the network-information plug-in
// meets it: it is present in the container, it connects and disconnects the
// device, and every change of the device's connection is reported to the
// plug-in. The state is the device's own: a Connect counts once the device
// says it is up, and a device may come up or go down by itself.
#ifndef DIALUPSTANDIN_H
#define DIALUPSTANDIN_H

#include <QObject>

class DialupStandIn : public QObject
{
    Q_OBJECT

public:
    // Dial-up states as event 529 reports them.
    enum State : unsigned int {
        StateDisconnected = 0,
        StateConnected = 1
    };

    explicit DialupStandIn(QObject* parent = nullptr);

    bool isConnected() const { return m_connected; }
    unsigned int state() const { return m_connected ? StateConnected : StateDisconnected; }

public slots:
    // The user's Connect and Disconnect, and the plug-in's request to disconnect.
    void connectDialup();
    void disconnectDialup();
    // What the device reports.
    void deviceReported(bool connected);

signals:
    // Only on a change, and once for the first report.
    void stateChanged(unsigned int state);
    // The connection went down without anyone here asking for it.
    void droppedByItself();

private:
    bool m_connected = false;
    bool m_reported = false;
    bool m_bDisconnectAsked = false;
};

#endif // DIALUPSTANDIN_H
