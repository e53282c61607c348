// The host's logging: every line of the host, the plug-in and the device
// goes to a "netinfo.*" logging category. Warnings are on; debug lines are
// off unless --verbose or QT_LOGGING_RULES="netinfo.*.debug=true" turns
// them on.
#ifndef HOSTLOGGING_H
#define HOSTLOGGING_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSdk)

namespace HostLogging {

// Routes the device SDK's lines into "netinfo.sdk"; `verbose` turns on the
// debug and info lines of every netinfo category (rules in QT_LOGGING_RULES
// still take precedence, as Qt orders them).
void start(bool verbose);
// Gives the SDK's lines back to stderr: for its lines after the host's
// categories are gone (the history written at process exit).
void stop();

} // namespace HostLogging

#endif // HOSTLOGGING_H
