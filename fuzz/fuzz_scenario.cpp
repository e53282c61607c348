// The simulated modem's scenario reader, and playing what it read: no
// second may carry more than the history's sums can hold for a century.
#include "backends/ScriptedTraffic.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    auto script = vorn::ScriptedTraffic::parse(input, "fuzz");
    if (!script)
        return 0;
    // A bounded number of seconds: a script may loop or wait for ever.
    bool connected = false;
    for (int second = 0; second < 2000; ++second) {
        const vorn::TrafficStep step = script->next(connected);
        connected = (second % 7) != 0;
        if (step.upBytes > vorn::ScriptedTraffic::kMaxBytesPerSecond
            || step.downBytes > vorn::ScriptedTraffic::kMaxBytesPerSecond)
            std::abort();
    }
    return 0;
}
