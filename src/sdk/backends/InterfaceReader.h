// Reads a Linux network interface's state and byte counters from its sysfs
// directory (<root>/<name>, where root stands for /sys/class/net).
#ifndef VORN_INTERFACEREADER_H
#define VORN_INTERFACEREADER_H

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
    };

    InterfaceReader(std::string sysfsRoot, std::string name);

    // What the kernel accepts as an interface name; nothing that leaves the
    // sysfs root.
    static bool isValidName(const std::string& name);

    Reading read() const;
    bool exists() const;
    bool isWireless() const;
    const std::string& name() const { return m_name; }
    const std::string& directory() const { return m_directory; }

private:
    std::string m_name;
    std::string m_directory;
    std::string m_rxPath;
    std::string m_txPath;
    std::string m_operstatePath;
    std::string m_flagsPath;
};

// Turns successive readings of a byte counter into the bytes in between,
// through 32-bit wraps and restarts from zero.
class CounterTracker
{
public:
    // The first reading only sets the base and gives 0.
    std::uint64_t advance(std::uint64_t reading);

private:
    bool m_hasBase = false;
    std::uint64_t m_last = 0;
};

} // namespace vorn

#endif // VORN_INTERFACEREADER_H
