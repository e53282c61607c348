/*
 * Holds the one HostCoreState of the process and the functions that set or read it, next to a
 * plug-in registry and a notification recorder. What is set here steers later CommonUtils and
 * Startup calls. The registry and the recorder keep their own data and log the requests made to
 * them.
 */
#include "control/HostCoreControl.h"
#include "HostCoreState.h"

#include <QSettings>

HostCoreState& hostCoreState()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static HostCoreState state;
    return state;
}

namespace HostCoreControl {

void setPluginLibraryPath(const QString& root)
{
    hostCoreState().pluginLibraryPath = root;
}

void setPluginContainer(IPluginContainer* container)
{
    hostCoreState().container = container;
}

void answerNextMessageBoxes(const QList<int>& answers)
{
    // Replaces the queue, so answers left over from before are dropped.
    hostCoreState().messageAnswers = answers;
}

int pendingMessageBoxAnswers()
{
    return hostCoreState().messageAnswers.size();
}

QList<MessageRecord> messages()
{
    return hostCoreState().messages;
}

void clearMessages()
{
    hostCoreState().messages.clear();
}

void setSettingsFile(const QString& path)
{
    hostCoreState().settingsFile = path;
}

void setSettingsObserver(const SettingsObserver& observer)
{
    hostCoreState().settingsObserver = observer;
}

}

void HostPluginContainer::registerPlugin(const QString& pluginId, QObject* plugin)
{
    // A repeated id replaces the earlier object. The QPointer does not own it.
    m_plugins.insert(pluginId, plugin);
}

void HostPluginContainer::unregisterPlugin(const QString& pluginId)
{
    m_plugins.remove(pluginId);
}

int HostPluginContainer::HasPlugin(const QString& pluginId)
{
    // A destroyed plug-in leaves a null QPointer under its id, so it counts as absent even before
    // unregisterPlugin.
    return m_plugins.value(pluginId) ? 1 : 0;
}

QObject* HostPluginContainer::GetPlugin(const QString& pluginId, int flags)
{
    // Logged before the lookup, so misses appear too; flags 255 gives "id/ff".
    m_requests.append(pluginId + QLatin1Char('/') + QString::number(flags, 16));
    return m_plugins.value(pluginId);
}

RecordingNotifyService::RecordingNotifyService(QObject* parent)
    : QObject(parent)
{
}

int RecordingNotifyService::NotifyPlugin(const QString& pluginId, unsigned int code, unsigned int param1, unsigned int param2)
{
    return record({false, pluginId, code, param1, param2});
}

int RecordingNotifyService::NotifyPluginEx(const QString& pluginId, unsigned int code, unsigned int param1, unsigned int param2)
{
    return record({true, pluginId, code, param1, param2});
}

int RecordingNotifyService::record(const Call& call)
{
    m_calls.append(call);
    // The call is already in the list, so a handler that reads calls() sees it.
    if (m_handler)
        m_handler(call);
    return 0;
}
