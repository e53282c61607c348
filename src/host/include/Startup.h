#ifndef STARTUP_H
#define STARTUP_H

#include "HostCoreGlobal.h"

class IPluginContainer;

class HOSTCORE_EXPORT Startup
{
public:
    // The host's plug-in container, or null before the host registered one.
    static IPluginContainer* GetPluginContainer();
};

#endif // STARTUP_H
