// The host's plug-in container with its notification service registered, and
// optionally the dial-up plug-in, for tests that drive the plug-in's classes.
#ifndef TESTHOST_H
#define TESTHOST_H

#include "PluginInterfaces.h"
#include "control/HostCoreControl.h"

#include <QList>
#include <QObject>

class TestHost
{
public:
    TestHost()
    {
        m_container.registerPlugin(QString::fromLatin1(HostPluginId::NotifyService), &m_notify);
        HostCoreControl::setPluginContainer(&m_container);
    }
    ~TestHost() { HostCoreControl::setPluginContainer(nullptr); }

    void addDialupPlugin() { m_container.registerPlugin(QString::fromLatin1(HostPluginId::Dialup), &m_dialup); }
    HostPluginContainer& container() { return m_container; }
    RecordingNotifyService& notify() { return m_notify; }

    // The notifications sent with one code; the graph, for one, sends its own.
    QList<RecordingNotifyService::Call> calls(unsigned int code) const
    {
        QList<RecordingNotifyService::Call> sent;
        for (const RecordingNotifyService::Call& call : m_notify.calls()) {
            if (call.code == code)
                sent << call;
        }
        return sent;
    }

private:
    HostPluginContainer m_container;
    RecordingNotifyService m_notify;
    QObject m_dialup;
};

#endif // TESTHOST_H
