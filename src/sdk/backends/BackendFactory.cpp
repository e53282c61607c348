/*
 * Turns a set of device options into a device backend, or into null and a message. The options
 * should pass through resolveBackendOptions first, since createBackend reads them as they stand
 * and an empty kind counts as unknown. createBackend then picks a builder by kind; the builders
 * for recording devices do their own checks, get an opened history store from openStore and hand
 * its ownership to the device. identifyDevice answers from the same options without opening a
 * store.
 */
#include "BackendFactory.h"
#include "GeneratedTraffic.h"
#include "InterfaceDevice.h"
#include "ModemManagerDevice.h"
#include "ScriptedTraffic.h"
#include "SimulatedModem.h"
#include "TestDevice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace vorn {

namespace {

// An unset variable and one set to nothing both give an empty string, so callers need only one
// test.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void fillFromEnvironment(std::string& option, const char* name)
{
    if (option.empty())
        option = environment(name);
}

// Creates the missing directories of a path, private to the user.
bool makeDirectories(const std::string& directory, std::string* error)
{
    // The search starts at index 1 so that the leading slash of an absolute path does not yield an
    // empty part. "/home/u/data" gives "/home", "/home/u" and, once no slash is left, the whole
    // path, which is created before the loop ends.
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part = directory.substr(0, slash);
        // Parents that already exist are the normal case, so EEXIST is no failure.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = "cannot create the directory \"" + part + "\": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

// Directories are created only for the default location; a path the caller gave goes to the store
// unchanged. The result is either an opened store or null, so the builders need no further check.
std::unique_ptr<HistoryStore> openStore(const VornControl::BackendOptions& options, const BackendTiming& timing,
                                        std::string* error)
{
    std::string path = options.databasePath;
    if (path.empty()) {
        path = defaultDatabasePath();
        if (path.empty()) {
            if (error)
                *error = "no place for the history database: set NETINFO_DB, XDG_DATA_HOME or HOME";
            return nullptr;
        }
        // The default path is absolute, so a slash is always found:
        // "/home/u/.local/share/netinfo/history.db" is cut to "/home/u/.local/share/netinfo".
        if (!makeDirectories(path.substr(0, path.rfind('/')), error))
            return nullptr;
    }
    auto store = std::make_unique<HistoryStore>();
    if (!store->open(path, timing.clock->nowSeconds(), error))
        return nullptr;
    return store;
}

std::unique_ptr<Backend> createSimulatedModem(const VornControl::BackendOptions& options,
                                              const BackendTiming& timing, std::string* error)
{
    // The traffic source comes before the store, so a scenario that fails to load leaves the
    // history file untouched. Without a scenario the clock's milliseconds, cut to 32 bits, seed
    // the generator, so runs started at different times differ.
    std::unique_ptr<TrafficSource> traffic;
    if (!options.scenarioPath.empty())
        traffic = ScriptedTraffic::load(options.scenarioPath, error);
    else
        traffic = std::make_unique<GeneratedTraffic>(static_cast<std::uint32_t>(timing.clock->nowMs()));
    if (!traffic)
        return nullptr;
    auto store = openStore(options, timing, error);
    if (!store)
        return nullptr;
    return std::make_unique<SimulatedModem>(std::move(store), std::move(traffic), timing);
}

std::unique_ptr<Backend> createInterfaceDevice(const VornControl::BackendOptions& options,
                                               const BackendTiming& timing, std::string* error)
{
    const std::string& name = options.interfaceName;
    if (name.empty()) {
        if (error)
            *error = "the \"iface\" device needs the name of a network interface (NETINFO_IFACE)";
        return nullptr;
    }
    // The name becomes a part of the sysfs path, so it is checked before a reader is built: a
    // slash or ".." would lead out of the root directory.
    if (!InterfaceReader::isValidName(name)) {
        if (error)
            *error = "\"" + name + "\" is not a valid network interface name";
        return nullptr;
    }
    // An interface that is not there yet (a modem plugged in later) is waited for.
    const std::string root = options.sysfsRoot.empty() ? std::string("/sys/class/net") : options.sysfsRoot;
    InterfaceReader reader(root, name);
    auto store = openStore(options, timing, error);
    if (!store)
        return nullptr;
    return std::make_unique<InterfaceDevice>(InterfaceCounters(std::move(reader)), std::move(store), timing);
}

std::unique_ptr<Backend> createModemManagerDevice(const VornControl::BackendOptions& options,
                                                  const BackendTiming& timing, std::string* error)
{
    // Checked first, so that no history file is opened or created when this device cannot run.
    if (!ModemManagerLink::canRun(error))
        return nullptr;
    auto store = openStore(options, timing, error);
    if (!store)
        return nullptr;
    ModemManagerDevice::Options device;
    device.link.modemSelector = options.modem;
    device.link.clock = timing.clock;
    device.sysfsRoot = options.sysfsRoot;
    return std::make_unique<ModemManagerDevice>(std::move(device), std::move(store), timing);
}

} // namespace

// The answer is not kept here: each call asks again, may block for the whole timeout, and can
// differ once a modem comes or goes.
std::string automaticDeviceKind()
{
    return modemManagerHasModem(std::string(), kAutomaticProbeTimeout) ? "mm" : "sim";
}

std::string defaultDatabasePath()
{
    std::string base = environment("XDG_DATA_HOME");
    // A relative value is treated as unset, because the history would otherwise move with the
    // working directory. With XDG_DATA_HOME "data" and HOME "/home/u" the base is
    // "/home/u/.local/share".
    if (base.empty() || base[0] != '/') {
        const std::string home = environment("HOME");
        if (home.empty() || home[0] != '/')
            return std::string();
        base = home + "/.local/share";
    }
    return base + "/netinfo/history.db";
}

VornControl::BackendOptions resolveBackendOptions(const VornControl::BackendOptions& given)
{
    VornControl::BackendOptions options = given;
    fillFromEnvironment(options.kind, "NETINFO_DEVICE");
    fillFromEnvironment(options.interfaceName, "NETINFO_IFACE");
    fillFromEnvironment(options.sysfsRoot, "NETINFO_SYSFS");
    fillFromEnvironment(options.databasePath, "NETINFO_DB");
    fillFromEnvironment(options.scenarioPath, "NETINFO_SCENARIO");
    fillFromEnvironment(options.modem, "NETINFO_MODEM");
    // Must follow the filling of interfaceName: NETINFO_IFACE alone is enough to select "iface",
    // while an explicit kind wins even when an interface is named. An empty databasePath stays
    // empty here and gets its default in openStore.
    if (options.kind.empty())
        options.kind = options.interfaceName.empty() ? "sim" : "iface";
    if (options.sysfsRoot.empty())
        options.sysfsRoot = "/sys/class/net";
    return options;
}

// Writes the identity only when it returns true and the message only when it returns false; the
// error pointer may be null.
bool identifyDevice(const VornControl::BackendOptions& options, DeviceIdentity* identity, std::string* error)
{
    if (options.kind == "sim") {
        *identity = {DeviceKeys::Simulated, DeviceKeys::SimulatedLabel};
        return true;
    }
    if (options.kind == "iface") {
        if (!InterfaceReader::isValidName(options.interfaceName)) {
            if (error)
                *error = options.interfaceName.empty()
                    ? std::string("the \"iface\" device needs the name of a network interface (NETINFO_IFACE)")
                    : "\"" + options.interfaceName + "\" is not a valid network interface name";
            return false;
        }
        // This reads sysfs now, so the answer depends on what is plugged in: a usable permanent
        // hardware address gives a "mac:" key, while an absent wwan0 gives "iface:wwan0".
        const std::string root = options.sysfsRoot.empty() ? std::string("/sys/class/net") : options.sysfsRoot;
        *identity = InterfaceReader(root, options.interfaceName).identity();
        return true;
    }
    // An empty modem or one that begins with a slash is not taken for an equipment identifier and
    // ends in the message below. "auto" ends there too, as no probe is made here.
    if (options.kind == "mm" && !options.modem.empty() && options.modem[0] != '/') {
        *identity = ModemManagerDevice::identityOf(options.modem, std::string());
        return true;
    }
    if (error) {
        if (options.kind == "test")
            *error = "the test device keeps no history";
        else if (options.kind == "mm" || options.kind == "auto")
            *error = "a modem's history is known by its equipment identifier: name it with --modem, or the history's"
                     " device with --device modem:<identifier>";
        else
            *error = "unknown device \"" + options.kind + "\" (known devices: sim, iface, mm, auto, test)";
    }
    return false;
}

std::unique_ptr<Backend> createBackend(const VornControl::BackendOptions& options, const BackendTiming& timing,
                                       std::string* error)
{
    if (options.kind == "test")
        return std::make_unique<TestDevice>();
    if (options.kind == "sim")
        return createSimulatedModem(options, timing, error);
    if (options.kind == "iface")
        return createInterfaceDevice(options, timing, error);
    if (options.kind == "mm")
        return createModemManagerDevice(options, timing, error);
    if (options.kind == "auto") {
        // The copy changes only the kind. The recursion is one level deep, because
        // automaticDeviceKind returns "mm" or "sim" and never "auto".
        VornControl::BackendOptions chosen = options;
        chosen.kind = automaticDeviceKind();
        return createBackend(chosen, timing, error);
    }
    if (error)
        *error = "unknown device \"" + options.kind + "\" (known devices: sim, iface, mm, auto, test)";
    return nullptr;
}

} // namespace vorn
