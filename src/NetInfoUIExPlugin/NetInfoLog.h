// One shape for every log line of the plug-in: the time "hh:mm:ss:zzz", the
// source file (relative to the source tree) and the function, then the text.
#ifndef NETINFOLOG_H
#define NETINFOLOG_H

#include <QDebug>
#include <QString>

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

#define NETINFO_LOG(text) qDebug().noquote() << NetInfoLog::stamped(__FILE__, __func__, (text))
#define NETINFO_WARN(text) qWarning().noquote() << NetInfoLog::stamped(__FILE__, __func__, (text))
#define NETINFO_ENTERED() NETINFO_LOG(QStringLiteral("Entered"))
#define NETINFO_EXIT() NETINFO_LOG(QStringLiteral("Exit"))
#define NETINFO_OUT_OF_MEMORY() NETINFO_WARN(QStringLiteral("Out of Memory"))
#define NETINFO_CALLED(function) qDebug().noquote() << NetInfoLog::called(__FILE__, (function))
#define NETINFO_EXITED(function) qDebug().noquote() << NetInfoLog::called(__FILE__, (function), "exit")
#define NETINFO_START() qDebug().noquote() << NetInfoLog::marked("Start", __FILE__, __func__, __LINE__)
#define NETINFO_END() qDebug().noquote() << NetInfoLog::marked("End  ", __FILE__, __func__, __LINE__)
#define NETINFO_ARG_NULL() qWarning().noquote() << NetInfoLog::marked("Arg is NULL", __FILE__, __func__, __LINE__)

#endif // NETINFOLOG_H
