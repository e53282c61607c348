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
    VornControl::setDeviceConnected(false);
}

void DialupStandIn::deviceReported(bool connected)
{
    if (m_reported && connected == m_connected)
        return;
    m_connected = connected;
    m_reported = true;
    emit stateChanged(state());
}
