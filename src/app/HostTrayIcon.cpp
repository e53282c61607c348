/*
 * Draws the tray pictures in code and keeps icon, tool tip and menu texts in step with one status
 * struct. The setters store a new value and end in update(), directly or by way of retranslate(),
 * and update() works out picture and tip afresh. Menu choices and clicks only emit signals, so
 * connecting, quitting and the rest are left to whoever listens. The icon appears after show(),
 * which tries again on a timer while the desktop has no tray.
 */
#include "HostTrayIcon.h"
#include "HostText.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// Four bars of rising height, in the colour of the state; a limit that was
// reached adds a mark over the bars.
QPixmap drawPicture(int size, HostTrayIcon::Picture which)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = which == HostTrayIcon::Picture::Connected ? QColor(0x1f, 0x8f, 0x3f)
        : which == HostTrayIcon::Picture::OverLimit                 ? QColor(0xd0, 0x2a, 0x2a)
                                                                    : QColor(0x8c, 0x8c, 0x8c);
    // At size 64 the gap is 4 and a bar is (64 - 5 * 4) / 4 = 11 wide: four bars and five gaps
    // fill the width exactly. The bars are 12, 28, 44 and 60 high and share a bottom edge at 60.
    const qreal gap = size / 16.0;
    const qreal barWidth = (size - 5 * gap) / 4.0;
    for (int bar = 0; bar < 4; ++bar) {
        const qreal height = size * (bar + 1) / 4.0 - gap;
        const QRectF rect(gap + bar * (barWidth + gap), size - gap - height, barWidth, height);
        const bool lit = which != HostTrayIcon::Picture::Disconnected || bar == 0;
        painter.setPen(QPen(colour.darker(130), qMax(1.0, size / 32.0)));
        painter.setBrush(lit ? colour : QColor(Qt::transparent));
        painter.drawRect(rect);
    }
    if (which == HostTrayIcon::Picture::OverLimit) {
        const QRectF mark(0, 0, size * 0.45, size * 0.45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(mark);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(qMax(6, int(size * 0.38)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
    }
    return pixmap;
}

const int TrayWaitMilliseconds = 2000;

} // namespace

QIcon HostTrayIcon::picture(Picture which)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(drawPicture(size, which));
    return icon;
}

// The menu has no parent, as this object is not a widget; the destructor deletes it.
HostTrayIcon::HostTrayIcon(QObject* parent)
    : QObject(parent)
    , m_pictures{picture(Picture::Disconnected), picture(Picture::Connected), picture(Picture::OverLimit)}
    , m_pMenu(new QMenu)
{
    m_pMenu->setObjectName(QStringLiteral("HostTray_Menu"));
    m_pShowHideAction = m_pMenu->addAction(QString(), this, &HostTrayIcon::showHideRequested);
    m_pShowHideAction->setObjectName(QStringLiteral("HostTray_ActionShowHide"));
    // One action serves both directions: the flag is read at the click, and update() sets the
    // label from the same flag.
    m_pConnectionAction = m_pMenu->addAction(QString(), this, [this] {
        if (m_status.connected)
            emit disconnectRequested();
        else
            emit connectRequested();
    });
    m_pConnectionAction->setObjectName(QStringLiteral("HostTray_ActionConnection"));
    m_pSettingsAction = m_pMenu->addAction(QString(), this, &HostTrayIcon::settingsRequested);
    m_pSettingsAction->setObjectName(QStringLiteral("HostTray_ActionSettings"));
    m_pMenu->addSeparator();
    m_pQuitAction = m_pMenu->addAction(QString(), this, &HostTrayIcon::quitRequested);
    m_pQuitAction->setObjectName(QStringLiteral("HostTray_ActionQuit"));
    // Qt sends language changes to top-level widgets, not to plain objects like this one; the
    // parentless menu is such a widget, and the filter sees the event there.
    m_pMenu->installEventFilter(this);
    m_trayWait.setInterval(TrayWaitMilliseconds);
    connect(&m_trayWait, &QTimer::timeout, this, &HostTrayIcon::show);

    m_icon.setContextMenu(m_pMenu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit showHideRequested();
    });
    // Last, since it sets the text of the actions created above; through update() it also gives
    // the icon its first picture.
    retranslate();
}

HostTrayIcon::~HostTrayIcon()
{
    // m_icon is a member and outlives this body, so it must let go of the menu before the menu is
    // deleted.
    m_icon.hide();
    m_icon.setContextMenu(nullptr);
    delete m_pMenu;
}

bool HostTrayIcon::isInTray() const
{
    return m_icon.isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

HostTrayIcon::Picture HostTrayIcon::currentPicture() const
{
    // A reached limit outranks the connection state: the mark shows even while disconnected.
    if (m_status.warning.isReached())
        return Picture::OverLimit;
    return m_status.connected ? Picture::Connected : Picture::Disconnected;
}

void HostTrayIcon::show()
{
    // At login the host may start before the panel that holds the tray. On
    // X11 Qt docks a shown icon as soon as a tray announces itself; elsewhere
    // the host looks again every two seconds.
    if (QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_trayWait.stop();
        m_icon.show();
        return;
    }
    // The timer repeats and calls show() again until the branch above is taken and stops it.
    m_trayWait.start();
}

void HostTrayIcon::showNotice(const NotificationText& text)
{
    m_icon.showMessage(text.summary, text.body, QSystemTrayIcon::Information);
}

void HostTrayIcon::setConnected(bool connected)
{
    m_status.connected = connected;
    update();
}

void HostTrayIcon::setWindowShown(bool shown)
{
    m_bWindowShown = shown;
    retranslate();
}

void HostTrayIcon::setSpeeds(quint32 upSpeed, quint32 downSpeed)
{
    // Told after every statistics event, mostly with the speeds it has.
    if (upSpeed == m_status.upSpeed && downSpeed == m_status.downSpeed)
        return;
    m_status.upSpeed = upSpeed;
    m_status.downSpeed = downSpeed;
    update();
}

void HostTrayIcon::setWarning(const LimitWarning& warning)
{
    m_status.warning = warning;
    update();
}

void HostTrayIcon::clearWarning()
{
    m_status.warning = LimitWarning();
    update();
}

bool HostTrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pMenu && event->type() == QEvent::LanguageChange)
        retranslate();
    // The menu still has to handle the event itself.
    return false;
}

void HostTrayIcon::retranslate()
{
    m_pShowHideAction->setText(HostText::tr(m_bWindowShown ? "IDS_HOST_TRAY_HIDE" : "IDS_HOST_TRAY_SHOW"));
    m_pSettingsAction->setText(HostText::tr("IDS_HOST_ACTION_SETTINGS"));
    m_pQuitAction->setText(HostText::tr("IDS_HOST_ACTION_QUIT"));
    update();
}

void HostTrayIcon::update()
{
    m_pConnectionAction->setText(
        HostText::tr(m_status.connected ? "IDS_HOST_ACTION_DISCONNECT" : "IDS_HOST_ACTION_CONNECT"));
    // The enum value is the index, so the constructor must list the pictures in the order of
    // Picture.
    const QIcon& icon = m_pictures[int(currentPicture())];
    // QIcon has no comparison; copies of one icon share a cache key, so an unchanged picture is
    // not set again.
    if (m_icon.icon().cacheKey() != icon.cacheKey())
        m_icon.setIcon(icon);
    const QString tip = DesktopTexts::toolTip(m_status);
    if (m_icon.toolTip() != tip)
        m_icon.setToolTip(tip);
}
