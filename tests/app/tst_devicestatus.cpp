// The device's line in the host's status bar and the host's connection
// settings: what the line says for every kind of device and every state of a
// modem, that it follows the device without being asked, and that the access
// point name of the settings dialog reaches the device only on OK.
#include "HostFixture.h"
#include "InstalledTranslation.h"
#include "SilentDevice.h"

#include "ConnectionSettingsPage.h"
#include "DeviceStatusLabel.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "SettingsDialog.h"

#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using VornControl::DeviceStatus;

// The macro specialises a Qt template, so it has to stand at global scope with the full type name,
// ahead of the addColumn and QFETCH calls that carry a DeviceStatus through the data table.
Q_DECLARE_METATYPE(VornControl::DeviceStatus)

namespace {

// Only the kind is set, so each case starts from default values and adds just the fields it is
// about.
DeviceStatus device(const char* kind)
{
    DeviceStatus status;
    status.kind = kind;
    return status;
}

// The state matters only with Presence::Modem. For the other presences callers leave it at 0, and
// the expected line speaks of the bus, the daemon or the missing modem instead.
DeviceStatus modem(DeviceStatus::Presence presence, int state = 0)
{
    DeviceStatus status = device("mm");
    status.presence = presence;
    status.modemState = state;
    return status;
}

// Base for the fuller cases, which copy it and change single fields. State 8 is the one expected
// to read "Registered".
DeviceStatus registeredModem()
{
    DeviceStatus status = modem(DeviceStatus::Presence::Modem, 8);
    status.accessTechnology = "4G";
    status.operatorName = "Test Net";
    status.signalPercent = 54;
    return status;
}

// A device that keeps the access point names the host hands it.
class ApnRecordingDevice : public SilentDevice
{
public:
    // One entry per call, in call order and with empty names kept, so a comparison checks how
    // often the host handed over a name as well as which name.
    QStringList names;

    void setAccessPointName(const std::string& apn) override { names.append(QString::fromStdString(apn)); }
};

} // namespace

// QObject has to be the first base class, as moc requires.
class TestDeviceStatus : public QObject, protected HostFixture
{
    Q_OBJECT

private:
    // The expected texts are compared word for word in English, so the translation stays installed
    // as long as the test object lives.
    InstalledTranslation m_english{QStringLiteral("en")};

    // With selectDevice false the host keeps the backend set beforehand through setBackend, which
    // is how the recording device stays in use; kind can then stay empty.
    bool startHost(bool selectDevice, const char* kind = "")
    {
        HostSessionConfig config = hostConfig();
        config.selectDevice = selectDevice;
        config.startConnected = false;
        config.device.kind = kind;
        config.device.databasePath = m_dir->filePath(QStringLiteral("history.db")).toStdString();
        return HostFixture::startHost(config);
    }

    // Needs a running session. The result is null if the window has no such label, so check it
    // before the first use.
    QLabel* deviceLine() const
    {
        return m_session->window()->findChild<QLabel*>(QStringLiteral("HostWindow_DeviceStatus"));
    }

private slots:
    void initTestCase()
    {
        prepareHost();
        QVERIFY(m_english.isLoaded());
    }

    // If this check fails, Qt Test skips the test function it was preparing.
    void init() { QVERIFY(beginCase()); }

    void cleanup()
    {
        endCase();
        // The backend is set outside any session and would otherwise carry over into the next
        // case.
        VornControl::resetAll();
        HostCoreControl::setSettingsObserver({});
    }

    // Qt Test pairs this table with the test function through the _data suffix. Each row must
    // stream its values in the order and with the types of the columns, and QFETCH finds them by
    // column name.
    void theLineNamesTheDeviceAndTheModemsState_data()
    {
        QTest::addColumn<DeviceStatus>("status");
        QTest::addColumn<bool>("showError");
        QTest::addColumn<QString>("line");

        DeviceStatus iface = device("iface");
        iface.interfaceName = "wwan0";
        DeviceStatus connected = registeredModem();
        connected.connected = true;
        connected.modemState = 11;
        // Copied from the connected modem with one flag added, so the two expected lines differ
        // only by the last part.
        DeviceStatus managed = connected;
        managed.managedByNetworkManager = true;
        // A signal of 0 with no technology or operator must leave no trace: the line is "Switched
        // off", without "0 %" or stray dots.
        DeviceStatus bare = modem(DeviceStatus::Presence::Modem, 3);
        bare.signalPercent = 0;
        DeviceStatus refused = registeredModem();
        refused.lastError = "Requested service option not subscribed";
        // No error text is set here, so even with showError true the line must end after "54 %",
        // with no empty "Refused:" part.
        DeviceStatus refusedUnsaid = registeredModem();

        QTest::newRow("simulated") << device("sim") << false << "Simulated modem";
        QTest::newRow("interface") << iface << false << "Network interface wwan0";
        QTest::newRow("test device") << device("test") << false << "Test device";
        QTest::newRow("none could start") << device("") << false << "No device";
        QTest::newRow("no system bus") << modem(DeviceStatus::Presence::NoBus) << false << "System bus not available";
        QTest::newRow("daemon not running") << modem(DeviceStatus::Presence::NoService) << false
                                            << "ModemManager is not running";
        QTest::newRow("no modem") << modem(DeviceStatus::Presence::NoModem) << false << "No modem found";
        QTest::newRow("registered") << registeredModem() << false << "Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %";
        QTest::newRow("connected") << connected << false << "Connected \u00b7 4G \u00b7 Test Net \u00b7 54 %";
        QTest::newRow("through NetworkManager")
            << managed << false << "Connected \u00b7 4G \u00b7 Test Net \u00b7 54 % \u00b7 through NetworkManager";
        QTest::newRow("switched off, nothing known") << bare << false << "Switched off";
        QTest::newRow("SIM locked") << modem(DeviceStatus::Presence::Modem, 2) << false << "SIM locked";
        QTest::newRow("failed") << modem(DeviceStatus::Presence::Modem, -1) << false << "Modem failed";
        // 42 stands for a number the label has no text for; it must give the fixed wording rather
        // than a blank or the bare number.
        QTest::newRow("a state not known yet") << modem(DeviceStatus::Presence::Modem, 42) << false
                                               << "Modem state unknown";
        QTest::newRow("refused, shown") << refused << true
                                        << "Registered \u00b7 4G \u00b7 Test Net \u00b7 54 % \u00b7 Refused: Requested "
                                           "service option not subscribed";
        // Same status as the row before, with only showError changed: a stored error alone must
        // not bring up the refusal.
        QTest::newRow("refused, no longer shown") << refused << false << "Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %";
        QTest::newRow("refused for a reason the line gives") << refusedUnsaid << true
                                                             << "Registered \u00b7 4G \u00b7 Test Net \u00b7 54 %";
    }

    void theLineNamesTheDeviceAndTheModemsState()
    {
        QFETCH(DeviceStatus, status);
        QFETCH(bool, showError);
        QFETCH(QString, line);
        QCOMPARE(DeviceStatusLabel::describe(status, showError), line);
    }

    void theTooltipSaysWhereTheTrafficIsCounted()
    {
        DeviceStatus status = registeredModem();
        status.manufacturer = "Netinfo Labs";
        status.model = "VM-1";
        status.equipmentId = "490154203237518";
        QCOMPARE(DeviceStatusLabel::details(status), QStringLiteral("Netinfo Labs VM-1 (490154203237518)"));
        status.connected = true;
        status.interfaceName = "wwan0";
        QCOMPARE(DeviceStatusLabel::details(status),
                 QStringLiteral("Netinfo Labs VM-1 (490154203237518)\nTraffic counted on wwan0"));
        status.countedFromStats = true;
        // Only the ending is compared, so this check leaves the text before it open.
        QVERIFY(DeviceStatusLabel::details(status).endsWith(
            QStringLiteral("Traffic from the modem's own statistics, renewed every 30 seconds")));
        // A device without maker, model or interface gets an empty tooltip.
        QCOMPARE(DeviceStatusLabel::details(device("sim")), QString());
    }

    void theStatusBarShowsWhichDeviceRuns()
    {
        QVERIFY(startHost(true, "sim"));
        QVERIFY(deviceLine());
        QCOMPARE(deviceLine()->text(), QStringLiteral("Simulated modem"));
        QVERIFY(deviceLine()->isVisible());

        // Another device selected while the host runs: the line follows by itself.
        VornControl::BackendOptions options;
        options.kind = "test";
        QVERIFY(VornControl::selectBackend(options, nullptr));
        // Runs the event loop until the text matches or the wait times out, because the label need
        // not have changed by the time selectBackend returns.
        QTRY_COMPARE(deviceLine()->text(), QStringLiteral("Test device"));
    }

    void theAccessPointNameReachesTheDeviceOnOk()
    {
        // The unique_ptr in the next line takes ownership. This raw pointer only looks in, and is
        // valid only while that backend exists.
        auto* recorder = new ApnRecordingDevice;
        VornControl::setBackend(std::unique_ptr<vorn::Backend>(recorder));
        // Drops anything recorded while the backend was being set, so the list holds only what the
        // host start hands over.
        recorder->names.clear();
        QVERIFY(startHost(false));
        // Exactly one call, with an empty name, since no name has been stored yet.
        QCOMPARE(recorder->names, QStringList({QString()}));

        SettingsDialog* dialog = m_session->settingsDialog();
        m_session->window()->findChild<QAction*>(QStringLiteral("HostWindow_ActionSettings"))->trigger();
        QVERIFY(dialog->isVisible());
        auto* apn = dialog->findChild<QLineEdit*>(QStringLiteral("HostSettings_Apn"));
        QVERIFY(apn);
        // Blanks and other characters no access point name has are not taken.
        QTest::keyClicks(apn, QStringLiteral("web.op erator-1!"));
        // The blank and the exclamation mark are dropped as they are typed, while dot, hyphen and
        // digit stay.
        QCOMPARE(apn->text(), QStringLiteral("web.operator-1"));
        dialog->findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonCancel"))->click();
        // Still the single entry from the start: neither typing nor Cancel called the device.
        QCOMPARE(recorder->names, QStringList({QString()}));

        m_session->window()->findChild<QAction*>(QStringLiteral("HostWindow_ActionSettings"))->trigger();
        // Opening the dialog again must show the stored value, here empty, and not the text given
        // up with Cancel.
        QCOMPARE(apn->text(), QString());
        QTest::keyClicks(apn, QStringLiteral("web.operator-1"));
        dialog->findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonOk"))->click();
        QVERIFY(!dialog->isVisible());
        // OK adds one entry to the one from the start, so the name is handed over once.
        QCOMPARE(recorder->names, QStringList({QString(), QStringLiteral("web.operator-1")}));
        QCOMPARE(HostCoreControl::settingsValue(QStringLiteral("modem"), QStringLiteral("apn")),
                 QStringLiteral("web.operator-1"));

        // The next start hands the stored name to the device at once.
        m_session.reset();
        // Comes after the session is gone, so no host is still running on the backend being
        // replaced. The old recorder pointer must not be used from here on.
        VornControl::resetAll();
        recorder = new ApnRecordingDevice;
        VornControl::setBackend(std::unique_ptr<vorn::Backend>(recorder));
        recorder->names.clear();
        QVERIFY(startHost(false));
        // A single entry shows that the stored name comes first, with no empty name handed over
        // before it.
        QCOMPARE(recorder->names, QStringList({QStringLiteral("web.operator-1")}));
    }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDeviceStatus)
#include "tst_devicestatus.moc"
