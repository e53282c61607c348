// A client of the desktop's notification service (org.freedesktop.Notifications
// on the session bus). Every call is asynchronous: the GUI never waits for
// the service, and a missing service is reported, not fatal.
#ifndef NOTIFICATIONCLIENT_H
#define NOTIFICATIONCLIENT_H

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusPendingCallWatcher;

struct DesktopNotification
{
    enum Urgency : uchar { Low = 0, Normal = 1, Critical = 2 };

    QString summary;
    QString body;
    QString icon;        // a name of the desktop's icon theme
    QStringList actions; // pairs of key and label
    Urgency urgency = Normal;
    QString category;    // "network.disconnected", ...
};

class NotificationClient : public QObject
{
    Q_OBJECT

public:
    static const char* const Service;
    static const char* const Path;
    static const char* const Interface;

    explicit NotificationClient(const QDBusConnection& bus, QObject* parent = nullptr);

    // A bus to send on; whether a service answers shows in delivered or failed.
    bool hasBus() const { return m_bus.isConnected(); }

    // A notification with the same tag replaces the one still shown.
    void send(const QString& tag, const DesktopNotification& notification);

signals:
    void delivered(const QString& tag);
    void failed(const QString& tag, const QString& error);
    void actionInvoked(const QString& tag, const QString& action);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void onReply(const QString& tag, QDBusPendingCallWatcher* watcher);

    QDBusConnection m_bus;
    QString m_appName;
    QHash<QString, uint> m_shown; // tag -> id of the notification still shown
};

#endif // NOTIFICATIONCLIENT_H
