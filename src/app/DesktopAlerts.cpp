/*
 * Decides whether a usage warning appears as the plug-in's dialog or as a desktop notification,
 * and sends the notices about ended connections. The dialog watch reports a warning; while the
 * window is away, the dialog is kept off the screen and a notification goes out in its place. The
 * dialog returns when that notification fails or the window comes back. Answers from the
 * notification arrive in onAction(), which asks for the window or for a disconnect.
 */
#include "DesktopAlerts.h"
#include "NotificationClient.h"
#include "WarningDialogWatch.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

Q_DECLARE_LOGGING_CATEGORY(lcNotifications)

const char* const DesktopAlerts::LimitTag = "limit";
const char* const DesktopAlerts::DisconnectTag = "limit-disconnect";
const char* const DesktopAlerts::ConnectionTag = "connection";
const char* const DesktopAlerts::DisconnectAction = "disconnect";
const char* const DesktopAlerts::DefaultAction = "default";

namespace {

// Actions form a flat list of key and label pairs, so both parts must be appended together;
// onAction() compares the key, and the label is what the user reads.
DesktopNotification notification(const NotificationText& text, const char* icon, DesktopNotification::Urgency urgency,
                                 const char* category)
{
    DesktopNotification result;
    result.summary = text.summary;
    result.body = text.body;
    result.icon = QString::fromLatin1(icon);
    result.urgency = urgency;
    result.category = QString::fromLatin1(category);
    // Clicking the notification itself brings the window.
    result.actions << QString::fromLatin1(DesktopAlerts::DefaultAction) << DesktopTexts::showWindowAction();
    return result;
}

} // namespace

DesktopAlerts::DesktopAlerts(QWidget* window, NotificationClient* client, WarningDialogWatch* warnings,
                             QObject* parent)
    : QObject(parent)
    , m_pWindow(window)
    , m_pClient(client)
    , m_pWarnings(warnings)
{
    connect(m_pWarnings, &WarningDialogWatch::aboutToShow, this, &DesktopAlerts::onDialogAboutToShow);
    connect(m_pWarnings, &WarningDialogWatch::warningRaised, this, &DesktopAlerts::onWarningRaised);
    connect(m_pClient, &NotificationClient::failed, this, &DesktopAlerts::onFailed);
    connect(m_pClient, &NotificationClient::actionInvoked, this, &DesktopAlerts::onAction);
    if (m_pWindow)
        m_pWindow->installEventFilter(this);
}

void DesktopAlerts::setConnected(bool connected)
{
    m_bConnected = connected;
}

bool DesktopAlerts::windowAway() const
{
    // The QPointer turns null when the window is destroyed, and a missing window counts as away.
    return !m_pWindow || !m_pWindow->isVisible() || m_pWindow->isMinimized();
}

void DesktopAlerts::onDialogAboutToShow()
{
    // Without a bus nothing could stand in for the dialog.
    if (windowAway() && m_pClient->hasBus())
        m_pWarnings->keepOffScreen(true);
}

void DesktopAlerts::onWarningRaised(const LimitWarning& warning)
{
    // With the window in view the plug-in's dialog speaks for itself, and a notification would
    // repeat it.
    if (!windowAway())
        return;
    DesktopNotification note = notification(DesktopTexts::limitWarning(warning), "dialog-warning",
                                            warning.isReached() ? DesktopNotification::Critical
                                                                : DesktopNotification::Normal,
                                            "network");
    // As the dialog's option: there must be a connection to end.
    if (warning.isReached() && m_bConnected)
        note.actions << QString::fromLatin1(DisconnectAction) << DesktopTexts::disconnectAction();
    // The dialog goes off the screen before the send: should the client report a failure during
    // the call, onFailed() can still bring it back. In the reverse order the dialog would end up
    // hidden with no notification in its place.
    if (!m_pWarnings->isKeptOffScreen() && m_pClient->hasBus())
        m_pWarnings->keepOffScreen(true);
    m_pClient->send(QString::fromLatin1(LimitTag), note);
}

void DesktopAlerts::limitDisconnectSent()
{
    m_pClient->send(QString::fromLatin1(DisconnectTag),
                    notification(DesktopTexts::limitDisconnect(), "network-offline", DesktopNotification::Normal,
                                 "network.disconnected"));
}

void DesktopAlerts::connectionDropped()
{
    m_pClient->send(QString::fromLatin1(ConnectionTag),
                    notification(DesktopTexts::connectionLost(), "network-offline", DesktopNotification::Normal,
                                 "network.disconnected"));
}

void DesktopAlerts::onFailed(const QString& tag)
{
    // Nobody took the warning: the plug-in's dialog says it.
    if (tag == QLatin1String(LimitTag))
        m_pWarnings->keepOffScreen(false);
}

void DesktopAlerts::onAction(const QString& tag, const QString& action)
{
    // The default action works for a notification with any tag, whereas the disconnect key counts
    // for the limit's alone.
    if (action == QLatin1String(DefaultAction)) {
        emit showWindowRequested();
    } else if (tag == QLatin1String(LimitTag) && action == QLatin1String(DisconnectAction)) {
        // The dialog's own way sends the plug-in's request; without it the host disconnects.
        if (!m_pWarnings->disconnectThroughDialog()) {
            qCInfo(lcNotifications) << "no open warning to disconnect through; the host disconnects";
            emit disconnectRequested();
            // On this path no request comes from the plug-in to trigger the notice, so it is sent
            // here. When the dialog does the disconnecting, the notice follows from the plug-in's
            // own request.
            limitDisconnectSent();
        }
    }
}

// WindowStateChange covers the return from the minimised state, Show the return from hidden.
// Returning false lets the window handle the event as usual.
bool DesktopAlerts::eventFilter(QObject* watched, QEvent* event)
{
    // With the window back, the dialog stands where it should.
    if (watched == m_pWindow && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange)
        && !windowAway() && m_pWarnings->isKeptOffScreen())
        m_pWarnings->keepOffScreen(false);
    return false;
}
