// Control surface of the host core library for the host application and the
// tests. The plug-in never includes this header.
#ifndef HOSTCORECONTROL_H
#define HOSTCORECONTROL_H

#include "HostCoreGlobal.h"
#include "PluginInterfaces.h"

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace HostCoreControl {

// Installation root handed out by CommonUtils::GetPluginLibraryPath; an empty
// path falls back to $NETINFO_ROOT, then to the tree this library lives in.
HOSTCORE_EXPORT void setPluginLibraryPath(const QString& root);

// The container that Startup::GetPluginContainer returns (not owned; null clears).
HOSTCORE_EXPORT void setPluginContainer(IPluginContainer* container);

// The next ShowMessage calls return these answers in turn without showing a box.
HOSTCORE_EXPORT void answerNextMessageBoxes(const QList<int>& answers);
HOSTCORE_EXPORT int pendingMessageBoxAnswers();

struct MessageRecord
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons; // resource keys as passed, empty ones left out
    Qt::WindowFlags windowFlags;
};
// Every ShowMessage call since the last clear, shown or answered.
HOSTCORE_EXPORT QList<MessageRecord> messages();
HOSTCORE_EXPORT void clearMessages();

// Host settings live in this INI file (default: the user's config directory).
HOSTCORE_EXPORT void setSettingsFile(const QString& path);
HOSTCORE_EXPORT QString settingsValue(const QString& group, const QString& key);

// Told of every host setting right after CommonUtils::SetSettings stored it,
// on the caller's thread; an empty function clears it.
typedef std::function<void(const QString& group, const QString& key, const QString& value)> SettingsObserver;
HOSTCORE_EXPORT void setSettingsObserver(const SettingsObserver& observer);

}

// A plug-in container the host fills with the objects of its plug-ins.
class HOSTCORE_EXPORT HostPluginContainer : public IPluginContainer
{
public:
    void registerPlugin(const QString& pluginId, QObject* plugin);
    void unregisterPlugin(const QString& pluginId);

    int HasPlugin(const QString& pluginId) override;
    QObject* GetPlugin(const QString& pluginId, int flags) override;

    // Every GetPlugin call, as "id/flags" with the flags in hex.
    QStringList requests() const { return m_requests; }

private:
    QHash<QString, QPointer<QObject>> m_plugins;
    QStringList m_requests;
};

// The host's notification service: records every call and hands it on.
class HOSTCORE_EXPORT RecordingNotifyService : public QObject, public INotifyService
{
    Q_OBJECT
    Q_INTERFACES(INotifyService)
public:
    struct Call
    {
        bool extended = false; // NotifyPluginEx rather than NotifyPlugin
        QString pluginId;
        unsigned int code = 0;
        unsigned int param1 = 0;
        unsigned int param2 = 0;
    };
    typedef std::function<void(const Call&)> Handler;

    explicit RecordingNotifyService(QObject* parent = nullptr);

    int NotifyPlugin(const QString& pluginId, unsigned int code, unsigned int param1, unsigned int param2) override;
    int NotifyPluginEx(const QString& pluginId, unsigned int code, unsigned int param1, unsigned int param2) override;

    void setHandler(const Handler& handler) { m_handler = handler; }
    QList<Call> calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    int record(const Call& call);

    QList<Call> m_calls;
    Handler m_handler;
};

#endif // HOSTCORECONTROL_H
