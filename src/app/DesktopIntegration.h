// The host as a citizen of the desktop: its tray icon (closing the window
// then only hides it and the counting goes on), the desktop notifications,
// the layout kept from one start to the next and the settings page for
// starting at login. Everything here is the host's; the plug-in is only
// watched.
#ifndef DESKTOPINTEGRATION_H
#define DESKTOPINTEGRATION_H

#include <QObject>
#include <QPointer>
#include <QStringList>

class DesktopAlerts;
class DialupStandIn;
class HostServices;
class HostTrayIcon;
class LayoutKeeper;
class LiveSpeedSampler;
class NotificationClient;
class SettingsDialog;
class WarningDialogWatch;
class QWidget;

struct DesktopOptions
{
    bool rememberLayout = true;
    // What the autostart entry runs: the program and its arguments.
    QStringList autostartCommand;
};

class DesktopIntegration : public QObject
{
    Q_OBJECT

public:
    DesktopIntegration(QWidget* window, DialupStandIn* dialup, HostServices* services, SettingsDialog* settings,
                       const DesktopOptions& options, QObject* parent = nullptr);
    ~DesktopIntegration() override;

    // The window where it was last time; false when there is nothing to restore.
    bool restoreWindow();
    // Shows the window; started hidden, it waits in the tray, or minimised
    // where there is no tray to wait in.
    void present(bool hidden);
    void bringWindowToFront();
    // Before the plug-in goes.
    void saveLayout();

    HostTrayIcon* tray() const { return m_pTray; }

signals:
    void settingsRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleWindow();
    void hideToTray();

    QPointer<QWidget> m_pWindow;
    HostTrayIcon* m_pTray = nullptr;
    LiveSpeedSampler* m_pSpeeds = nullptr;
    NotificationClient* m_pNotifications = nullptr;
    WarningDialogWatch* m_pWarnings = nullptr;
    DesktopAlerts* m_pAlerts = nullptr;
    LayoutKeeper* m_pLayout = nullptr;
};

#endif // DESKTOPINTEGRATION_H
