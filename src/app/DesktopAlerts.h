// What the host tells the desktop through notifications: a usage warning
// that fires while the window is hidden or minimised (the notification then
// stands in for the plug-in's dialog, which comes back with the window or
// when no service takes the notification), the disconnect that the limit's
// dialog asked for, and a connection that ended by itself.
#ifndef DESKTOPALERTS_H
#define DESKTOPALERTS_H

#include "DesktopTexts.h"

#include <QObject>
#include <QPointer>

class NotificationClient;
class WarningDialogWatch;
class QWidget;

class DesktopAlerts : public QObject
{
    Q_OBJECT

public:
    // Tags of the notifications; one of each is shown at a time.
    static const char* const LimitTag;
    static const char* const DisconnectTag;
    static const char* const ConnectionTag;
    // Action keys.
    static const char* const DisconnectAction;
    static const char* const DefaultAction;

    DesktopAlerts(QWidget* window, NotificationClient* client, WarningDialogWatch* warnings, QObject* parent = nullptr);

public slots:
    void setConnected(bool connected);
    // The plug-in's request to disconnect, sent from its warning dialog.
    void limitDisconnectSent();
    void connectionDropped();

signals:
    // The user chose Disconnect in a notification, and no dialog could do it.
    void disconnectRequested();
    void showWindowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool windowAway() const;
    void onDialogAboutToShow();
    void onWarningRaised(const LimitWarning& warning);
    void onFailed(const QString& tag);
    void onAction(const QString& tag, const QString& action);

    QPointer<QWidget> m_pWindow;
    NotificationClient* m_pClient = nullptr;
    WarningDialogWatch* m_pWarnings = nullptr;
    bool m_bConnected = false;
};

#endif // DESKTOPALERTS_H
