#include "InterfaceReader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vorn {

namespace {

// A small sysfs attribute, without its line break; false when unreadable or
// not a regular file. Opened without blocking, so that a FIFO put in its
// place cannot hang the reading thread.
bool readAttribute(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[64];
    const ssize_t length = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (length < 0)
        return false;
    text.assign(buffer, static_cast<std::size_t>(length));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return true;
}

bool readNumber(const std::string& path, std::uint64_t& value, int base)
{
    std::string text;
    if (!readAttribute(path, text) || text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, base);
    return errno == 0 && end && *end == '\0' && text[0] != '-';
}

// Colon-separated hexadecimal octets, six at least, not all zero.
bool isHardwareAddress(const std::string& address)
{
    int octets = 0;
    bool nonZero = false;
    for (std::size_t i = 0; i < address.size(); i += 3) {
        if (i + 2 > address.size() || !std::isxdigit(static_cast<unsigned char>(address[i]))
            || !std::isxdigit(static_cast<unsigned char>(address[i + 1]))
            || (i + 2 < address.size() && address[i + 2] != ':'))
            return false;
        nonZero = nonZero || address[i] != '0' || address[i + 1] != '0';
        ++octets;
    }
    return octets >= 6 && nonZero;
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

InterfaceReader::InterfaceReader(std::string sysfsRoot, std::string name)
    : m_name(std::move(name))
    , m_directory(std::move(sysfsRoot) + "/" + m_name)
    , m_rxPath(m_directory + "/statistics/rx_bytes")
    , m_txPath(m_directory + "/statistics/tx_bytes")
    , m_operstatePath(m_directory + "/operstate")
    , m_flagsPath(m_directory + "/flags")
    , m_ifindexPath(m_directory + "/ifindex")
    , m_speedPath(m_directory + "/speed")
{
}

bool InterfaceReader::isValidName(const std::string& name)
{
    if (name.empty() || name.size() > 15 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        if (c == '/' || c == ':' || c <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}

bool InterfaceReader::kernelHas32BitCounters()
{
    // The machine the kernel runs as, not this process: a 32-bit program
    // on a 64-bit kernel still reads 64-bit counters.
    struct utsname system {};
    if (::uname(&system) != 0)
        return sizeof(long) < 8;
    const std::string machine = system.machine;
    for (const char* wide : {"64", "s390x", "alpha"}) {
        if (machine.find(wide) != std::string::npos)
            return false;
    }
    return true;
}

InterfaceReader::Reading InterfaceReader::read() const
{
    Reading reading;
    reading.present = readNumber(m_rxPath, reading.rxBytes, 10) && readNumber(m_txPath, reading.txBytes, 10);
    if (!reading.present)
        return reading;
    std::uint64_t ifindex = 0;
    if (readNumber(m_ifindexPath, ifindex, 10) && ifindex <= std::uint64_t(INT64_MAX))
        reading.ifindex = static_cast<std::int64_t>(ifindex);
    std::string state;
    readAttribute(m_operstatePath, state);
    if (state == "up") {
        reading.up = true;
    } else if (state == "unknown") {
        // Loopback and point-to-point links report no state of their own:
        // then the administrative flag decides (IFF_UP).
        std::uint64_t flags = 0;
        reading.up = !readNumber(m_flagsPath, flags, 16) || (flags & 0x1) != 0;
    }
    return reading;
}

std::uint64_t InterfaceReader::linkBytesPerSecond() const
{
    // Megabits per second; -1 or an error where the link knows none.
    std::uint64_t megabits = 0;
    if (!readNumber(m_speedPath, megabits, 10) || megabits > 100000000)
        return 0;
    return megabits * 125000;
}

bool InterfaceReader::exists() const
{
    return isDirectory(m_directory);
}

DeviceIdentity InterfaceReader::identity() const
{
    // addr_assign_type 0: the address the hardware came with, not a random
    // or a set one.
    std::string address;
    std::string assignType;
    if (readAttribute(m_directory + "/address", address) && readAttribute(m_directory + "/addr_assign_type", assignType)
        && assignType == "0" && isHardwareAddress(address)) {
        for (char& c : address)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return {"mac:" + address, m_name + " (" + address + ")"};
    }
    return {"iface:" + m_name, m_name};
}

bool InterfaceReader::isWireless() const
{
    return isDirectory(m_directory + "/wireless") || isDirectory(m_directory + "/phy80211");
}

} // namespace vorn
