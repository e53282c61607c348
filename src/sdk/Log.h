// The SDK's log lines. They go to the sink the host installed through the
// control surface (VornControl::setLogSink), else to stderr, stamped with the
// time and the library's name.
#ifndef VORN_LOG_H
#define VORN_LOG_H

#include "control/VornSdkControl.h"

#include <string>

namespace vorn {

using LogLevel = VornControl::LogLevel;
using LogSink = VornControl::LogSink;

void logWarning(const std::string& message);

// An empty sink restores stderr. Returns when no call of the old sink runs.
void setLogSink(LogSink sink);

} // namespace vorn

#endif // VORN_LOG_H
