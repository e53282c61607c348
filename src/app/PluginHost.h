// Loads the network-information plug-in and makes every call the host makes
// on it: Init, ShowWindow, FitSize, Notify, the settings-page interface and,
// on unload, UnSDKRegisterEvent and OnDestroy.
#ifndef PLUGINHOST_H
#define PLUGINHOST_H

#include "PluginInterfaces.h"

#include <QObject>
#include <QPluginLoader>
#include <QRect>
#include <QString>

class PluginHost : public QObject
{
    Q_OBJECT

public:
    // Host events sent to the plug-in.
    enum HostEvent : unsigned int {
        EventLanguageChanged = 320,
        EventDialupState = 529,
        EventRefitTree = 258
    };
    // QueryInterface number of the settings-page interface.
    static const int SettingsPageInterface = 0x1002;

    explicit PluginHost(QObject* parent = nullptr);
    ~PluginHost() override;

    // Loads the library and checks that its root object answers the host's
    // interfaces; false and a message for the user otherwise.
    bool load(const QString& libraryFile, QString* error);
    bool isLoaded() const { return m_plugin != nullptr; }

    // Each call is skipped when no plug-in is loaded; a failure the plug-in
    // reports is logged and the host carries on.
    void init();
    void showIn(QWidget* parent, const QRect& rect);
    void fitSize(const QRect& rect);
    void notify(unsigned int event, unsigned int wParam, unsigned int lParam);

    // The plug-in's settings page, or null when it offers none.
    ISettingUIPlugin* settingsPage();

    // UnSDKRegisterEvent, OnDestroy, then the library is unloaded. Widgets
    // that the plug-in left in the host's area are deleted while its code is
    // still loaded.
    void unload(QWidget* hostArea = nullptr);

signals:
    // After every Notify call, with the plug-in's result.
    void notified(unsigned int event, unsigned int wParam, unsigned int lParam, int result);

private:
    QPluginLoader m_loader;
    IUIPlugin* m_plugin = nullptr;
    INotify* m_notify = nullptr;
};

#endif // PLUGINHOST_H
