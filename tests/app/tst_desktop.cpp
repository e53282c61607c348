// The host on a desktop of the test's own (TestDesktop.h): an X server, a
// private session bus, an XEmbed system tray and a notification service that
// come and go as each case needs. The tray's menu is driven with the pointer
// as a user drives it; the notifications are read back from the service's
// call log; one instance per session is tried with real host processes.
#include "HostFixture.h"
#include "HostTestTree.h"
#include "TestDesktop.h"

#include "DesktopIntegration.h"
#include "DialupStandIn.h"
#include "HostSession.h"
#include "HostTrayIcon.h"
#include "HostWindow.h"
#include "SettingsDialog.h"

#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLabel>
#include <QLocalSocket>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// The mock answers under the real service's name and path, so the host talks to it as to any
// desktop's. Its own interface, on the same object, gives the test the call log and lets it send
// signals.
const char* const NotificationService = "org.freedesktop.Notifications";
const char* const NotificationPath = "/org/freedesktop/Notifications";
const char* const MockInterface = "org.freedesktop.DBus.Mock";
// The plug-in's MB is this unit: 150 * MiB is shown as "150.00 MB" against the limit of 100.
const quint64 MiB = 1048576;

// One Notify call as the notification service received it.
struct NotifyCall
{
    // The fields stand in the order of Notify's eight arguments, which notifyCalls() copies by
    // position.
    QString appName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    // A flat list of pairs, each a key followed by its label: "default", "Show window",
    // "disconnect", "Disconnect".
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

// Blocks for up to five seconds. A failure comes back as an error message rather than a reply, so
// callers look at the type before they use the arguments.
QDBusMessage mockCall(const char* method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(NotificationService),
                                                       QString::fromLatin1(NotificationPath),
                                                       QString::fromLatin1(MockInterface), QString::fromLatin1(method));
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

// The mock's call log, a(tsav): time, method, arguments.
QList<NotifyCall> notifyCalls()
{
    QList<NotifyCall> calls;
    const QDBusMessage reply = mockCall("GetCalls");
    // Without a service the log reads as empty, so a QTRY_ macro that polls the size goes on
    // waiting instead of failing on the first error.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // The const matters: QDBusArgument overloads beginStructure() and beginArray(), and the const
    // versions read while the others write.
    const QDBusArgument log = reply.arguments().at(0).value<QDBusArgument>();
    log.beginArray();
    while (!log.atEnd()) {
        qulonglong time = 0;
        QString method;
        QVariantList arguments;
        log.beginStructure();
        log >> time >> method;
        log.beginArray();
        while (!log.atEnd()) {
            QDBusVariant argument;
            log >> argument;
            arguments.append(argument.variant());
        }
        log.endArray();
        log.endStructure();
        // The entry is closed before it is judged, so that skipping it leaves the cursor at the
        // next one. The count of eight guards the positions read below.
        if (method != QLatin1String("Notify") || arguments.size() != 8)
            continue;
        NotifyCall call;
        call.appName = arguments.at(0).toString();
        call.replacesId = arguments.at(1).toUInt();
        call.icon = arguments.at(2).toString();
        call.summary = arguments.at(3).toString();
        call.body = arguments.at(4).toString();
        call.actions = arguments.at(5).toStringList();
        // The string list of the actions arrives already converted, but the map of hints is still
        // in its wire form inside the variant and has to be cast.
        call.hints = qdbus_cast<QVariantMap>(arguments.at(6).value<QDBusArgument>());
        call.timeout = arguments.at(7).toInt();
        calls.append(call);
    }
    log.endArray();
    return calls;
}

// The service's answer to a user who clicks an action of notification `id`.
bool invokeAction(uint id, const QString& action)
{
    // The mock takes the interface, the signal's name, its signature and its arguments. "us" asks
    // for an unsigned id and a string, which is why the id goes in as a uint. Success means that
    // the mock accepted the order, not that the host has acted on it, so callers wait for the
    // effect.
    const QDBusMessage reply = mockCall(
        "EmitSignal", {QString::fromLatin1(NotificationService), QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                       QVariantList({QVariant::fromValue(id), action})});
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Takes no arguments so that QTest::qWaitFor() can use it as its condition. The interface is null
// when there is no connection to the bus.
bool serviceIsOnTheBus()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QString::fromLatin1(NotificationService));
}

// Searches the top level windows because the dialog is the plug-in's and the test holds no pointer
// to it. isVisible() is also true for a dialog that is kept off the screen; isOnScreen() tells the
// two apart.
QWidget* warningDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("WarnDlg_ExtendedDlg") && window->isVisible())
            return window;
    }
    return nullptr;
}

// Three conditions, since a widget can be visible to Qt without a user seeing it: it is not marked
// to stay off the screen, it has a native window, and that window is exposed. A null pointer
// counts as not on screen.
bool isOnScreen(QWidget* window)
{
    return window && !window->testAttribute(Qt::WA_DontShowOnScreen) && window->windowHandle()
        && window->windowHandle()->isExposed();
}

// Qt's balloon is a private class without a public header, so it is recognised by the class name
// in its meta object.
QWidget* balloonTip()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qstrcmp(window->metaObject()->className(), "QBalloonTip") == 0 && window->isVisible())
            return window;
    }
    return nullptr;
}

// False when the tool is missing, takes more than ten seconds or exits with an error, which
// "search" also does when it finds no window. That lets callers poll with it. `output` is left as
// it was on failure.
bool runXdotool(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
        return false;
    if (output)
        *output = xdotool.readAllStandardOutput();
    return true;
}

// The pointer, through the X server: a real press that Qt receives as any other.
bool clickAt(const QPoint& global, int button)
{
    // The motion reaches the server before the press; "--sync" would wait
    // for ever when the pointer is already there.
    return runXdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click",
                       QString::number(button)});
}

} // namespace

// QObject has to be the first base, as moc requires. The slots run in the order they are declared,
// and the tray, unlike the notification service, stays up from one case to the next: the first
// case needs it gone, the second starts it, and later ones start it only when it is not running.
class TestDesktopIntegration : public QObject, protected HostFixture
{
    Q_OBJECT

public:
    // The desktop is borrowed: main() creates it before this object and destroys it after.
    explicit TestDesktopIntegration(TestDesktop::Desktop* desktop)
        : m_desktop(desktop)
    {
    }

private:
    TestDesktop::Desktop* m_desktop;

    HostSessionConfig config() const
    {
        HostSessionConfig config = hostConfig();
        config.windowSize = QSize(700, 500);
        config.rememberLayout = false;
        return config;
    }

    // Good only between startHost() and endCase(): it goes through m_session, which is null
    // outside them.
    HostTrayIcon* tray() const { return m_session->desktop()->tray(); }

    // A monthly data limit of 100 MB that warns at 80 % and when reached.
    void writeLimit()
    {
        // beginCase() makes the temporary directory but not the root inside it. The cases call
        // this before startHost(), and the settings object writes its file when it goes out of
        // scope at the end, so the limit is in place when the host starts.
        QDir().mkpath(root());
        QSettings limits(root() + QStringLiteral("/DataUsageLimit.ini"), QSettings::IniFormat);
        limits.beginGroup(QStringLiteral("uselimit"));
        // With these values the warnings begin at 80 MB and at 100 MB. The cases use 90 to pass
        // the first alone and 150 to pass both.
        const QList<QPair<const char*, const char*>> values = {
            {"chkRecurrence", "true"}, {"radioDaily", "false"}, {"radioWeekly", "false"}, {"radioMonthly", "true"},
            {"chkVolume", "true"},     {"chkTimeVolume", "false"}, {"SizeVolume", "100"}, {"SizeTimeVolume", "10"},
            {"chkWarnbefore", "true"}, {"chkWarnAfter", "true"},   {"WarnBeforPercentage", "80"}};
        for (const auto& value : values)
            limits.setValue(QString::fromLatin1(value.first), QString::fromLatin1(value.second));
    }

    // The month's use as the device reports it, and the event that makes the plug-in look.
    static void useThisMonth(quint64 bytes)
    {
        // The figure is the month's total, not an amount added to it. The report is set before the
        // event, because whoever reacts to the event reads the report.
        VornControl::Report month;
        month.downData = bytes;
        VornControl::setReport(VORN_REPORT_MONTH, VORN_CONNECT_TYPE_DIALUP, month);
        VornControl::fireStatisticsEvent(true, VORN_CONNECT_TYPE_DIALUP);
    }

    bool startNotificationService()
    {
        if (!m_desktop->startNotificationService())
            return false;
        // A started process has not yet claimed its name on the bus. A host that looked for the
        // service before that would find none, so this returns once the name is registered.
        return QTest::qWaitFor(serviceIsOnTheBus, 20000);
    }

    // Docked once the tray has given the icon its place, at the right of the
    // screen. The tray is there (isInTray) a moment before that, and Qt drops
    // a balloon shown before the icon has its place.
    bool waitUntilDocked()
    {
        // A docked icon cannot be at x = 0 here: the tray is 120 pixels wide and sits at the right
        // of a screen 1024 wide.
        return QTest::qWaitFor([this] { return tray()->systemTrayIcon()->geometry().x() > 0; }, 10000);
    }

    // Clicks with button 3, the right one, in the middle of the icon. The place is read after
    // docking, since the click goes to a point on the screen and not to a widget.
    bool openTrayMenu()
    {
        if (!waitUntilDocked())
            return false;
        const QRect icon = tray()->systemTrayIcon()->geometry();
        if (!clickAt(icon.center(), 3))
            return false;
        // Visible is Qt's view, exposed is the X server's. Both are awaited because the next click
        // goes through the server and would miss a menu that is not yet mapped.
        return QTest::qWaitFor([this] { return tray()->menu()->isVisible(); }, 10000)
            && QTest::qWaitForWindowExposed(tray()->menu());
    }

    // Finds the action by its object name, so the texts may change with state or language. False
    // when there is no such action, the menu does not open or it does not close after the click.
    bool chooseInTrayMenu(const char* actionName)
    {
        QMenu* menu = tray()->menu();
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(actionName));
        if (!action || !openTrayMenu())
            return false;
        // The geometry is relative to the menu, while the pointer needs a place on the whole
        // screen.
        if (!clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()), 1))
            return false;
        // The closed menu shows that the click arrived. What the action sets off, such as a
        // connection going down, may take longer and is awaited by the caller.
        return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        prepareHost();
        // QtTest runs none of the cases when this fails, so they do not go on without the bus
        // whose address main() put in the environment.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test's own bus");
    }

    void init() { QVERIFY(beginCase()); }

    void cleanup()
    {
        endCase();
        // Stopped after the host is gone. The next case that wants the service starts a new one,
        // with an empty log and ids that begin again at 1.
        m_desktop->stopNotificationService();
    }

    // -- the tray

    void withoutATrayClosingQuits()
    {
        // Does nothing when no tray was started, and removes one that is still up.
        m_desktop->stopTray();
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(startHost(config()));
        QVERIFY(QTest::qWaitForWindowExposed(m_session->window()));
        QSignalSpy quit(m_session.get(), &HostSession::quitRequested);
        QVERIFY(!tray()->isInTray());
        m_session->window()->close();
        QCOMPARE(quit.count(), 1);

        // Started hidden with no tray to wait in, the window waits minimised.
        m_session.reset();
        // The first session was reset beforehand because startHost() builds the new session before
        // it drops the one it replaces, and two hosts would otherwise exist side by side for a
        // moment.
        HostSessionConfig hidden = config();
        hidden.startHidden = true;
        QVERIFY(startHost(hidden));
        QVERIFY(m_session->window()->isMinimized());
    }

    // One long case whose steps build on each other: the window is closed to the tray, shown, and
    // closed again, then the connection is switched off and on, and at last the settings and Quit
    // are chosen. A step moved elsewhere meets another state of the window or the connection.
    void trayMenuDrivesTheHost()
    {
        // The panel comes after the host, as it may at login.
        QVERIFY(startHost(config()));
        QVERIFY(QTest::qWaitForWindowExposed(m_session->window()));
        QTRY_VERIFY(m_session->dialup()->isConnected());
        QVERIFY(m_desktop->startTray());
        // The longer wait covers the start of the tray's process as well as the host's noticing
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(tray()->isInTray(), 20000);
        QVERIFY(waitUntilDocked());
        QSignalSpy quit(m_session.get(), &HostSession::quitRequested);
        QCOMPARE(tray()->currentPicture(), HostTrayIcon::Picture::Connected);

        // Closing hides; the first time a notice says the host goes on.
        m_session->window()->close();
        QVERIFY(!m_session->window()->isVisible());
        QCOMPARE(quit.count(), 0);
        QTRY_VERIFY(balloonTip());
        // The notice is recorded in the settings, which is what keeps the second close below
        // quiet.
        QCOMPARE(HostCoreControl::settingsValue(QStringLiteral("host"), QStringLiteral("traynotice")),
                 QStringLiteral("true"));
        // Hidden by hand, since a balloon still standing would spoil the check after the second
        // close.
        balloonTip()->hide();

        QVERIFY(chooseInTrayMenu("HostTray_ActionShowHide"));
        QTRY_VERIFY(m_session->window()->isVisible());
        // The same action shows and hides; its text follows the window's state.
        QCOMPARE(tray()->menu()->findChild<QAction*>(QStringLiteral("HostTray_ActionShowHide"))->text(),
                 QStringLiteral("&Hide window"));
        m_session->window()->close();
        QVERIFY(!balloonTip());

        // The live speeds in the tool tip.
        VornControl::Report live;
        // Speeds are in bytes per second and shown in steps of 1024: 2048 becomes 2.0 KB/s and 3 *
        // 1048576 becomes 3.0 MB/s.
        live.upSpeed = 2048;
        live.downSpeed = 3 * MiB;
        VornControl::setReport(VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_DIALUP, live);
        // New figures come with the device's event, which the tray follows.
        VornControl::fireStatisticsEvent(true, VORN_CONNECT_TYPE_DIALUP);
        QTRY_VERIFY2(tray()->systemTrayIcon()->toolTip().contains(QStringLiteral("Up 2.0 KB/s · Down 3.0 MB/s")),
                     qPrintable(tray()->systemTrayIcon()->toolTip()));
        QVERIFY(tray()->systemTrayIcon()->toolTip().startsWith(QStringLiteral("Network Information\nConnected\n")));

        // One action for both directions: it disconnects while connected and connects otherwise,
        // so choosing it twice brings the connection back for the steps that follow.
        QVERIFY(chooseInTrayMenu("HostTray_ActionConnection"));
        QTRY_VERIFY(!m_session->dialup()->isConnected());
        QCOMPARE(tray()->currentPicture(), HostTrayIcon::Picture::Disconnected);
        // Compared as a whole, to show that the line with the speeds is gone while disconnected.
        QCOMPARE(tray()->systemTrayIcon()->toolTip(), QStringLiteral("Network Information\nDisconnected"));
        QVERIFY(chooseInTrayMenu("HostTray_ActionConnection"));
        QTRY_VERIFY(m_session->dialup()->isConnected());

        // Pictures are taken only on request: the variable names an existing directory that
        // receives them.
        if (!qEnvironmentVariableIsEmpty("NETINFO_DESKTOP_SHOTS")) {
            QVERIFY(openTrayMenu());
            // Gives the panel and the menu time to finish painting before the screen is read.
            QTest::qWait(300);
            // The panel at the top right of the screen, and the menu below its icon.
            const QRect menu = tray()->menu()->frameGeometry();
            // From 80 pixels left of the menu to the right edge of the screen, and from the top
            // edge to 12 pixels below the menu, so that panel and menu are both in the picture.
            const QRect area(QPoint(menu.left() - 80, 0),
                             QPoint(QGuiApplication::primaryScreen()->geometry().right(), menu.bottom() + 12));
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                             area.height());
            QVERIFY(shot.save(qEnvironmentVariable("NETINFO_DESKTOP_SHOTS") + QStringLiteral("/tray-menu.png")));
            // The menu has to be closed again, because chooseInTrayMenu() opens it itself with a
            // click on the icon.
            QTest::keyClick(tray()->menu(), Qt::Key_Escape);
            QTRY_VERIFY(!tray()->menu()->isVisible());
        }

        QVERIFY(chooseInTrayMenu("HostTray_ActionSettings"));
        QTRY_VERIFY(m_session->settingsDialog()->isVisible());
        m_session->settingsDialog()->reject();

        QVERIFY(chooseInTrayMenu("HostTray_ActionQuit"));
        // Quitting is a signal that the test merely counts. The session stays up, so the window's
        // own action can be tried next and bring the count to 2.
        QCOMPARE(quit.count(), 1);
        // Quit in the window's menu ends the host too, tray or not.
        m_session->window()->findChild<QAction*>(QStringLiteral("HostWindow_ActionQuit"))->trigger();
        QCOMPARE(quit.count(), 2);
    }

    void overALimitTheTrayShowsIt()
    {
        writeLimit();
        QVERIFY(m_desktop->isTrayRunning() || m_desktop->startTray()); // also when run on its own
        QVERIFY(startHost(config()));
        QTRY_VERIFY_WITH_TIMEOUT(tray()->isInTray(), 10000);
        QTRY_VERIFY(m_session->dialup()->isConnected());
        useThisMonth(150 * MiB);
        QTRY_VERIFY(warningDialog());
        // The picture may change a moment after the dialog appears, hence the wait.
        QTRY_COMPARE(tray()->currentPicture(), HostTrayIcon::Picture::OverLimit);
        QVERIFY(tray()->systemTrayIcon()->toolTip().endsWith(QStringLiteral("\nYou have reached your data volume limit.")));

        // A new connection re-arms the warnings, and the icon with them.
        m_session->dialup()->disconnectDialup();
        QTRY_VERIFY(!m_session->dialup()->isConnected());
        // The warning outranks the connection's state: the icon does not turn to Disconnected
        // while the limit counts as reached.
        QCOMPARE(tray()->currentPicture(), HostTrayIcon::Picture::OverLimit);
        m_session->dialup()->connectDialup();
        QTRY_COMPARE(tray()->currentPicture(), HostTrayIcon::Picture::Connected);
    }

    void startedHiddenTheHostWaitsInTheTray()
    {
        QVERIFY(m_desktop->isTrayRunning() || m_desktop->startTray()); // also when run on its own
        HostSessionConfig hidden = config();
        hidden.startHidden = true;
        QVERIFY(startHost(hidden));
        QVERIFY(tray()->isInTray());
        QVERIFY(!m_session->window()->isVisible());
        // Here the window is hidden altogether. Without a tray the same start leaves it minimised,
        // as withoutATrayClosingQuits() checks.
        QVERIFY(!m_session->window()->isMinimized());
        QVERIFY(chooseInTrayMenu("HostTray_ActionShowHide"));
        QTRY_VERIFY(QTest::qWaitForWindowExposed(m_session->window()));
    }

    // -- the notifications

    void warningWhileTheWindowIsAwayIsANotification_data()
    {
        // The column types must match the values in the rows exactly, or QtTest rejects them; the
        // amounts fit quint64 because MiB is one.
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<quint64>("used");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<int>("urgency");
        QTest::addColumn<bool>("canDisconnect");
        // The month's figures under the warning, since its 1st.
        const QString since = QLocale(QLocale::English).toString(QDate(QDate::currentDate().year(),
                                                                       QDate::currentDate().month(), 1), "d MMM");
        // 150 MB is past the limit of 100: critical urgency, 2, and an offer to disconnect. The 90
        // MB of the next row pass the 80 % mark but not the limit: normal urgency, 1, and no such
        // offer.
        QTest::newRow("limit reached, window hidden")
            << false << 150 * MiB << "Usage limit reached" << "You have reached your data volume limit."
            << "150.00 MB of 100.00 MB used since " + since << 2 << true;
        QTest::newRow("share used, window minimised")
            << true << 90 * MiB << "Usage limit nearly reached"
            << "You have used the set share of your data volume limit." << "90.00 MB of 100.00 MB used since " + since
            << 1 << false;
    }

    void warningWhileTheWindowIsAwayIsANotification()
    {
        QFETCH(bool, minimised);
        QFETCH(quint64, used);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(QString, figures);
        QFETCH(int, urgency);
        QFETCH(bool, canDisconnect);

        // Up before the host starts, and new for each row, so the first notification has the id 1
        // that invokeAction() is given below.
        QVERIFY(startNotificationService());
        writeLimit();
        QVERIFY(startHost(config()));
        QTRY_VERIFY(m_session->dialup()->isConnected());
        // Minimised and hidden are different states to Qt, and both have to count as the window
        // being away.
        if (minimised)
            m_session->window()->showMinimized();
        else
            m_session->window()->hide();

        useThisMonth(used);
        // Each poll is a blocking call to the service. The size must be exactly 1, so a warning
        // that was sent twice before the first look would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 10000);
        const NotifyCall call = notifyCalls().at(0);
        QCOMPARE(call.appName, QStringLiteral("Network Information"));
        QCOMPARE(call.summary, summary);
        QCOMPARE(call.body, body + QLatin1Char('\n') + figures);
        QCOMPARE(call.icon, QStringLiteral("dialog-warning"));
        // Keys and labels alternate. "default" is the key the notification standard reserves for a
        // click on the notification itself.
        QStringList actions = {"default", "Show window"};
        if (canDisconnect)
            actions << "disconnect" << "Disconnect";
        QCOMPARE(call.actions, actions);
        QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), urgency);
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("netinfo-host"));
        // Written for one row only, as both would use the same file name.
        if (!qEnvironmentVariableIsEmpty("NETINFO_DESKTOP_SHOTS") && canDisconnect) {
            QFile text(qEnvironmentVariable("NETINFO_DESKTOP_SHOTS") + QStringLiteral("/notification.txt"));
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QTextStream out(&text);
            // QTextStream would otherwise write in the locale's encoding.
            out.setCodec("UTF-8");
            out << "org.freedesktop.Notifications.Notify (susssasa{sv}i), as the service received it:\n"
                << "  app_name        \"" << call.appName << "\"\n  replaces_id     " << call.replacesId
                << "\n  app_icon        \"" << call.icon << "\"\n  summary         \"" << call.summary
                << "\"\n  body            \"" << call.body << "\"\n  actions         [\""
                << call.actions.join(QStringLiteral("\", \"")) << "\"]\n  hints           {";
            QStringList hints;
            for (auto hint = call.hints.cbegin(); hint != call.hints.cend(); ++hint) {
                // The urgency travels as a byte, and the text marks it so that its type can be
                // read as well as its value.
                const bool isByte = hint.value().userType() == QMetaType::UChar;
                hints << QStringLiteral("\"%1\": %2").arg(hint.key(), isByte ? QStringLiteral("byte %1").arg(hint.value().toInt())
                                                                       : QLatin1Char('"') + hint.value().toString() + QLatin1Char('"'));
            }
            out << hints.join(QStringLiteral(", ")) << "}\n  expire_timeout  " << call.timeout << "\n";
        }

        // The notification stands in for the plug-in's dialog, which waits off the screen.
        QPointer<QWidget> dialog = warningDialog();
        // Found although no user can see it, since warningDialog() asks for Qt's visibility alone.
        QVERIFY(dialog);
        // That something does not appear cannot be awaited, so a dialog that wrongly comes up gets
        // 300 ms to do so.
        QTest::qWait(300);
        QVERIFY(!isOnScreen(dialog));

        if (canDisconnect) {
            // Disconnect in the notification: the dialog's own option sends the plug-in's request.
            QVERIFY(invokeAction(1, QStringLiteral("disconnect")));
            QTRY_VERIFY(!m_session->dialup()->isConnected());
            // The warning stays at index 0 of the log, and the message about the disconnection
            // follows at index 1.
            QTRY_COMPARE(notifyCalls().size(), 2);
            QCOMPARE(notifyCalls().at(1).summary, QStringLiteral("Disconnected at the usage limit"));
            QCOMPARE(notifyCalls().at(1).hints.value(QStringLiteral("urgency")).toInt(), 1);
            QTRY_VERIFY(!dialog->isVisible());
        } else {
            // With the window back, the dialog is where the plug-in put it.
            QVERIFY(invokeAction(1, QStringLiteral("default")));
            // Not minimised is checked too, because isVisible() is also true for a minimised
            // window.
            QTRY_VERIFY(m_session->window()->isVisible() && !m_session->window()->isMinimized());
            QTRY_VERIFY(isOnScreen(dialog));
            // Coming back to the window sends nothing new: the log still holds the warning alone.
            QCOMPARE(notifyCalls().size(), 1);
        }
    }

    void warningWithTheWindowInViewIsTheDialog()
    {
        // The service is there although no warning should reach it. Without it, an absent
        // notification would prove nothing.
        QVERIFY(startNotificationService());
        writeLimit();
        QVERIFY(startHost(config()));
        QVERIFY(QTest::qWaitForWindowExposed(m_session->window()));
        QTRY_VERIFY(m_session->dialup()->isConnected());
        useThisMonth(150 * MiB);
        QTRY_VERIFY(warningDialog());
        QVERIFY(QTest::qWaitForWindowExposed(warningDialog()));

        // Ticked and OK in the dialog: the request is told, nothing else.
        warningDialog()->findChild<QCheckBox*>(QStringLiteral("WarnDlg_CheckBox"))->click();
        warningDialog()->findChild<QPushButton*>(QStringLiteral("WarnDlg_ButtonOk"))->click();
        QTRY_VERIFY(!m_session->dialup()->isConnected());
        // One entry in the whole log: the warning itself sent none, or it would stand at index 0
        // instead of the message about the disconnection.
        QTRY_COMPARE(notifyCalls().size(), 1);
        QCOMPARE(notifyCalls().at(0).summary, QStringLiteral("Disconnected at the usage limit"));
    }

    void withoutANotificationServiceTheDialogShows()
    {
        // Guards the premise: a service left from an earlier case would take the warning. The bus
        // cannot start one by itself, as its configuration names no service directory.
        QVERIFY(!serviceIsOnTheBus());
        writeLimit();
        QVERIFY(startHost(config()));
        QTRY_VERIFY(m_session->dialup()->isConnected());
        // With a service on the bus, a hidden window would turn the warning into a notification.
        // Here the dialog has to show even though the window is away.
        m_session->window()->hide();
        useThisMonth(150 * MiB);
        QTRY_VERIFY(warningDialog());
        QVERIFY(QTest::qWaitForWindowExposed(warningDialog()));
        QVERIFY(isOnScreen(warningDialog()));
    }

    void aConnectionThatEndsByItselfIsTold()
    {
        QVERIFY(startNotificationService());
        QVERIFY(startHost(config()));
        QTRY_VERIFY(m_session->dialup()->isConnected());

        // Asked for: nothing to tell.
        m_session->window()->findChild<QAction*>(QStringLiteral("HostWindow_ActionDisconnect"))->trigger();
        QTRY_VERIFY(!m_session->dialup()->isConnected());
        m_session->dialup()->connectDialup();
        QTRY_VERIFY(m_session->dialup()->isConnected());
        // A notification that wrongly follows the wanted disconnection gets 200 ms to arrive
        // before the log is checked to be empty.
        QTest::qWait(200);
        QCOMPARE(notifyCalls().size(), 0);

        // The device goes down by itself.
        VornControl::setDeviceConnected(false);
        // The counterpart to the step above: the same loss of connection, but not asked for
        // through the host, is reported once.
        QTRY_COMPARE(notifyCalls().size(), 1);
        QCOMPARE(notifyCalls().at(0).summary, QStringLiteral("Connection lost"));
        QCOMPARE(notifyCalls().at(0).hints.value(QStringLiteral("category")).toString(),
                 QStringLiteral("network.disconnected"));
    }

    // -- one host per session, with real processes

    void secondStartBringsTheFirstToTheFront()
    {
        // From here on the hosts are separate processes, since the lock and the socket are about
        // one process meeting another. The environment gives both the same runtime directory,
        // through which they find each other.
        QProcessEnvironment env = hostEnvironment();
        QProcess first;
        first.setProcessEnvironment(env);
        // Started hidden, so that a visible window later on can only be the answer to the second
        // start.
        first.start(hostProgram(), {"--root", root(), "--language", "en", "--hidden"});
        QVERIFY(first.waitForStarted());
        // The socket's file shows that the first host has got as far as listening. A second one
        // started earlier could win the race and become the host itself.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtimeDir() + "/netinfo-host.socket"), 20000);

        // Whatever else comes over the socket is dropped, and the host goes on.
        QLocalSocket stranger;
        stranger.connectToServer(runtimeDir() + "/netinfo-host.socket");
        QVERIFY(stranger.waitForConnected(5000));
        QByteArray junk;
        // QDataStream puts the length in front of the bytes, so this is a well-formed frame with
        // the wrong contents, not a broken one.
        QDataStream frame(&junk, QIODevice::WriteOnly);
        frame << QByteArray("not a host's message");
        stranger.write(junk);
        // The host is the one to hang up, and it sends nothing back before it does.
        QVERIFY(stranger.waitForDisconnected(5000));
        QVERIFY(stranger.readAll().isEmpty());

        QProcess second;
        second.setProcessEnvironment(env);
        // Asks for another language than the first, which makes its request recognisable in the
        // title of the window that appears.
        second.start(hostProgram(), {"--root", root(), "--language", "de"});
        QVERIFY(second.waitForFinished(20000));
        // The second process ends by itself and without an error: handing over to a running host
        // counts as success.
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());

        // The first process shows its window, in the language the second asked for.
        QByteArray windows;
        // Searches for the German title among visible windows. The first line of the result is the
        // id of the window whose process is asked for next.
        QTRY_VERIFY_WITH_TIMEOUT(runXdotool({"search", "--onlyvisible", "--name", "^Netzwerkinformationen$"}, &windows),
                                 20000);
        QByteArray pid;
        QVERIFY(runXdotool({"getwindowpid", QString::fromLatin1(windows.split('\n').first())}, &pid));
        // The window belongs to the first process, so the second did not open one of its own.
        QCOMPARE(pid.trimmed().toLongLong(), first.processId());
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    void aHostThatDiedLeavesNoObstacle()
    {
        QProcessEnvironment env = hostEnvironment();
        QProcess crashed;
        crashed.setProcessEnvironment(env);
        crashed.start(hostProgram(), {"--root", root(), "--hidden"});
        // Waits until there is something to leave behind; killed any earlier, the process might
        // not have made its socket yet.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtimeDir() + "/netinfo-host.socket"), 20000);
        // kill() ends the process without giving it a chance to remove anything, where stop()
        // would let it close in order.
        crashed.kill();
        QVERIFY(crashed.waitForFinished());

        // Its lock and socket are left behind; the next start is the host.
        QProcess next;
        next.setProcessEnvironment(env);
        next.start(hostProgram(), {"--root", root()});
        QTRY_VERIFY_WITH_TIMEOUT(runXdotool({"search", "--onlyvisible", "--pid", QString::number(next.processId()),
                                             "--name", "^Network Information$"}),
                                 20000);
        // The new process has to stay on as the host; one that took the leftovers for a live host
        // would have ended.
        QCOMPARE(next.state(), QProcess::Running);
        stop(next);
    }

    void aHostThatDoesNotAnswerIsReported()
    {
        // A live process holds the lock, but nobody listens.
        QDir().mkpath(runtimeDir());
        // The test process itself holds the lock. It is alive, so QLockFile does not treat the
        // lock as a leftover, and as no socket is opened, the second host finds nobody to talk to.
        QLockFile lock(runtimeDir() + "/netinfo-host.lock");
        QVERIFY(lock.tryLock(0));
        QProcess second;
        second.setProcessEnvironment(hostEnvironment());
        second.start(hostProgram(), {"--root", root()});
        QVERIFY(second.waitForStarted());

        // On a desktop the message is a box as well; the user closes it.
        QByteArray box;
        // The lambda fills `box` as a side effect, so after the wait it holds the output of the
        // search that succeeded.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return runXdotool({"search", "--onlyvisible", "--pid", QString::number(second.processId()), "--name",
                                   "^netinfo-host$"},
                                  &box);
            },
            30000));
        const QString boxId = QString::fromLatin1(box.split('\n').first());
        // No window manager runs on this display to give the box the keyboard, so the focus is set
        // by hand. It is tried again because a window that is not yet viewable cannot take it.
        QVERIFY(QTest::qWaitFor([&] { return runXdotool({"windowfocus", "--sync", boxId}); }, 10000));
        QVERIFY(runXdotool({"key", "Return"}));
        QVERIFY(second.waitForFinished(10000));
        // An exit code of its own tells this apart from the handover in
        // secondStartBringsTheFirstToTheFront(), which ends with 0.
        QCOMPARE(second.exitCode(), int(ExitInstance));
        QVERIFY(second.readAllStandardError().contains("Another netinfo-host is running but does not answer."));
    }

private:
    // Inside the case's temporary directory, so that no lock or socket of one case is met by
    // another.
    QString runtimeDir() const { return m_dir->filePath(QStringLiteral("runtime")); }

    static QString hostProgram() { return HostTestTree::buildTree() + QStringLiteral("/bin/netinfo-host"); }

    // Besides building the environment this creates the runtime directory, so it must be called
    // before a host process is started. Each call inside a case leads to the same directory.
    QProcessEnvironment hostEnvironment() const
    {
        QDir().mkpath(runtimeDir());
        // The XDG rules ask for a runtime directory that its owner alone can enter.
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Starts from the test's current environment, which passes on the display and the bus that
        // main() has set.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        // Home, configuration and data all lead into the temporary directory, so the processes
        // neither read nor change the user's own.
        env.insert(QStringLiteral("HOME"), m_dir->filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("home/config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("home/data")));
        env.insert(QStringLiteral("NETINFO_DEVICE"), QStringLiteral("test"));
        return env;
    }

    // Asks the process to end and kills it if it has not done so within ten seconds. The last wait
    // collects it, so that none is still running when its QProcess is destroyed.
    static void stop(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }
};

int main(int argc, char* argv[])
{
    // The desktop first: the application object connects to both at once.
    TestDesktop::Desktop desktop;
    QString error;
    // The bus is not tried when the display fails, so `error` holds the message of the step that
    // went wrong.
    if (!desktop.startDisplay(&error) || !desktop.startBus(&error)) {
        std::fprintf(stderr, "tst_desktop: %s\n", qPrintable(error));
        return 1;
    }
    // Set before the application object exists, which reads these when it is built. The tray and
    // the notification service are started later and inherit them.
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", desktop.busAddress().toLocal8Bit());
    // The cases need real X windows, so this overrides a platform such as "offscreen" that the
    // caller's environment may name.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No accessibility bus to look for on this desktop.
    qputenv("NO_AT_BRIDGE", "1");
    // Nor OpenGL: the GLX driver that Qt would load and unload again keeps a
    // block that LeakSanitizer reports and cannot name. The hosts the test
    // starts inherit this.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    int result = 1;
    {
        // The inner block destroys the test and the application before `desktop` goes and stops
        // the X server and the bus. An application still connected to them would lose both while
        // it shuts down.
        QApplication app(argc, argv);
        TestDesktopIntegration test(&desktop);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_desktop.moc"
