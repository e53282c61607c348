#include "Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace vorn {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& installedSink()
{
    static LogSink sink;
    return sink;
}

void writeToStderr(const std::string& message)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    std::fprintf(stderr, "%s:%03lld vornsdk: %s\n", stamp, static_cast<long long>(millis), message.c_str());
}

} // namespace

void logWarning(const std::string& message)
{
    // Held during the call: lines of different threads do not interleave,
    // and a sink being replaced is not called any more once that returns.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (!installedSink()) {
        writeToStderr(message);
        return;
    }
    // A sink that throws must not take the SDK call that logs down with it.
    try {
        installedSink()(LogLevel::Warning, message);
    } catch (...) {
        writeToStderr(message);
    }
}

void setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    installedSink() = std::move(sink);
}

} // namespace vorn
