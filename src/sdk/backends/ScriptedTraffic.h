// Traffic played from a scenario file, second by second (the format is
// described in docs/scenario-format.md). Lines that cannot be read are
// skipped; the first few are logged one by one, the rest counted.
#ifndef VORN_SCRIPTEDTRAFFIC_H
#define VORN_SCRIPTEDTRAFFIC_H

#include "TrafficSource.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class ScriptedTraffic : public TrafficSource
{
public:
    // A scenario is a small text file; anything larger is refused.
    static constexpr std::uint64_t kMaxFileBytes = 1024 * 1024;
    // Longer lines are skipped.
    static constexpr std::size_t kMaxLineLength = 1024;
    // The most bytes a second may carry in each direction: at this rate the
    // 64-bit sums of the history hold for a century.
    static constexpr std::uint64_t kMaxBytesPerSecond = 2900000000ULL;
    // Skipped lines logged one by one; later ones are only counted.
    static constexpr int kLoggedSkips = 5;

    // Null and a message when the file cannot be read, is no regular file
    // or is larger than kMaxFileBytes.
    static std::unique_ptr<ScriptedTraffic> load(const std::string& path, std::string* error);
    // `source` names the input in log lines.
    static std::unique_ptr<ScriptedTraffic> parse(std::istream& input, const std::string& source);

    TrafficStep next(bool connected) override;
    std::size_t instructionCount() const { return m_script.size(); }

private:
    struct Instruction
    {
        enum class Kind { Connect, Disconnect, Traffic, Wait, Loop };
        Kind kind = Kind::Traffic;
        std::uint64_t upBytes = 0;
        std::uint64_t downBytes = 0;
        std::uint64_t seconds = 1;
    };
    static bool parseLine(const std::string& line, Instruction& instruction, std::string& problem);
    void advance(const Instruction& instruction);

    std::vector<Instruction> m_script;
    std::size_t m_position = 0;
    std::uint64_t m_secondsDone = 0; // of the instruction at m_position
};

} // namespace vorn

#endif // VORN_SCRIPTEDTRAFFIC_H
