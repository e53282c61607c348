/*
 * Turns ModemManager's raw values into short plain ones, without state or I/O. A technology mask
 * becomes a generation label, a list of candidates becomes the index of one modem, and free text
 * becomes a short ASCII name; input that fits nothing gives an empty string or -1.
 */
#include "ModemFacts.h"

#include <cstdlib>
#include <limits>

namespace vorn {
namespace modem {

namespace {

// Bits of ModemManager's MMModemAccessTechnology.
enum : std::uint32_t {
    Gsm = 1u << 1,
    GsmCompact = 1u << 2,
    Gprs = 1u << 3,
    Edge = 1u << 4,
    Umts = 1u << 5,
    Hsdpa = 1u << 6,
    Hsupa = 1u << 7,
    Hspa = 1u << 8,
    HspaPlus = 1u << 9,
    OneXRtt = 1u << 10,
    Evdo0 = 1u << 11,
    EvdoA = 1u << 12,
    EvdoB = 1u << 13,
    Lte = 1u << 14,
    FiveGNr = 1u << 15,
    LteCatM = 1u << 16,
    LteNbIot = 1u << 17,
    Any = 0xFFFFFFFFu
};

// The number at the end of a path such as /org/freedesktop/ModemManager1/Modem/12.
unsigned long long pathNumber(const std::string& path)
{
    // A tail that is empty or not all digits gives the largest value, so such a path sorts behind
    // the numbered ones.
    const std::size_t slash = path.rfind('/');
    const std::string tail = slash == std::string::npos ? path : path.substr(slash + 1);
    if (tail.empty() || tail.find_first_not_of("0123456789") != std::string::npos)
        return std::numeric_limits<unsigned long long>::max();
    return std::strtoull(tail.c_str(), nullptr, 10);
}

} // namespace

std::string generationOf(std::uint32_t bits)
{
    // "Any" is a filter value, never a technology in use.
    if (bits == Any)
        return std::string();
    // Tested from the newest down, so the first hit wins: Lte and FiveGNr together (0xC000) give
    // "5G".
    if (bits & FiveGNr)
        return "5G";
    if (bits & (Lte | LteCatM | LteNbIot))
        return "4G";
    if (bits & (Umts | Hsdpa | Hsupa | Hspa | HspaPlus | Evdo0 | EvdoA | EvdoB))
        return "3G";
    if (bits & (Gsm | GsmCompact | Gprs | Edge | OneXRtt))
        return "2G";
    return std::string();
}

int pickModem(const std::vector<Candidate>& modems, const std::string& selector)
{
    int best = -1;
    for (std::size_t i = 0; i < modems.size(); ++i) {
        const Candidate& modem = modems[i];
        if (!selector.empty()) {
            if (modem.path == selector || (!modem.equipmentId.empty() && modem.equipmentId == selector))
                return static_cast<int>(i);
            continue;
        }
        // Compared as numbers, so Modem/9 comes before Modem/10, which a comparison of strings
        // would turn round. On a tie the earlier candidate stays.
        if (best < 0 || pathNumber(modem.path) < pathNumber(modems[static_cast<std::size_t>(best)].path))
            best = static_cast<int>(i);
    }
    return best;
}

std::string asciiName(const std::string& text, std::size_t limit)
{
    std::string result;
    for (const char c : text) {
        if (result.size() >= limit)
            break;
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            // A blank counts only after a visible character: "  A \t B" becomes "A B".
            if (!result.empty() && result.back() != ' ')
                result.push_back(' ');
        } else if (c > ' ' && c < 0x7f) {
            result.push_back(c);
        }
    }
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

} // namespace modem
} // namespace vorn
