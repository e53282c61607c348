// Builds the device backend that the host or the environment asks for.
#ifndef VORN_BACKENDFACTORY_H
#define VORN_BACKENDFACTORY_H

#include "RecordingBackend.h"
#include "control/VornSdkControl.h"

#include <chrono>
#include <memory>
#include <string>

namespace vorn {

// Fills every empty option from the environment (NETINFO_DEVICE,
// NETINFO_IFACE, NETINFO_SYSFS, NETINFO_DB, NETINFO_SCENARIO, NETINFO_MODEM),
// then from the defaults: the "iface" device when an interface is named, else
// "sim"; /sys/class/net; the history file in the user's data directory.
VornControl::BackendOptions resolveBackendOptions(const VornControl::BackendOptions& given);

// What "auto" stands for: "mm" when ModemManager answers on the system bus
// with at least one modem, else "sim". Waits at most this long for the answer.
constexpr std::chrono::milliseconds kAutomaticProbeTimeout{1500};
std::string automaticDeviceKind();

// $XDG_DATA_HOME/netinfo/history.db, else ~/.local/share/netinfo/history.db;
// empty when neither is known.
std::string defaultDatabasePath();

// Null and a message for the user when the kind is unknown or the device
// cannot start (no interface named, a history file that cannot be used, an
// unreadable scenario). A named interface that does not exist yet is
// waited for. Takes the options as they stand; see resolveBackendOptions.
// Who the device of these options is to the history, without starting it.
// False and why for a device that keeps no history (the test device) or an
// unknown kind. Takes the options as they stand.
bool identifyDevice(const VornControl::BackendOptions& options, DeviceIdentity* identity, std::string* error);

std::unique_ptr<Backend> createBackend(const VornControl::BackendOptions& options, const BackendTiming& timing,
                                       std::string* error);

} // namespace vorn

#endif // VORN_BACKENDFACTORY_H
