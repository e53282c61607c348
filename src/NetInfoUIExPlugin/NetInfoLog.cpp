/*
 * Builds the texts of the log lines; the functions only return strings, and the macros that call
 * them do the writing.
 */
#include "NetInfoLog.h"

#include <QTime>

#include <cstring>

Q_LOGGING_CATEGORY(lcNetInfoPlugin, "netinfo.plugin", QtWarningMsg)

namespace NetInfoLog {

QString timeStamp()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
}

QString sourcePath(const char* file)
{
    // The build passes absolute paths; the part below the source root reads better.
    const char* const root = NETINFO_SOURCE_ROOT "/";
    // The compared root ends in "/", so a sibling directory whose name merely begins alike does
    // not match; a path outside the root stays whole.
    const std::size_t rootLength = std::strlen(root);
    if (std::strncmp(file, root, rootLength) == 0)
        file += rootLength;
    return QString::fromUtf8(file);
}

QString stamped(const char* file, const char* function, const QString& text)
{
    // All four texts go in with one call, so a "%1" inside a message is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2: %3: %4").arg(timeStamp(), sourcePath(file), QString::fromUtf8(function), text);
}

QString called(const char* file, const char* function, const char* verb)
{
    return QStringLiteral("%1: %2 %3").arg(sourcePath(file), QString::fromUtf8(function), QString::fromLatin1(verb));
}

QString marked(const char* tag, const char* file, const char* function, int line)
{
    return QStringLiteral("%1: %2: %3: %4 %5")
        .arg(QString::fromLatin1(tag), timeStamp(), sourcePath(file), QString::fromUtf8(function))
        .arg(line);
}

} // namespace NetInfoLog
