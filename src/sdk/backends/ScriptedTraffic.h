// Traffic played from a scenario file, second by second (the format is
// described in docs/scenario-format.md). Lines that cannot be read are
// logged and skipped.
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
    // Null and a message when the file cannot be read.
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
