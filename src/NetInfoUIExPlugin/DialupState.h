// What the host's dial-up events (529) have said: whether a dial-up
// connection is up, and whether the one-hour usage notification is armed.
#ifndef DIALUPSTATE_H
#define DIALUPSTATE_H

class DialupState
{
public:
    // No event has reported a state yet.
    static constexpr unsigned int NoState = 0xFFFFFFFFu;

    // Takes one event's state and flag. Returns true when the event brings
    // up a connection in a state other than the one reported before, after
    // which the data warnings count afresh.
    bool report(unsigned int state, unsigned int flag);

    bool isConnected() const { return m_bConnected; }
    bool isUsageNotifyArmed() const { return m_bUsageNotifyArmed; }
    unsigned int state() const { return m_nState; }

    // 1 and 8 count as connected.
    static bool isConnectedState(unsigned int state);

private:
    unsigned int m_nState = NoState;
    bool m_bConnected = false;
    bool m_bUsageNotifyArmed = false;
};

#endif // DIALUPSTATE_H
