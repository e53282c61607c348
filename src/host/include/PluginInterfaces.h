// The host's plug-in interfaces. The host and its plug-ins are built apart, so
// the order of the virtual operations, their result types and the interface
// identifiers are a binary contract: never reorder, insert or retype.
#ifndef PLUGININTERFACES_H
#define PLUGININTERFACES_H

#include <QtPlugin>
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

class IBaseInterface
{
public:
    virtual ~IBaseInterface() {}
    virtual void Release() = 0;
    virtual int GetLastError() = 0;
};

class IDestroyEvent
{
public:
    virtual ~IDestroyEvent() {}
    virtual void OnDestroy() = 0;
    virtual void UnSDKRegisterEvent() = 0;
};

class IBasePlugin : public IBaseInterface, public IDestroyEvent
{
public:
    virtual ~IBasePlugin() {}
    virtual int Init() = 0;
    virtual int GetPluginType() = 0;
    virtual QString GetCLSID() = 0;
    virtual int GetVersion() = 0;
    virtual QString GetPluginName() = 0;
    virtual int IsAllowRelease() = 0;
    // id 0x1002 asks for the settings-page interface; 1 when *out was set.
    virtual int QueryInterface(int id, QObject** out) = 0;
};

class IUIPlugin : public IBasePlugin
{
public:
    virtual ~IUIPlugin() {}
    virtual int ShowWindow(QWidget* parent, QRect& rect) = 0;
    virtual int DoModal() = 0;
    virtual void Hide() = 0;
    virtual void FitSize(QRect& rect) = 0;
    virtual int IsReady() = 0;
    virtual int ChangeLang(const QString& language) = 0;
};

class INotify
{
public:
    virtual ~INotify() {}
    virtual int Notify(unsigned int msg, unsigned int wParam, unsigned int lParam) = 0;
};

class ISettingUIPlugin
{
public:
    virtual ~ISettingUIPlugin() {}
    virtual int OnClickSettingOkButton() = 0;
    virtual int OnClickSettingCancelButton() = 0;
    virtual int ShowSettingDialog(QWidget* parent, QRect& rect) = 0;
    virtual QString GetModuleName() = 0;
    virtual int HideSetting() = 0;
    virtual int IsActiveSetting() = 0;
};

// Another plug-in of the host that delivers event codes to plug-ins by identifier.
class INotifyService
{
public:
    virtual ~INotifyService() {}
    virtual int NotifyPlugin(const QString& pluginId, unsigned int code, unsigned int param1, unsigned int param2) = 0;
    virtual int NotifyPluginEx(const QString& pluginId, unsigned int code, unsigned int param1, unsigned int param2) = 0;
};

// The host's registry of loaded plug-ins.
class IPluginContainer
{
public:
    virtual ~IPluginContainer() {}
    virtual int HasPlugin(const QString& pluginId) = 0;
    virtual QObject* GetPlugin(const QString& pluginId, int flags) = 0;
};

#define IBasePlugin_iid "com.norvex.linkcompanion.plugin.IBasePlugin"
#define IUIPlugin_iid "com.norvex.linkcompanion.plugin.IUIPlugin"
#define INotify_iid "com.norvex.linkcompanion.plugin.INotify"
#define ISettingUIPlugin_iid "com.norvex.linkcompanion.plugin.ISettingUIPlugin"
#define INotifyService_iid "com.norvex.linkcompanion.plugin.INotifyService"

Q_DECLARE_INTERFACE(IBasePlugin, IBasePlugin_iid)
Q_DECLARE_INTERFACE(IUIPlugin, IUIPlugin_iid)
Q_DECLARE_INTERFACE(INotify, INotify_iid)
Q_DECLARE_INTERFACE(ISettingUIPlugin, ISettingUIPlugin_iid)
Q_DECLARE_INTERFACE(INotifyService, INotifyService_iid)

// Well-known plug-in identifiers of the host.
namespace HostPluginId {
const char* const NotifyService = "C986A689-A5F6-4215-84BD-39BA626F1F57";
const char* const HostWindow = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
const char* const LimitSettings = "A6CD67EE-16A0-4dbd-9ACB-34801E876418";
const char* const Dialup = "7545FB07-0E7A-4F27-A449-872DB09C106D";
const char* const DialupFallback = "92804312-432E-401F-96BB-1C20D852815D";
const char* const UsageReceiver = "B484C4C9-59FD-49f2-9A9B-E70EF412888C";
}

#endif // PLUGININTERFACES_H
