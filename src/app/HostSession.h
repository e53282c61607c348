// The running host: it prepares the writable root and the language, selects
// the device, offers the plug-in container, loads the plug-in into the main
// window and takes everything down again in the right order.
#ifndef HOSTSESSION_H
#define HOSTSESSION_H

#include "HostExitCode.h"
#include "control/VornSdkControl.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class DesktopIntegration;
class DeviceLink;
class DialupStandIn;
class HistoryWindow;
class HostServices;
class HostWindow;
class LanguageSwitcher;
class NoticeBoard;
class PluginHost;
class SettingsDialog;

struct HostSessionConfig
{
    QString tree;               // runnable tree: plugins/, skin/, translations/
    QString root;               // writable root; empty: the host's default for the tree
    QString language;           // empty: the stored choice, else the system's
    bool startConnected = true; // not for a real modem, which dials when asked
    bool startHidden = false;   // in the tray, or minimised where there is none
    bool rememberLayout = true; // restore and keep window, splitter, tree and settings page
    QSize windowSize;           // invalid: the size kept from last time, else 900x600
    bool selectDevice = true;   // false: keep the device the SDK has now
    VornControl::BackendOptions device;
};

class HostSession : public QObject
{
    Q_OBJECT

public:
    explicit HostSession(const HostSessionConfig& config, QObject* parent = nullptr);
    ~HostSession() override;

    static QString pluginDirectory(const QString& tree);
    static QString pluginLibraryFile(const QString& tree);
    // The host's settings file for a writable root: $NETINFO_HOST_SETTINGS,
    // else host.ini in the root.
    static QString settingsFile(const QString& root);

    // False, a message for the user and the exit code when the host cannot run.
    bool start(QString* error, int* exitCode);
    // Closes the settings dialog, unloads the plug-in, closes the window.
    void shutdown();

    QString root() const { return m_root; }
    HostWindow* window() const { return m_pWindow; }
    SettingsDialog* settingsDialog() const { return m_pSettingsDialog; }
    HistoryWindow* historyWindow() const;
    PluginHost* plugin() const { return m_pPlugin; }
    DialupStandIn* dialup() const { return m_pDialup; }
    LanguageSwitcher* languages() const { return m_pLanguages; }
    DesktopIntegration* desktop() const { return m_pDesktop; }
    NoticeBoard* notices() const { return m_pNotices; }

public slots:
    void openSettings();
    // The usage history of the device in use, from the window's menu or the
    // plug-in's Statistics branch.
    void openHistory();
    // The user's choice, which is kept for the next start.
    void chooseLanguage(const QString& code);

signals:
    // From the window's Quit or close, or from the tray.
    void quitRequested();

private:
    bool prepareRoot(QString* error);
    void createWindow();
    void setUpLanguage();
    void onLanguageChanged(const QString& code);
    void onDialupStateChanged(unsigned int state);
    void updateSettingsAvailable();

    HostSessionConfig m_config;
    QString m_root;
    bool m_bStarted = false;
    LanguageSwitcher* m_pLanguages = nullptr;
    DialupStandIn* m_pDialup = nullptr;
    HostServices* m_pServices = nullptr;
    PluginHost* m_pPlugin = nullptr;
    QPointer<HostWindow> m_pWindow;
    QPointer<SettingsDialog> m_pSettingsDialog;
    QPointer<HistoryWindow> m_pHistoryWindow;
    DeviceLink* m_pDevice = nullptr;
    DesktopIntegration* m_pDesktop = nullptr;
    NoticeBoard* m_pNotices = nullptr;
};

#endif // HOSTSESSION_H
