#include "HostNotifyService.h"
#include "PluginInterfaces.h"
#include "Startup.h"

namespace {
// The flags the host expects when the service is asked for.
const int NotifyServiceFlags = 0x2011;
}

namespace HostNotifyService {

QObject* object()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    return container ? container->GetPlugin(QString::fromLatin1(HostPluginId::NotifyService), NotifyServiceFlags)
                     : nullptr;
}

INotifyService* service()
{
    return qobject_cast<INotifyService*>(object());
}

} // namespace HostNotifyService
