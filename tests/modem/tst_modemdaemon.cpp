// The host on the "mm" device against the real ModemManager daemon, without
// hardware: a private bus, a polkit stand-in, the daemon in its test mode,
// and our scripted AT modem handed to it as a virtual modem. What the user
// sees in the status bar and the menus, from no modem at all to a modem that
// is connected, changes its radio, goes away, and a daemon that stops and
// comes back. Skipped only where ModemManager is not installed.
#include "ModemRig.h"
#include "../app/HostFixture.h"

#include "DialupStandIn.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "PluginHost.h"
#include "SettingsDialog.h"

#include "CommonUtils.h"
#include "Startup.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QAction>
#include <QLabel>
#include <QLoggingCategory>
#include <QtTest>

namespace {

// The generic plug-in of the daemon probes, initialises and enables a
// virtual modem in a few seconds; a connect takes about as long.
constexpr int kModemTimeoutMs = 45000;

VornControl::Report liveReport()
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    VORN_Statistics_GetReport(VORN_REPORT_CURRENT, record, VORN_CONNECT_TYPE_DIALUP);
    return VornControl::readReport(record);
}

VornControl::Report dayReport()
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    VORN_Statistics_GetReport(VORN_REPORT_DAY, record, VORN_CONNECT_TYPE_DIALUP);
    return VornControl::readReport(record);
}

INotifyService* notifyService()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* object = container ? container->GetPlugin(QString::fromLatin1(HostPluginId::NotifyService), 0x2011) : nullptr;
    return qobject_cast<INotifyService*>(object);
}

} // namespace

class TestModemDaemon : public QObject, protected HostFixture
{
    Q_OBJECT

private:
    std::unique_ptr<rig::PrivateBus> m_bus;
    std::unique_ptr<rig::MockService> m_polkit;
    std::unique_ptr<rig::ModemManagerDaemon> m_daemon;
    std::unique_ptr<rig::AtModem> m_modem;
    QString m_modemId;

    // On the "mm" device, which the host selects as it starts.
    bool startHost()
    {
        HostSessionConfig config = hostConfig();
        config.selectDevice = true;
        config.device.kind = "mm";
        config.device.databasePath = m_dir->filePath(QStringLiteral("history.db")).toStdString();
        return HostFixture::startHost(config);
    }

    // A new virtual modem for the daemon: our AT modem on its two ports.
    bool plugModem()
    {
        m_modem = std::make_unique<rig::AtModem>(QStringLiteral(AT_MODEM_SCRIPT));
        m_modemId = rig::uniqueName(QStringLiteral("modem"));
        return m_modem->start(m_dir->filePath(QStringLiteral("at-%1.log").arg(m_modemId)))
            && m_daemon->addModem(m_modemId, m_modem->ports());
    }

    QLabel* label(const char* name) const
    {
        return m_session->window()->findChild<QLabel*>(QString::fromLatin1(name));
    }
    QString deviceLine() const { return label("HostWindow_DeviceStatus")->text(); }
    QString connectionLine() const { return label("HostWindow_ConnectionState")->text(); }
    void trigger(const char* action)
    {
        m_session->window()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    bool waitForDeviceLine(const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (deviceLine() != text && timer.elapsed() < kModemTimeoutMs)
            QTest::qWait(50);
        if (deviceLine() == text)
            return true;
        qWarning("the status bar shows \"%s\", not \"%s\"; the modem heard:\n%s", qPrintable(deviceLine()),
                 qPrintable(text), qPrintable(m_modem ? m_modem->dialogue().right(2000) : QString()));
        return false;
    }

    void connectFromTheMenu()
    {
        // The daemon dials a 3GPP modem only with an access point name.
        CommonUtils::SetSettings(QStringLiteral("modem"), QStringLiteral("apn"), QStringLiteral("internet"));
        trigger("HostWindow_ActionConnect");
        QVERIFY(waitForDeviceLine(QStringLiteral("Connected \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        QTRY_COMPARE_WITH_TIMEOUT(connectionLine(), QStringLiteral("Connected"), 10000);
    }

private slots:
    void initTestCase()
    {
        if (rig::modemManagerProgram().isEmpty())
            QSKIP("ModemManager is not installed (Debian package \"modemmanager\"; tools/install-deps installs it)");
        QVERIFY2(!rig::python().isEmpty(), "python3-dbusmock is missing; tools/install-deps installs it");
        rig::registerTypes();
        // The plug-in's trace of every statistics event says nothing here.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        prepareHost();
    }

    void init()
    {
        QVERIFY(beginCase());
        m_bus = std::make_unique<rig::PrivateBus>();
        QVERIFY(m_bus->start(m_dir->path()));
        // The SDK's link looks for the system bus here.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus->address().toUtf8());
        m_polkit = std::make_unique<rig::MockService>(*m_bus, QStringLiteral("org.freedesktop.PolicyKit1"));
        QVERIFY(rig::startPolkit(*m_polkit));
        m_daemon = std::make_unique<rig::ModemManagerDaemon>(*m_bus);
        QVERIFY(m_daemon->start());
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && m_daemon)
            qWarning("ModemManager said:\n%s", m_daemon->log().right(6000).constData());
        endCase();
        VornControl::resetAll();
        m_modem.reset();
        m_daemon.reset();
        m_polkit.reset();
        m_bus.reset();
        m_dir.reset();
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

    void aModemThatAppearsIsShownWithItsNetwork()
    {
        QVERIFY(startHost());
        QVERIFY(waitForDeviceLine(QStringLiteral("No modem found")));
        QCOMPARE(connectionLine(), QStringLiteral("Disconnected"));
        // Connect without a modem changes nothing and breaks nothing.
        trigger("HostWindow_ActionConnect");
        QTest::qWait(200);
        QCOMPARE(deviceLine(), QStringLiteral("No modem found"));

        QVERIFY(plugModem());
        // Found disabled, enabled by the device, registered on the network.
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        QCOMPARE(label("HostWindow_DeviceStatus")->toolTip(), QStringLiteral("Netinfo Labs VM-1 (490154203237518)"));
        const VornControl::DeviceStatus status = VornControl::deviceStatus();
        QCOMPARE(status.equipmentId, std::string("490154203237518"));
        QCOMPARE(status.kind, std::string("mm"));
        QCOMPARE(connectionLine(), QStringLiteral("Disconnected"));
    }

    void connectsFromTheHostAndFollowsTheModem()
    {
        QVERIFY(startHost());
        // As the settings dialog stores it; the host hands it to the device.
        CommonUtils::SetSettings(QStringLiteral("modem"), QStringLiteral("apn"), QStringLiteral("internet.test"));
        QVERIFY(plugModem());
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        QSignalSpy dialupStates(m_session->plugin(), &PluginHost::notified);

        trigger("HostWindow_ActionConnect");
        QVERIFY(waitForDeviceLine(QStringLiteral("Connected \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        QTRY_COMPARE_WITH_TIMEOUT(connectionLine(), QStringLiteral("Connected"), 10000);
        QVERIFY(m_modem->dialogue().contains(QStringLiteral("AT+CGDCONT=1,\"IP\",\"internet.test\"")));
        QVERIFY(!dialupStates.isEmpty());
        QCOMPARE(dialupStates.last().at(0).toUInt(), 529u);
        QCOMPARE(dialupStates.last().at(1).toUInt(), 1u);
        // The connection time counts on the SDK's clock.
        QTRY_VERIFY_WITH_TIMEOUT(liveReport().connectTime >= 2, 10000);
        // The virtual modem's PPP bearer names its tty: nothing to count from.
        QCOMPARE(label("HostWindow_DeviceStatus")->toolTip(),
                 QStringLiteral("Netinfo Labs VM-1 (490154203237518)\nNo traffic counters for this connection"));

        // The network moves the modem to UMTS.
        m_modem->command("act 2");
        QVERIFY(waitForDeviceLine(QStringLiteral("Connected \u00b7 3G \u00b7 Test Net \u00b7 54 %")));

        // The limit warning's disconnect request, as the plug-in sends it.
        INotifyService* service = notifyService();
        QVERIFY(service);
        service->NotifyPlugin(QString::fromLatin1(HostPluginId::Dialup), 0x212, 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(connectionLine(), QStringLiteral("Disconnected"), kModemTimeoutMs);
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 3G \u00b7 Test Net \u00b7 54 %")));
        QCOMPARE(dialupStates.last().at(1).toUInt(), 0u);
        QCOMPARE(liveReport().connectTime, std::int64_t(0));
        QVERIFY2(dayReport().connectTime >= 2, "the connection's time stays in the history");
    }

    void aRefusedConnectShowsTheDaemonsText()
    {
        QVERIFY(startHost());
        CommonUtils::SetSettings(QStringLiteral("modem"), QStringLiteral("apn"), QStringLiteral("refused.example"));
        QVERIFY(plugModem());
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));

        trigger("HostWindow_ActionConnect");
        QTRY_VERIFY_WITH_TIMEOUT(VornControl::deviceStatus().errorSerial > 0, kModemTimeoutMs);
        const QString error = QString::fromStdString(VornControl::deviceStatus().lastError);
        QVERIFY2(error.contains(QStringLiteral("not subscribed"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 % \u00b7 Refused: ") + error));
        QCOMPARE(connectionLine(), QStringLiteral("Disconnected"));

        // The next call takes the old text away.
        connectFromTheMenu();
    }

    void aModemRemovedWhileConnectedIsPickedUpWhenItReturns()
    {
        QVERIFY(startHost());
        QVERIFY(plugModem());
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        const std::string firstPath = VornControl::deviceStatus().modemPath;
        connectFromTheMenu();
        QTRY_VERIFY_WITH_TIMEOUT(liveReport().connectTime >= 1, 10000);

        QVERIFY(m_daemon->inhibit(m_modemId, true));
        QVERIFY(waitForDeviceLine(QStringLiteral("No modem found")));
        QTRY_COMPARE_WITH_TIMEOUT(connectionLine(), QStringLiteral("Disconnected"), 10000);
        QVERIFY2(dayReport().connectTime >= 1, "the history of the lost connection stays");

        // Back under a new path, disabled, and enabled again.
        QVERIFY(m_daemon->inhibit(m_modemId, false));
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        QVERIFY(VornControl::deviceStatus().modemPath != firstPath);
        connectFromTheMenu();
    }

    void aDaemonThatStopsIsShownAndPickedUpAgain()
    {
        QVERIFY(startHost());
        QVERIFY(plugModem());
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
        connectFromTheMenu();

        m_daemon->stop();
        QVERIFY(waitForDeviceLine(QStringLiteral("ModemManager is not running")));
        QTRY_COMPARE_WITH_TIMEOUT(connectionLine(), QStringLiteral("Disconnected"), 10000);
        // Asking now gets an answer at once, and the window still works.
        trigger("HostWindow_ActionConnect");
        trigger("HostWindow_ActionDisconnect");
        QVERIFY(waitForDeviceLine(QStringLiteral("ModemManager is not running")));

        QVERIFY(m_daemon->start());
        QVERIFY(waitForDeviceLine(QStringLiteral("No modem found")));
        QVERIFY(plugModem());
        QVERIFY(waitForDeviceLine(QStringLiteral("Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %")));
    }
};

QTEST_MAIN(TestModemDaemon)
#include "tst_modemdaemon.moc"
