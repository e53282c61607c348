#ifndef CHANGE_H
#define CHANGE_H

#include "HostCoreGlobal.h"
#include <QString>

class HOSTCORE_EXPORT Change
{
public:
    // The translated text of a resource key in the given context; the key
    // itself when no installed translation knows it.
    static QString tr(const QString& key, const QString& context);
};

#endif // CHANGE_H
