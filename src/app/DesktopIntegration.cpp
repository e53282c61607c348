/*
 * Builds the tray icon, speed sampler, notifications, warning watch and layout keeper around the
 * main window, and wires them to the dial-up object and the settings dialog. The constructor makes
 * the connections; afterwards signals carry the work, such as a connection state going to both
 * tray and alerts. The event filter on the window turns closing into hiding and keeps the tray
 * informed of whether the window is shown.
 */
#include "DesktopIntegration.h"
#include "AutostartEntry.h"
#include "DesktopAlerts.h"
#include "DesktopSettingsPage.h"
#include "DialupStandIn.h"
#include "HostServices.h"
#include "HostTrayIcon.h"
#include "LayoutKeeper.h"
#include "LiveSpeedSampler.h"
#include "NotificationClient.h"
#include "SettingsDialog.h"
#include "WarningDialogWatch.h"

#include "CommonUtils.h"
#include "control/HostCoreControl.h"

#include <QCloseEvent>
#include <QDBusConnection>
#include <QWidget>

namespace {
const char* const HostGroup = "host";
// Set once the user has been told that a closed window leaves the host running.
const char* const TrayNoticeKey = "traynotice";
}

// Members are initialised in the order of their declaration, and m_pAlerts takes m_pNotifications
// and m_pWarnings, so those two must stay declared ahead of it.
DesktopIntegration::DesktopIntegration(QWidget* window, DialupStandIn* dialup, HostServices* services,
                                       SettingsDialog* settings, const DesktopOptions& options, QObject* parent)
    : QObject(parent)
    , m_pWindow(window)
    , m_pTray(new HostTrayIcon(this))
    , m_pSpeeds(new LiveSpeedSampler(this))
    , m_pNotifications(new NotificationClient(QDBusConnection::sessionBus(), this))
    , m_pWarnings(new WarningDialogWatch(this))
    , m_pAlerts(new DesktopAlerts(window, m_pNotifications, m_pWarnings, this))
{
    // Without this option m_pLayout stays null, which restoreWindow() and saveLayout() check for.
    if (options.rememberLayout)
        m_pLayout = new LayoutKeeper(window, settings, this);
    settings->addHostPage(new DesktopSettingsPage(AutostartEntry(options.autostartCommand)));
    // DesktopAlerts has already put its filter on the window. Qt calls the latest filter first, so
    // this one sees events ahead of it and must return false for Show and state changes to reach
    // it.
    window->installEventFilter(this);

    connect(m_pTray, &HostTrayIcon::showHideRequested, this, &DesktopIntegration::toggleWindow);
    connect(m_pTray, &HostTrayIcon::connectRequested, dialup, &DialupStandIn::connectDialup);
    connect(m_pTray, &HostTrayIcon::disconnectRequested, dialup, &DialupStandIn::disconnectDialup);
    connect(m_pTray, &HostTrayIcon::settingsRequested, this, &DesktopIntegration::settingsRequested);
    connect(m_pTray, &HostTrayIcon::quitRequested, this, &DesktopIntegration::quitRequested);
    connect(m_pSpeeds, &LiveSpeedSampler::sampled, m_pTray, &HostTrayIcon::setSpeeds);
    connect(m_pWarnings, &WarningDialogWatch::warningRaised, m_pTray, &HostTrayIcon::setWarning);
    // A new connection and new limits re-arm the plug-in's warnings.
    connect(settings, &QDialog::accepted, m_pTray, &HostTrayIcon::clearWarning);
    // Any state other than StateConnected counts as disconnected. The warning is cleared on
    // connecting and not on disconnecting, so the tray still shows it after the limit has ended a
    // connection.
    connect(dialup, &DialupStandIn::stateChanged, this, [this](unsigned int state) {
        const bool connected = state == DialupStandIn::StateConnected;
        m_pTray->setConnected(connected);
        m_pAlerts->setConnected(connected);
        if (connected)
            m_pTray->clearWarning();
    });
    connect(dialup, &DialupStandIn::droppedByItself, m_pAlerts, &DesktopAlerts::connectionDropped);
    connect(services, &HostServices::disconnectRequested, m_pAlerts, &DesktopAlerts::limitDisconnectSent);
    connect(m_pAlerts, &DesktopAlerts::disconnectRequested, dialup, &DialupStandIn::disconnectDialup);
    connect(m_pAlerts, &DesktopAlerts::showWindowRequested, this, &DesktopIntegration::bringWindowToFront);

    m_pTray->show();
    m_pSpeeds->start();
}

DesktopIntegration::~DesktopIntegration()
{
    if (m_pWindow)
        m_pWindow->removeEventFilter(this);
}

bool DesktopIntegration::restoreWindow()
{
    return m_pLayout && m_pLayout->restoreWindow();
}

void DesktopIntegration::present(bool hidden)
{
    if (!m_pWindow)
        return;
    // Started hidden with a tray, the window is simply not shown; without one it starts minimised,
    // so the user can still reach it.
    if (!hidden)
        m_pWindow->show();
    else if (!m_pTray->isInTray())
        m_pWindow->showMinimized();
}

void DesktopIntegration::bringWindowToFront()
{
    if (!m_pWindow)
        return;
    // show() alone does not undo the minimised state, so showNormal() has to come first.
    if (m_pWindow->isMinimized())
        m_pWindow->showNormal();
    m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

void DesktopIntegration::saveLayout()
{
    if (m_pLayout)
        m_pLayout->save();
}

void DesktopIntegration::toggleWindow()
{
    // A minimised window counts as not shown, so the tray's request brings it up instead of hiding
    // it.
    if (m_pWindow && m_pWindow->isVisible() && !m_pWindow->isMinimized())
        m_pWindow->hide();
    else
        bringWindowToFront();
}

// Called from eventFilter() after the watched object has matched m_pWindow, hence no null check.
// The flag is kept in the settings, so the notice stays away in later runs too.
void DesktopIntegration::hideToTray()
{
    m_pWindow->hide();
    const QString group = QString::fromLatin1(HostGroup);
    const QString key = QString::fromLatin1(TrayNoticeKey);
    if (HostCoreControl::settingsValue(group, key) == QLatin1String("true"))
        return;
    m_pTray->showNotice(DesktopTexts::stillRunning());
    CommonUtils::SetSettings(group, key, QStringLiteral("true"));
}

bool DesktopIntegration::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pWindow)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // With a tray to come back from, closing only hides; counting goes on.
        if (m_pTray->isInTray()) {
            // Both steps matter: ignore() tells Qt that the close was refused, and returning true
            // keeps the event from the window's own handler. hide() inside hideToTray() sends a
            // Hide event through this same filter, which updates the tray.
            event->ignore();
            hideToTray();
            return true;
        }
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        m_pTray->setWindowShown(m_pWindow->isVisible() && !m_pWindow->isMinimized());
        break;
    default:
        break;
    }
    return false;
}
