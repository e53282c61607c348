// The host's own visible texts are resource keys, translated like the
// plug-in's but in a context of their own.
#ifndef HOSTTEXT_H
#define HOSTTEXT_H

#include <QCoreApplication>
#include <QString>

namespace HostText {

inline const char* context()
{
    return "NetInfoHost";
}

inline QString tr(const char* key)
{
    return QCoreApplication::translate(context(), key);
}

} // namespace HostText

#endif // HOSTTEXT_H
