// Who a device is to the history: a key that stays the same for the same
// device from one start to the next, and a name to show for it. Each device
// records under its own key, so that the traffic of one never counts for
// another.
#ifndef VORN_DEVICEIDENTITY_H
#define VORN_DEVICEIDENTITY_H

#include <string>

namespace vorn {

struct DeviceIdentity
{
    // "sim" for the simulated modem; "mac:<address>" for a network interface
    // with a permanent hardware address, else "iface:<name>"; "modem:<id>"
    // for a ModemManager modem by its equipment identifier; "unknown" for
    // the history written before devices were told apart.
    std::string key;
    std::string label;

    bool operator==(const DeviceIdentity& other) const { return key == other.key && label == other.label; }
    bool operator!=(const DeviceIdentity& other) const { return !(*this == other); }
};

// The keys and names of the devices that have no hardware of their own.
namespace DeviceKeys {
const char* const Simulated = "sim";
const char* const SimulatedLabel = "Simulated modem";
const char* const ModemPrefix = "modem:";
// A modem that does not tell its equipment identifier.
const char* const Modem = "modem";
const char* const ModemLabel = "Modem";
const char* const Unknown = "unknown";
const char* const UnknownLabel = "Unknown device";
} // namespace DeviceKeys

} // namespace vorn

#endif // VORN_DEVICEIDENTITY_H
