/*
 * Hands the device SDK a sink that turns its debug lines into Qt debug lines and its lines of any
 * other level into warnings, until stop() takes the sink away again.
 */
#include "HostLogging.h"

#include "control/VornSdkControl.h"

Q_LOGGING_CATEGORY(lcSdk, "netinfo.sdk", QtWarningMsg)

namespace HostLogging {

void start(bool verbose)
{
    if (verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("netinfo.*.debug=true\nnetinfo.*.info=true"));
    VornControl::setLogSink([](VornControl::LogLevel level, const std::string& message) {
        const QString text = QString::fromStdString(message);
        if (level == VornControl::LogLevel::Debug)
            qCDebug(lcSdk).noquote() << text;
        else
            qCWarning(lcSdk).noquote() << text;
    });
}

void stop()
{
    VornControl::setLogSink(nullptr);
}

} // namespace HostLogging
