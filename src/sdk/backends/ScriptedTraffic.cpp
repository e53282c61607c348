/*
 * Turns a text scenario into a list of instructions and plays it back one second per call. load()
 * reads the file into memory and hands it to parse(), which drops comments and blank lines and
 * keeps what parseLine() accepts. next() walks that list: m_position is the current instruction
 * and m_secondsDone the seconds already spent on it, both moved on by advance(). There is no lock
 * around this position, so calls to next() must not overlap.
 */
#include "ScriptedTraffic.h"
#include "Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// A whole unsigned decimal number and nothing else.
bool parseCount(const std::string& text, std::uint64_t& value)
{
    // Nineteen digits always fit in 64 bits (the limit is 18446744073709551615), so std::stoull
    // cannot throw. The digit check also refuses signs, which std::stoull would accept.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

// One line of at most ScriptedTraffic::kMaxLineLength characters, without
// its line break; the rest of a longer line is read past and `tooLong` set.
// False at the end of the input.
bool readLine(std::istream& input, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    // Reading from the buffer directly lets an overlong line be consumed while at most
    // kMaxLineLength characters of it are stored.
    std::streambuf* buffer = input.rdbuf();
    if (!buffer)
        return false;
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n')
            return true;
        if (line.size() < ScriptedTraffic::kMaxLineLength)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    // Tells a last line without a line break from the end of the input: "a\nb" gives "a", then
    // "b", then false.
    return any;
}

// The whole file. Opened without blocking and read only when it is a
// regular file, so that a FIFO or a device cannot hang the start.
bool readScenarioFile(const std::string& path, std::string& content, std::string& problem)
{
    const std::string tooLarge = "it is larger than " + std::to_string(ScriptedTraffic::kMaxFileBytes / 1024) + " KiB";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Any problem found here keeps the read loop from starting, and the descriptor is still closed
    // below.
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = "it is not a regular file";
    else if (std::uint64_t(info.st_size) > ScriptedTraffic::kMaxFileBytes)
        problem = tooLarge;
    char buffer[16384];
    while (problem.empty()) {
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        if (length == 0)
            break;
        // An interrupted read sets no problem and appends nothing, so the loop simply tries again.
        if (length < 0 && errno != EINTR)
            problem = std::strerror(errno);
        else if (length > 0)
            content.append(buffer, static_cast<std::size_t>(length));
        // Checked after every read, so a growing file never puts more than one buffer beyond the
        // limit into memory.
        if (content.size() > ScriptedTraffic::kMaxFileBytes) // grown while read
            problem = tooLarge;
    }
    ::close(fd);
    return problem.empty();
}

} // namespace

std::unique_ptr<ScriptedTraffic> ScriptedTraffic::load(const std::string& path, std::string* error)
{
    std::string content;
    std::string problem;
    // Only reading can fail. A file without a single usable line still gives an object, with an
    // empty script.
    if (!readScenarioFile(path, content, problem)) {
        if (error)
            *error = "cannot read the scenario file \"" + path + "\": " + problem;
        return nullptr;
    }
    std::istringstream input(content);
    return parse(input, path);
}

std::unique_ptr<ScriptedTraffic> ScriptedTraffic::parse(std::istream& input, const std::string& source)
{
    std::unique_ptr<ScriptedTraffic> traffic(new ScriptedTraffic);
    std::string line;
    bool tooLong = false;
    int lineNumber = 0;
    int skipped = 0;
    // Every skipped line is counted, but only the first kLoggedSkips are logged, so a wrong file
    // cannot flood the log.
    const auto skip = [&](const std::string& problem) {
        if (++skipped <= kLoggedSkips)
            logWarning(source + ":" + std::to_string(lineNumber) + ": " + problem + "; line skipped");
    };
    while (readLine(input, line, tooLong)) {
        ++lineNumber;
        // Tested before comments are removed, so a line that is too long only because of its
        // comment is skipped too.
        if (tooLong) {
            skip("longer than " + std::to_string(kMaxLineLength) + " characters");
            continue;
        }
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        // Blank is whatever the word reader skips, vertical tabs and form feeds too.
        if (line.find_first_not_of(" \t\r\v\f") == std::string::npos)
            continue;
        // Fresh for each line, so that the defaults, above all seconds = 1, hold wherever
        // parseLine() sets nothing.
        Instruction instruction;
        std::string problem;
        if (parseLine(line, instruction, problem))
            traffic->m_script.push_back(instruction);
        else
            skip(problem);
    }
    // With 8 bad lines, 5 are logged and this adds "3 more lines skipped, 8 in all".
    if (skipped > kLoggedSkips)
        logWarning(source + ": " + std::to_string(skipped - kLoggedSkips) + " more lines skipped, "
                   + std::to_string(skipped) + " in all");
    return traffic;
}

bool ScriptedTraffic::parseLine(const std::string& line, Instruction& instruction, std::string& problem)
{
    std::istringstream words(line);
    std::vector<std::string> fields;
    // Splitting at white space also drops the carriage return of a Windows line ending.
    for (std::string word; words >> word;)
        fields.push_back(word);

    if (fields.empty()) {
        problem = "not a scenario instruction";
        return false;
    }
    using Kind = Instruction::Kind;
    const std::string& first = fields.front();
    // These keep seconds at 1, so a single advance() moves past a connect or disconnect.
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
    // Anything else of two or three words is taken as traffic: "100 200 x3" means 100 bytes up and
    // 200 down in each of 3 seconds.
    if (fields.size() == 2 || fields.size() == 3) {
        instruction.kind = Kind::Traffic;
        if (!parseCount(fields[0], instruction.upBytes) || !parseCount(fields[1], instruction.downBytes)) {
            problem = "expected the uploaded and downloaded bytes as whole numbers";
            return false;
        }
        if (instruction.upBytes > kMaxBytesPerSecond || instruction.downBytes > kMaxBytesPerSecond) {
            problem = "more than " + std::to_string(kMaxBytesPerSecond) + " bytes in a second";
            return false;
        }
        // The size test makes sure a digit can follow the x; "x" and "x0" are both refused.
        // Without a third word the traffic lasts one second.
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

// Plays one second. `connected` is the caller's state on entry; a connect met on the way counts at
// once, so the traffic after it belongs to the same second. Past the end of a script without a
// loop, each call returns an empty step.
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
            // Ends the second and replaces a connect taken earlier in the same call, so the caller
            // sees only the disconnect.
            step.change = TrafficStep::Change::Disconnect;
            advance(instruction);
            return step;
        case Kind::Loop:
            // Sets the position itself, because advance() would step past the loop instead of back
            // to the start.
            m_position = 0;
            m_secondsDone = 0;
            continue;
        case Kind::Wait:
            // Waiting counts down whether or not there is a connection, unlike traffic.
            advance(instruction);
            return step;
        case Kind::Traffic:
            // Traffic waits for a connection.
            if (connected) {
                // Without a connection neither the bytes nor the position move, so the traffic is
                // held back, not lost.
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
    // For a repeat of x3 the count goes 1, 2, 3, and the third call moves on to the next
    // instruction with the count back at 0.
    if (++m_secondsDone >= instruction.seconds) {
        ++m_position;
        m_secondsDone = 0;
    }
}

} // namespace vorn
