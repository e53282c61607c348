/*
 * Passes connect and disconnect requests to the device and turns its reports into signals. A
 * request never changes the state here; only deviceReported() does.
 */
#include "DialupStandIn.h"

#include "control/VornSdkControl.h"

DialupStandIn::DialupStandIn(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DialupStandIn"));
}

void DialupStandIn::connectDialup()
{
    VornControl::setDeviceConnected(true);
}

void DialupStandIn::disconnectDialup()
{
    m_bDisconnectAsked = true;
    VornControl::setDeviceConnected(false);
}

// A repeated report returns before the request flag is cleared, so a pending disconnect still
// explains the next real change. The drop is worked out before the old state is overwritten.
void DialupStandIn::deviceReported(bool connected)
{
    if (m_reported && connected == m_connected)
        return;
    const bool dropped = m_connected && !connected && !m_bDisconnectAsked;
    // A request counts for the next change only.
    m_bDisconnectAsked = false;
    m_connected = connected;
    m_reported = true;
    emit stateChanged(state());
    if (dropped)
        emit droppedByItself();
}
