// What the host offers its plug-ins: the plug-in container, with the
// notification service and the dial-up stand-in in it, and the delivery of
// the codes that the network-information plug-in sends to other plug-ins.
#ifndef HOSTSERVICES_H
#define HOSTSERVICES_H

#include "control/HostCoreControl.h"

#include <QObject>

class DialupStandIn;

class HostServices : public QObject
{
    Q_OBJECT

public:
    // Codes the host acts on.
    enum Code : unsigned int {
        CodeGraphMinimumWidth = 0x106,
        CodeOpenLimitSettings = 0x260,
        CodeShowHistory = 0x261,
        CodeDisconnectDialup = 0x212,
        CodeHourOfUse = 0x1101
    };

    // Registers the container with the core library; the destructor withdraws it.
    explicit HostServices(DialupStandIn* dialup, QObject* parent = nullptr);
    ~HostServices() override;

    IPluginContainer* container() { return &m_container; }
    // The host's window, under its well-known identifier: the receiver of
    // the graph's width and of the request to show the usage history.
    void offerHostWindow(QObject* window);

signals:
    // Every signal arrives queued, after the plug-in's call has returned.
    void minimumWidthRequested(int width);
    void settingsRequested();
    void historyRequested();
    void disconnectRequested();

private:
    void deliver(const RecordingNotifyService::Call& call);

    HostPluginContainer m_container;
    RecordingNotifyService* m_pNotifyService = nullptr;
};

#endif // HOSTSERVICES_H
