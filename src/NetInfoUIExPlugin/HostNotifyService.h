// The host's notification service, through which the plug-in sends event
// codes to other plug-ins of the host.
#ifndef HOSTNOTIFYSERVICE_H
#define HOSTNOTIFYSERVICE_H

class INotifyService;
class QObject;

namespace HostNotifyService {

// What the host's plug-in container answers for the service's identifier,
// whether or not it is one; null without a container or an answer.
QObject* object();
// The service itself, or null.
INotifyService* service();

} // namespace HostNotifyService

#endif // HOSTNOTIFYSERVICE_H
