// The root object the host loads: answers the host's plug-in interfaces and
// hands every call that does work to the view service.
#ifndef NETINFOUIPLUGIN_H
#define NETINFOUIPLUGIN_H

#include "PluginInterfaces.h"

#include <QObject>

class CNetInfoUIService;

class CNetInfoUIPlugin : public QObject, public IUIPlugin, public INotify
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IUIPlugin_iid)
    // IUIPlugin:IBasePlugin lets the IBasePlugin identifier resolve through
    // the IUIPlugin part, whose first base it is.
    Q_INTERFACES(IUIPlugin:IBasePlugin INotify)

public:
    CNetInfoUIPlugin();
    ~CNetInfoUIPlugin() override;

    // IBaseInterface
    void Release() override;
    int GetLastError() override;
    // IDestroyEvent
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    // IBasePlugin
    int Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    int IsAllowRelease() override;
    int QueryInterface(int id, QObject** out) override;
    // IUIPlugin
    int ShowWindow(QWidget* parent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    int IsReady() override;
    int ChangeLang(const QString& language) override;
    // INotify
    int Notify(unsigned int msg, unsigned int wParam, unsigned int lParam) override;

private:
    CNetInfoUIService* m_pService = nullptr; // not owned
};

#endif // NETINFOUIPLUGIN_H
