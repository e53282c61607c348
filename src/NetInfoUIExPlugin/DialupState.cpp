#include "DialupState.h"

bool DialupState::isConnectedState(unsigned int state)
{
    return state == 1 || state == 8;
}

bool DialupState::report(unsigned int state, unsigned int flag)
{
    m_bConnected = isConnectedState(state);
    const bool newConnection = m_bConnected && state != m_nState;
    m_nState = state;
    // Only a state the user caused (flag other than 1) arms or disarms the
    // one-hour usage notification.
    if (flag != 1) {
        if (state == 1)
            m_bUsageNotifyArmed = true;
        else if (state == 0)
            m_bUsageNotifyArmed = false;
    }
    return newConnection;
}
