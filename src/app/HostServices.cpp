/*
 * Publishes a plug-in container to the core library and turns the codes that plug-ins send through
 * its notification service into signals of the host. A call reaches deliver() through the
 * service's handler; code and target must both match for the host to act. Signals are emitted from
 * the event loop, so a receiver may change windows or the connection without doing so inside the
 * plug-in's call.
 */
#include "HostServices.h"
#include "DialupStandIn.h"

#include <QLoggingCategory>

// The one-hour notification is an info line; the debug lines are off by default.
Q_LOGGING_CATEGORY(lcHostServices, "netinfo.host.services", QtInfoMsg)

HostServices::HostServices(DialupStandIn* dialup, QObject* parent)
    : QObject(parent)
    , m_pNotifyService(new RecordingNotifyService(this))
{
    m_pNotifyService->setHandler([this](const RecordingNotifyService::Call& call) { deliver(call); });
    m_container.registerPlugin(QString::fromLatin1(HostPluginId::NotifyService), m_pNotifyService);
    if (dialup)
        m_container.registerPlugin(QString::fromLatin1(HostPluginId::Dialup), dialup);
    // Done last, so that the container already holds its services when others can find it.
    HostCoreControl::setPluginContainer(&m_container);
}

HostServices::~HostServices()
{
    // The container is a member and dies after this body, so the core library must let go of its
    // pointer first.
    HostCoreControl::setPluginContainer(nullptr);
}

void HostServices::offerHostWindow(QObject* window)
{
    m_container.registerPlugin(QString::fromLatin1(HostPluginId::HostWindow), window);
}

void HostServices::deliver(const RecordingNotifyService::Call& call)
{
    // The host keeps no history of what it delivered.
    m_pNotifyService->clear();

    const QString& target = call.pluginId;
    if (call.code == CodeGraphMinimumWidth && target == QLatin1String(HostPluginId::HostWindow)) {
        // Limited while still unsigned: 4294967295 becomes 10000, where a plain cast to int would
        // give -1.
        const int width = int(qMin(call.param1, 10000u));
        // The width is captured by value because `call` may be gone when the event loop runs this.
        // Qt drops the queued call if this object is destroyed before.
        QMetaObject::invokeMethod(this, [this, width] { emit minimumWidthRequested(width); }, Qt::QueuedConnection);
    } else if (call.code == CodeOpenLimitSettings && target == QLatin1String(HostPluginId::LimitSettings)) {
        QMetaObject::invokeMethod(this, [this] { emit settingsRequested(); }, Qt::QueuedConnection);
    } else if (call.code == CodeShowHistory && target == QLatin1String(HostPluginId::HostWindow)) {
        QMetaObject::invokeMethod(this, [this] { emit historyRequested(); }, Qt::QueuedConnection);
    } else if (call.code == CodeDisconnectDialup
               && (target == QLatin1String(HostPluginId::Dialup)
                   || target == QLatin1String(HostPluginId::DialupFallback))) {
        QMetaObject::invokeMethod(this, [this] { emit disconnectRequested(); }, Qt::QueuedConnection);
    } else if (call.code == CodeHourOfUse && target == QLatin1String(HostPluginId::UsageReceiver)) {
        qCInfo(lcHostServices) << "one hour of use in this year";
    } else {
        // A known code sent to another target ends here too.
        qCDebug(lcHostServices) << "no receiver for code" << Qt::hex << call.code << "to" << target;
    }
}
