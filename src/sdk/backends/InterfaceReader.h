// Reads a Linux network interface's state and byte counters from its sysfs
// directory (<root>/<name>, where root stands for /sys/class/net). Only
// regular files are read, and none of them can block: a FIFO or a device in
// the tree counts as unreadable.
#ifndef VORN_INTERFACEREADER_H
#define VORN_INTERFACEREADER_H

#include "DeviceIdentity.h"

#include <cstdint>
#include <string>

namespace vorn {

class InterfaceReader
{
public:
    struct Reading
    {
        bool present = false; // both counters could be read
        bool up = false;      // the interface carries traffic (operstate)
        std::uint64_t rxBytes = 0;
        std::uint64_t txBytes = 0;
        std::int64_t ifindex = -1; // the kernel's number for this interface; -1 when unknown
    };

    InterfaceReader(std::string sysfsRoot, std::string name);

    // What the kernel accepts as an interface name; nothing that leaves the
    // sysfs root.
    static bool isValidName(const std::string& name);
    // True on a 32-bit kernel, whose interface counters wrap at 2^32; a
    // 64-bit kernel keeps 64-bit counters.
    static bool kernelHas32BitCounters();

    Reading read() const;
    // The speed the link reports, in bytes per second; 0 when it reports
    // none (point-to-point links, modems, a link that is down).
    std::uint64_t linkBytesPerSecond() const;
    bool exists() const;
    bool isWireless() const;
    // Who the interface is from one start to the next: its permanent
    // hardware address where it has one (so that a renamed interface keeps
    // its history), else its name.
    DeviceIdentity identity() const;
    const std::string& name() const { return m_name; }
    const std::string& directory() const { return m_directory; }

private:
    std::string m_name;
    std::string m_directory;
    std::string m_rxPath;
    std::string m_txPath;
    std::string m_operstatePath;
    std::string m_flagsPath;
    std::string m_ifindexPath;
    std::string m_speedPath;
};

} // namespace vorn

#endif // VORN_INTERFACEREADER_H
