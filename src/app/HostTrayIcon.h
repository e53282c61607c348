// The host's icon in the desktop's system tray: its picture shows whether
// the connection is up and whether a usage limit was reached, its tool tip
// the live speeds and the last usage warning, and its menu shows or hides
// the window, connects or disconnects, opens the settings and quits.
#ifndef HOSTTRAYICON_H
#define HOSTTRAYICON_H

#include "DesktopTexts.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QAction;
class QMenu;

class HostTrayIcon : public QObject
{
    Q_OBJECT

public:
    enum class Picture { Disconnected, Connected, OverLimit };
    static QIcon picture(Picture which);

    explicit HostTrayIcon(QObject* parent = nullptr);
    ~HostTrayIcon() override;

    // The icon is in a tray that the desktop shows.
    bool isInTray() const;
    QSystemTrayIcon* systemTrayIcon() { return &m_icon; }
    QMenu* menu() const { return m_pMenu; }
    Picture currentPicture() const;

    // Into the tray, now or once there is one.
    void show();
    void showNotice(const NotificationText& text);

public slots:
    void setConnected(bool connected);
    void setWindowShown(bool shown);
    void setSpeeds(quint32 upSpeed, quint32 downSpeed);
    void setWarning(const LimitWarning& warning);
    void clearWarning();

signals:
    void showHideRequested();
    void connectRequested();
    void disconnectRequested();
    void settingsRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void update();

    QSystemTrayIcon m_icon;
    QTimer m_trayWait;
    const QIcon m_pictures[3]; // by Picture
    QMenu* m_pMenu = nullptr;
    QAction* m_pShowHideAction = nullptr;
    QAction* m_pConnectionAction = nullptr;
    QAction* m_pSettingsAction = nullptr;
    QAction* m_pQuitAction = nullptr;
    TrayStatus m_status;
    bool m_bWindowShown = false;
};

#endif // HOSTTRAYICON_H
