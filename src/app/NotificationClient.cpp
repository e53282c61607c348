/*
 * Sends notifications over D-Bus and maps the service's numeric ids back to the caller's tags.
 * send makes an asynchronous Notify call, and onReply files the returned id under the tag in
 * m_shown. The next send with that tag passes the id on as the one to replace, and the two signal
 * handlers search the same table by id. An entry goes when its notification is closed or a call
 * for its tag fails.
 */
#include "NotificationClient.h"
#include "DesktopTexts.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifications, "netinfo.host.notifications", QtWarningMsg)

const char* const NotificationClient::Service = "org.freedesktop.Notifications";
const char* const NotificationClient::Path = "/org/freedesktop/Notifications";
const char* const NotificationClient::Interface = "org.freedesktop.Notifications";

namespace {
// The name of the menu entry, so that the desktop can group and style the host's notifications.
const char* const DesktopEntry = "netinfo-host";
// The service's own default.
const int DefaultTimeout = -1;
}

NotificationClient::NotificationClient(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        qCInfo(lcNotifications) << "no session bus; desktop notifications are off";
        return;
    }
    const QString service = QString::fromLatin1(Service);
    const QString path = QString::fromLatin1(Path);
    const QString interface = QString::fromLatin1(Interface);
    // Qt looks these slots up by their text at run time, so a renamed slot or a changed parameter
    // type still compiles but no longer connects.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void NotificationClient::send(const QString& tag, const DesktopNotification& notification)
{
    if (!m_bus.isConnected()) {
        emit failed(tag, QStringLiteral("no session bus"));
        return;
    }
    QVariantMap hints;
    // The service expects the urgency as a D-Bus byte; uchar is the type that Qt sends as one.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notification.urgency)));
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(DesktopEntry));
    if (!notification.category.isEmpty())
        hints.insert(QStringLiteral("category"), notification.category);

    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                       QString::fromLatin1(Interface), QStringLiteral("Notify"));
    // Order and types must match the Notify method. The second argument is the id to replace, as a
    // uint: 0, for a tag with no entry, asks for a new notification.
    call << DesktopTexts::applicationName() << m_shown.value(tag, 0u) << notification.icon << notification.summary
         << notification.body << notification.actions << hints << DefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The reply carries only an id, so the tag travels with the lambda.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, tag](QDBusPendingCallWatcher* finished) { onReply(tag, finished); });
}

void NotificationClient::onReply(const QString& tag, QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        // Forgets the old id, so the next send for this tag starts a new notification.
        m_shown.remove(tag);
        qCWarning(lcNotifications).noquote() << "the notification service did not take" << tag << "-"
                                             << reply.error().message();
        emit failed(tag, reply.error().message());
        return;
    }
    m_shown.insert(tag, reply.value());
    emit delivered(tag);
}

void NotificationClient::onActionInvoked(uint id, const QString& action)
{
    // Other programs' notifications raise the same signal.
    const QString tag = m_shown.key(id);
    // key() gives an empty string for an id not in the table, so a tag must not be empty itself.
    if (!tag.isEmpty())
        emit actionInvoked(tag, action);
}

void NotificationClient::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    const QString tag = m_shown.key(id);
    if (!tag.isEmpty())
        m_shown.remove(tag);
}
