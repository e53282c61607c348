// State shared by the core library's parts and its control surface.
#ifndef HOSTCORESTATE_H
#define HOSTCORESTATE_H

#include "control/HostCoreControl.h"

#include <QList>
#include <QMutex>
#include <QString>

class IPluginContainer;

struct HostCoreState
{
    QString pluginLibraryPath;
    IPluginContainer* container = nullptr;
    QList<int> messageAnswers;
    QList<HostCoreControl::MessageRecord> messages;
    QString settingsFile;
    HostCoreControl::SettingsObserver settingsObserver;
};

// The GUI thread owns this state; it is never touched from another thread.
HostCoreState& hostCoreState();

#endif // HOSTCORESTATE_H
