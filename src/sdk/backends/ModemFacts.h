// What ModemManager's numbers mean to a user of the "mm" device: the radio
// generation of an access-technology mask, the modem a selector picks, and
// the names it gives to things. No D-Bus here.
#ifndef VORN_MODEMFACTS_H
#define VORN_MODEMFACTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {
namespace modem {

// ModemManager's modem states.
enum State : int {
    StateFailed = -1,
    StateUnknown = 0,
    StateInitializing = 1,
    StateLocked = 2,
    StateDisabled = 3,
    StateDisabling = 4,
    StateEnabling = 5,
    StateEnabled = 6,
    StateSearching = 7,
    StateRegistered = 8,
    StateDisconnecting = 9,
    StateConnecting = 10,
    StateConnected = 11
};

// "2G", "3G", "4G" or "5G" for ModemManager's "AccessTechnologies" bits: the
// newest generation among them, since a modem on a 5G non-standalone cell
// reports LTE and 5GNR together. Empty when no bit names a radio.
std::string generationOf(std::uint32_t accessTechnologies);

struct Candidate
{
    std::string path;        // the modem's object path
    std::string equipmentId; // its "EquipmentIdentifier"
};
// The index of the modem to use: the one whose equipment identifier or
// object path is the selector, or with no selector the one of the lowest
// object path number (the one plugged in first). -1 when none fits.
int pickModem(const std::vector<Candidate>& modems, const std::string& selector);

// A text of the modem as an ASCII name (the customisation name): printable
// ASCII only, runs of blanks as one, at most `limit` characters.
std::string asciiName(const std::string& text, std::size_t limit);

} // namespace modem
} // namespace vorn

#endif // VORN_MODEMFACTS_H
