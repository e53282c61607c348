// One shape for every log line of the plug-in: the time "hh:mm:ss:zzz", the
// source file (relative to the source tree) and the function, then the text.
// The lines go to the logging category "netinfo.plugin": warnings are on,
// debug lines are off unless the rules turn them on
// (QT_LOGGING_RULES="netinfo.*.debug=true"). A line that is off costs a test
// of the category and nothing else: its text is never built.
#ifndef NETINFOLOG_H
#define NETINFOLOG_H

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcNetInfoPlugin)

namespace NetInfoLog {

QString timeStamp();
QString sourcePath(const char* file);
// "hh:mm:ss:zzz: file: function: text"
QString stamped(const char* file, const char* function, const QString& text);
// "file: function called", or another verb such as "exit"
QString called(const char* file, const char* function, const char* verb = "called");
// "<tag>: hh:mm:ss:zzz: file: function line", the shape of the settings code's
// "Start", "End  " and "Arg is NULL" lines.
QString marked(const char* tag, const char* file, const char* function, int line);

} // namespace NetInfoLog

#define NETINFO_LOG(text) qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::stamped(__FILE__, __func__, (text))
#define NETINFO_WARN(text) qCWarning(lcNetInfoPlugin).noquote() << NetInfoLog::stamped(__FILE__, __func__, (text))
#define NETINFO_ENTERED() NETINFO_LOG(QStringLiteral("Entered"))
#define NETINFO_EXIT() NETINFO_LOG(QStringLiteral("Exit"))
#define NETINFO_OUT_OF_MEMORY() NETINFO_WARN(QStringLiteral("Out of Memory"))
#define NETINFO_CALLED(function) qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::called(__FILE__, (function))
#define NETINFO_EXITED(function) qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::called(__FILE__, (function), "exit")
#define NETINFO_START() qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::marked("Start", __FILE__, __func__, __LINE__)
#define NETINFO_END() qCDebug(lcNetInfoPlugin).noquote() << NetInfoLog::marked("End  ", __FILE__, __func__, __LINE__)
#define NETINFO_ARG_NULL() \
    qCWarning(lcNetInfoPlugin).noquote() << NetInfoLog::marked("Arg is NULL", __FILE__, __func__, __LINE__)

#endif // NETINFOLOG_H
