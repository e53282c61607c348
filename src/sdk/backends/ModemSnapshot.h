// What the ModemManager link knows at one moment: the facts the host shows,
// and the connected bearer that the "mm" device counts the traffic of.
#ifndef VORN_MODEMSNAPSHOT_H
#define VORN_MODEMSNAPSHOT_H

#include "control/VornSdkControl.h"

#include <cstdint>
#include <string>

namespace vorn {

struct ModemSnapshot
{
    // Everything but the kind and the interface counted from, which the
    // device adds.
    VornControl::DeviceStatus status;

    // The connected bearer, while status.connected.
    std::string bearerPath;
    std::string bearerInterface;         // its "Interface": a network interface, or a tty for PPP
    std::string networkManagerInterface; // NetworkManager's "IpInterface" of the modem (ppp0, wwan0 ...)
    bool hasStats = false;               // the bearer's "Stats" carry byte counts
    std::uint64_t statsRxBytes = 0;
    std::uint64_t statsTxBytes = 0;
    // Changes with every new connection, so that counters start afresh.
    unsigned connectionSerial = 0;
    // On the link's monotonic clock: when the connection began (from the
    // bearer's "start-date" when it has one).
    std::int64_t connectedSinceMs = 0;
    // The link saw the connection begin, so the bearer's own counts are all
    // of this connection.
    bool sawConnectionBegin = false;
};

} // namespace vorn

#endif // VORN_MODEMSNAPSHOT_H
