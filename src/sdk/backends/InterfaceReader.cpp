#include "InterfaceReader.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// A small sysfs attribute, without its line break; false when unreadable.
bool readAttribute(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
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

InterfaceReader::Reading InterfaceReader::read() const
{
    Reading reading;
    reading.present = readNumber(m_rxPath, reading.rxBytes, 10) && readNumber(m_txPath, reading.txBytes, 10);
    if (!reading.present)
        return reading;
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

bool InterfaceReader::exists() const
{
    return isDirectory(m_directory);
}

bool InterfaceReader::isWireless() const
{
    return isDirectory(m_directory + "/wireless") || isDirectory(m_directory + "/phy80211");
}

std::uint64_t CounterTracker::advance(std::uint64_t reading)
{
    // A 32-bit counter wraps only from near its top to near zero.
    constexpr std::uint64_t kWrap = std::uint64_t(1) << 32;
    constexpr std::uint64_t kWrapWindow = std::uint64_t(1) << 28;

    std::uint64_t delta = 0;
    if (!m_hasBase) {
        m_hasBase = true;
    } else if (reading >= m_last) {
        delta = reading - m_last;
    } else if (m_last < kWrap && m_last >= kWrap - kWrapWindow && reading < kWrapWindow) {
        delta = kWrap - m_last + reading;
    } else {
        // The counter started again from zero (driver reset, interface re-created).
        delta = reading;
    }
    m_last = reading;
    return delta;
}

} // namespace vorn
