// The SDK's log lines: stderr, stamped with the time and the library's name.
#ifndef VORN_LOG_H
#define VORN_LOG_H

#include <string>

namespace vorn {

void logWarning(const std::string& message);

} // namespace vorn

#endif // VORN_LOG_H
