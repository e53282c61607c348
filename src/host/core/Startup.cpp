/*
 * Hands out the container pointer last stored through setPluginContainer.
 */
#include "Startup.h"
#include "HostCoreState.h"

IPluginContainer* Startup::GetPluginContainer()
{
    return hostCoreState().container;
}
