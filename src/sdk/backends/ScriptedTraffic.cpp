#include "ScriptedTraffic.h"
#include "Log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vorn {

namespace {

// A whole unsigned decimal number and nothing else.
bool parseCount(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

} // namespace

std::unique_ptr<ScriptedTraffic> ScriptedTraffic::load(const std::string& path, std::string* error)
{
    std::ifstream file(path);
    if (!file) {
        if (error)
            *error = "cannot read the scenario file \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    return parse(file, path);
}

std::unique_ptr<ScriptedTraffic> ScriptedTraffic::parse(std::istream& input, const std::string& source)
{
    std::unique_ptr<ScriptedTraffic> traffic(new ScriptedTraffic);
    std::string line;
    int lineNumber = 0;
    while (std::getline(input, line)) {
        ++lineNumber;
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        // Blank is whatever the word reader skips, vertical tabs and form feeds too.
        if (line.find_first_not_of(" \t\r\v\f") == std::string::npos)
            continue;
        Instruction instruction;
        std::string problem;
        if (parseLine(line, instruction, problem))
            traffic->m_script.push_back(instruction);
        else
            logWarning(source + ":" + std::to_string(lineNumber) + ": " + problem + "; line skipped");
    }
    return traffic;
}

bool ScriptedTraffic::parseLine(const std::string& line, Instruction& instruction, std::string& problem)
{
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;)
        fields.push_back(word);

    if (fields.empty()) {
        problem = "not a scenario instruction";
        return false;
    }
    using Kind = Instruction::Kind;
    const std::string& first = fields.front();
    if (first == "connect" || first == "disconnect" || first == "loop") {
        instruction.kind = first == "connect" ? Kind::Connect : first == "disconnect" ? Kind::Disconnect : Kind::Loop;
        if (fields.size() == 1)
            return true;
        problem = "\"" + first + "\" takes nothing after it";
        return false;
    }
    if (first == "wait") {
        instruction.kind = Kind::Wait;
        if (fields.size() == 2 && parseCount(fields[1], instruction.seconds) && instruction.seconds > 0)
            return true;
        problem = "\"wait\" needs a number of seconds above 0";
        return false;
    }
    if (fields.size() == 2 || fields.size() == 3) {
        instruction.kind = Kind::Traffic;
        if (!parseCount(fields[0], instruction.upBytes) || !parseCount(fields[1], instruction.downBytes)) {
            problem = "expected the uploaded and downloaded bytes as whole numbers";
            return false;
        }
        if (fields.size() == 3
            && (fields[2].size() < 2 || fields[2][0] != 'x' || !parseCount(fields[2].substr(1), instruction.seconds)
                || instruction.seconds == 0)) {
            problem = "a repeat is written xN with N above 0";
            return false;
        }
        return true;
    }
    problem = "not a scenario instruction";
    return false;
}

TrafficStep ScriptedTraffic::next(bool connected)
{
    using Kind = Instruction::Kind;
    TrafficStep step;
    // Instructions that take no time run at once; a script of nothing but
    // those plays each of them at most once per second.
    for (std::size_t taken = 0; taken <= m_script.size() && m_position < m_script.size(); ++taken) {
        const Instruction& instruction = m_script[m_position];
        switch (instruction.kind) {
        case Kind::Connect:
            step.change = TrafficStep::Change::Connect;
            connected = true;
            advance(instruction);
            continue;
        case Kind::Disconnect:
            step.change = TrafficStep::Change::Disconnect;
            advance(instruction);
            return step;
        case Kind::Loop:
            m_position = 0;
            m_secondsDone = 0;
            continue;
        case Kind::Wait:
            advance(instruction);
            return step;
        case Kind::Traffic:
            // Traffic waits for a connection.
            if (connected) {
                step.upBytes = instruction.upBytes;
                step.downBytes = instruction.downBytes;
                advance(instruction);
            }
            return step;
        }
    }
    return step;
}

void ScriptedTraffic::advance(const Instruction& instruction)
{
    if (++m_secondsDone >= instruction.seconds) {
        ++m_position;
        m_secondsDone = 0;
    }
}

} // namespace vorn
