// The "mm" device against a ModemManager stand-in (python3-dbusmock) on a
// private bus, with a fake /sys/class/net: the byte path that the real
// daemon's virtual modem cannot show (its bearer has no network interface),
// the daemon's statistics as the fallback, NetworkManager owning the modem,
// a refused call, and the daemon or the bus missing. The device is ticked by
// hand on manual clocks; the D-Bus side runs on its own thread as in use.
#include "ModemRig.h"
#include "../sdk_backends/BackendFixture.h"

#include "backends/BackendFactory.h"
#include "backends/ModemManagerDevice.h"
#include "store/HistoryStore.h"

#include <QtTest>

using fixture::report;
using VornControl::DeviceStatus;
using VornControl::Report;

namespace {

const QString Service = QStringLiteral("org.freedesktop.ModemManager1");
const QString RootPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString ModemPath = QStringLiteral("/org/freedesktop/ModemManager1/Modem/7");
const QString BearerPath = QStringLiteral("/org/freedesktop/ModemManager1/Bearer/3");
const QString ModemInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem");
const QString BearerInterface = QStringLiteral("org.freedesktop.ModemManager1.Bearer");
const QString SimpleInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem.Simple");
const QString NmService = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NmDevicePath = QStringLiteral("/org/freedesktop/NetworkManager/Devices/5");
const QString NmDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");

// Builds a bearer's Stats map. QVariant::fromValue keeps the exact unsigned types, 64 bits for the
// bytes and the date and 32 for the duration; a plain int would travel over D-Bus as a signed
// number. The duration stays 0, so no case can lean on it.
QVariantMap stats(quint64 rxBytes, quint64 txBytes, quint64 startDate = 0)
{
    return {{"rx-bytes", QVariant::fromValue(rxBytes)},
            {"tx-bytes", QVariant::fromValue(txBytes)},
            {"start-date", QVariant::fromValue(startDate)},
            {"duration", QVariant::fromValue(0u)}};
}

} // namespace

// Every case gets its own bus, directory, clock and device from init(), and cleanup() takes them
// down again. Two kinds of time run side by side: measurements see only the manual clock, while
// waits for D-Bus use real time with a limit of ten seconds. Waiting therefore never adds to a
// connection's time or changes a speed, and the expected figures can be exact.
class TestModemStandIn : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<rig::PrivateBus> m_bus;
    std::unique_ptr<rig::MockService> m_modemManager;
    std::unique_ptr<rig::MockService> m_networkManager;
    std::unique_ptr<fixture::FakeSysfs> m_sysfs;
    // Shared with the device and its D-Bus link, so one advance is seen by both.
    std::shared_ptr<vorn::ManualClock> m_clock;
    std::unique_ptr<vorn::EventDispatcher> m_dispatcher;
    std::unique_ptr<fixture::EventRecorder> m_recorder;
    std::unique_ptr<vorn::ModemManagerDevice> m_device;
    // Atomic, since the status observer may count on another thread than the case that polls. It
    // is not set back between cases; only a difference from an earlier reading means anything.
    std::atomic<int> m_statusChanges{0};

    QString databasePath() const { return m_dir->filePath(QStringLiteral("history.db")); }

    // False when the history cannot be opened: the case then stops there.
    bool startDevice(const QString& busAddress = QString())
    {
        auto store = std::make_unique<vorn::HistoryStore>();
        if (!store->open(databasePath().toStdString(), m_clock->nowSeconds(), nullptr))
            return false;
        vorn::BackendTiming timing;
        timing.clock = m_clock;
        // No ticks of its own: figures move only when a case calls tickAfter().
        timing.tickInterval = std::chrono::milliseconds(0);
        vorn::ModemManagerDevice::Options options;
        // An empty address means the private bus; a case passes its own to point the device at a
        // bus that does not exist.
        options.link.busAddress = (busAddress.isEmpty() ? m_bus->address() : busAddress).toStdString();
        options.link.clock = m_clock;
        options.link.busRetryInterval = std::chrono::milliseconds(200);
        // The fake tree takes the place of the machine's network interfaces, whose real counters
        // would make the figures unpredictable.
        options.sysfsRoot = m_sysfs->root().toStdString();
        // The store moves into the device here and is reached through m_device->store() from then
        // on. The dispatcher is only lent and has to outlive the device.
        m_device = std::make_unique<vorn::ModemManagerDevice>(std::move(options), std::move(store), timing);
        m_device->start(*m_dispatcher);
        return true;
    }

    // Kept apart from addModem(), so that a case can have the daemon running without a modem.
    bool startModemManager()
    {
        m_modemManager = std::make_unique<rig::MockService>(*m_bus, Service);
        return m_modemManager->start(RootPath, Service, true);
    }

    // A modem with one bearer, as ModemManager shows a registered one.
    bool addModem(const QString& bearerInterface, bool connected, const QVariantMap& bearerStats = stats(0, 0))
    {
        const QString bearer = QStringLiteral("objects['%1'].Set('%2', 'Connected', %3)").arg(BearerPath, BearerInterface);
        // The bearer goes in before the modem that lists its path, and the chain stops at the
        // first step that fails. State 8 is ModemManager's registered and 11 its connected, kept
        // in line with the bearer's Connected. AccessTechnologies 16384 is bit 14, LTE, from which
        // the status makes "4G".
        return m_modemManager->addObject(BearerPath, BearerInterface,
                                         {{"Connected", connected},
                                          {"Interface", bearerInterface},
                                          {"Stats", bearerStats},
                                          {"Ip4Config", QVariantMap{{"method", QVariant::fromValue(3u)}}}})
            && m_modemManager->addObject(
                ModemPath, ModemInterface,
                {{"State", int(connected ? 11 : 8)},
                 {"Manufacturer", QStringLiteral("Stand-in Works")},
                 {"Model", QStringLiteral("SW-9 LTE")},
                 {"EquipmentIdentifier", QStringLiteral("356938035643809")},
                 {"AccessTechnologies", QVariant::fromValue(16384u)},
                 {"SignalQuality", QVariant::fromValue(rig::SignalQuality{54, true})},
                 {"Bearers", QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(BearerPath)})}})
            && m_modemManager->addProperties(ModemPath, QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp"),
                                             {{"OperatorName", QStringLiteral("Stand-in Net")}})
            && m_modemManager->addMethod(ModemPath, SimpleInterface,
                                         {"Connect", "a{sv}", "o",
                                          bearer.arg(QStringLiteral("True")) + QStringLiteral("; ret = dbus.ObjectPath('")
                                              + BearerPath + QStringLiteral("')")})
            && m_modemManager->addMethod(ModemPath, SimpleInterface, {"Disconnect", "o", "", bearer.arg("False")});
    }

    bool setBearer(const QString& property, const QVariant& value)
    {
        return m_modemManager->set(BearerPath, BearerInterface, property, value);
    }

    // Asks the device anew on each call, which is what lets the QTRY macros poll it.
    DeviceStatus status() const { return m_device->status(); }

    // One measurement, `ms` after the previous one on both clocks.
    void tickAfter(std::int64_t ms)
    {
        // The clock moves first, so that the tick measures over the whole `ms`.
        m_clock->advanceMs(ms);
        m_device->tick();
    }

    // Sets a bearer property and waits until the device has heard of it.
    bool changeBearer(const QString& property, const QVariant& value)
    {
        // Read before the property is set: the signal may arrive at once, and a count taken
        // afterwards would already include it and leave the loop waiting for a second change. Any
        // status change ends the wait, so nothing else should be changing at that moment.
        const int before = m_statusChanges.load();
        if (!setBearer(property, value))
            return false;
        QElapsedTimer timer;
        timer.start();
        // A real timer, because the manual clock stands still here and would never run out. qWait
        // keeps the event loop going meanwhile.
        while (m_statusChanges.load() == before && timer.elapsed() < 10000)
            QTest::qWait(10);
        return m_statusChanges.load() != before;
    }

    // What the history file holds for this hour: every batch written, then
    // the store's answer, which is the file's once nothing waits.
    vorn::Totals storedThisHour()
    {
        // A failed write only warns; it is the caller's comparison that fails the case.
        if (!m_device->store().flush())
            qWarning("cannot write the history");
        const VornControl::DeviceInfo device = m_device->device();
        vorn::HistoryStore& store = m_device->store();
        // The device's id and label lead to its row in the store, and the totals are those of
        // dial-up, the connection type this device reports.
        return store.totalsSince(store.device({device.id, device.label}, 0), VORN_CONNECT_TYPE_DIALUP,
                                 m_clock->nowSeconds());
    }

private slots:
    void initTestCase()
    {
        // Local hours and days decide which totals a byte falls into, so the zone is fixed before
        // any time is worked out.
        fixture::useCentralEuropeanTime();
        // QtDBus can only marshal custom types it has been told about, so this precedes the first
        // property that carries one, such as the signal quality.
        rig::registerTypes();
        // A failure in initTestCase() keeps QtTest from running any case, so a missing dbusmock
        // gives this one message instead of a timeout in each.
        QVERIFY2(!rig::python().isEmpty(), "python3-dbusmock is missing; tools/install-deps installs it");
    }

    void init()
    {
        // Comes first, as the bus, the fake interfaces and the history all live below this
        // directory.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_bus = std::make_unique<rig::PrivateBus>();
        QVERIFY(m_bus->start(m_dir->path()));
        m_sysfs = std::make_unique<fixture::FakeSysfs>(m_dir->filePath(QStringLiteral("net")));
        // Starts at 10:20 local time, well inside an hour. The case that moves the clock furthest
        // adds 96 seconds, so everything it counts stays in the hour that storedThisHour() reads.
        m_clock = std::make_shared<vorn::ManualClock>(fixture::localTime(2024, 5, 15, 10, 20) * 1000, 7000000);
        m_dispatcher = std::make_unique<vorn::EventDispatcher>();
        m_recorder = std::make_unique<fixture::EventRecorder>(*m_dispatcher);
        // Set before any device starts, so that no status change goes uncounted.
        m_dispatcher->setStatusObserver([this] { ++m_statusChanges; });
    }

    void cleanup()
    {
        m_device.reset();
        m_recorder.reset();
        m_dispatcher.reset();
        m_networkManager.reset();
        m_modemManager.reset();
        m_bus.reset();
        m_dir.reset();
    }

    // Follows one connection from registered to dropped, with the byte counts read from the
    // interface that the bearer names.
    void trafficComesFromTheBearersInterface()
    {
        m_sysfs->addInterface(QStringLiteral("wwan7"));
        // Far from zero on purpose: bytes that passed before the connection must not be counted,
        // and would show up at once in the figures below.
        m_sysfs->setCounters(QStringLiteral("wwan7"), 5000000, 700000);
        QVERIFY(startModemManager());
        QVERIFY(addModem(QStringLiteral("wwan7"), false));
        QVERIFY(startDevice());

        // Presence turns to Modem once the D-Bus side has read the objects, so the facts are
        // compared only after this wait.
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::Modem), 10000);
        const DeviceStatus facts = status();
        QCOMPARE(facts.kind, std::string("mm"));
        QCOMPARE(facts.modemPath, ModemPath.toStdString());
        QCOMPARE(facts.equipmentId, std::string("356938035643809"));
        QCOMPARE(facts.manufacturer, std::string("Stand-in Works"));
        QCOMPARE(facts.model, std::string("SW-9 LTE"));
        QCOMPARE(facts.operatorName, std::string("Stand-in Net"));
        QCOMPARE(facts.accessTechnology, std::string("4G"));
        QCOMPARE(facts.signalPercent, 54);
        QVERIFY(!facts.connected);
        std::string name;
        QCOMPARE(m_device->getCustomizeName(name), 0);
        QCOMPARE(name, std::string("Stand-in Works SW-9 LTE"));

        // A tick without a connection: it must not make the device connected.
        tickAfter(1000);
        QVERIFY(!m_device->isConnected());
        // Its history is its equipment identifier's.
        QCOMPARE(m_device->device().id, std::string("modem:356938035643809"));
        QCOMPARE(m_device->device().label, std::string("Stand-in Works SW-9 LTE (356938035643809)"));

        // Set behind the device's back, as when another program dials: it has to learn of it from
        // the daemon.
        QVERIFY(setBearer(QStringLiteral("Connected"), true));
        QTRY_VERIFY_WITH_TIMEOUT(status().connected, 10000);
        // The first reading only sets the counters' base; the time since the
        // bearer came up counts.
        tickAfter(600);
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).downData, quint64(0));

        m_sysfs->setCounters(QStringLiteral("wwan7"), 5000000 + 250000, 700000 + 12000);
        tickAfter(1000);
        Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(250000));
        QCOMPARE(live.upData, quint64(12000));
        // 250000 bytes in 1000 ms, so the speed equals the amount here; the uneven step below
        // tells the two apart.
        QCOMPARE(live.downSpeed, 250000u);
        QCOMPARE(live.upSpeed, 12000u);
        QCOMPARE(status().interfaceName, std::string("wwan7"));
        QVERIFY(!status().countedFromStats);

        m_sysfs->setCounters(QStringLiteral("wwan7"), 5000000 + 750000, 700000 + 52000);
        // 500000 bytes more in 1.6 s make 312500 a second, and 40000 make 25000. The time is 0.6 +
        // 1.0 + 1.6 = 3.2 s, reported as 3 whole seconds.
        tickAfter(1600);
        live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(750000));
        QCOMPARE(live.upData, quint64(52000));
        QCOMPARE(live.downSpeed, 312500u);
        QCOMPARE(live.upSpeed, 25000u);
        QCOMPARE(live.connectTime, std::int64_t(3));
        QCOMPARE(m_recorder->lastEvent().connectType, int(VORN_CONNECT_TYPE_DIALUP));
        QVERIFY(m_recorder->lastEvent().connected);

        // The connection drops: figures gone, history kept, with what went
        // through since the last reading.
        m_sysfs->setCounters(QStringLiteral("wwan7"), 5000000 + 760000, 700000 + 53000);
        QVERIFY(setBearer(QStringLiteral("Connected"), false));
        QTRY_VERIFY_WITH_TIMEOUT(!status().connected, 10000);
        // This tick finds the connection gone, yet still has to book the last 10000 and 1000
        // bytes. Its own second is not connection time: the history below stays at 3 seconds and
        // does not reach 4.
        tickAfter(1000);
        QVERIFY(!m_device->isConnected());
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).downData, quint64(0));
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false}));
        // Another 140000 bytes down that must turn up nowhere; the history stays at 760000.
        m_sysfs->setCounters(QStringLiteral("wwan7"), 5000000 + 900000, 700000 + 90000);
        tickAfter(1000); // not connected: not counted

        const vorn::Totals hour = storedThisHour();
        QCOMPARE(hour.downBytes, quint64(760000));
        QCOMPARE(hour.upBytes, quint64(53000));
        QCOMPARE(hour.seconds, std::int64_t(3));
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(760000));
    }

    // With no interface to read, the figures can only come from the bearer's Stats, which change
    // in steps far apart. The case checks how amounts and speeds behave between two steps.
    void theDaemonsStatisticsCountWithoutAnInterface()
    {
        // A PPP bearer names its tty; nothing in sysfs is called that.
        QVERIFY(startModemManager());
        QVERIFY(addModem(QStringLiteral("ttyUSB3"), false));
        QVERIFY(startDevice());
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::Modem), 10000);
        QVERIFY(setBearer(QStringLiteral("Connected"), true));
        QTRY_VERIFY_WITH_TIMEOUT(status().connected, 10000);
        // Takes note of the connection with no time passed, so the first period starts exactly
        // here.
        tickAfter(0);

        // The daemon's first renewal, 30 seconds on: all of it is this connection's.
        m_clock->advanceMs(29000);
        // changeBearer() and not setBearer(): the tick must not run before the device has the new
        // numbers. Connected does not change, so no status field could be waited on instead.
        QVERIFY(changeBearer(QStringLiteral("Stats"), stats(30000, 3000)));
        // At 30 s the tick finds 30000 bytes down and 3000 up since the connection began: 1000 and
        // 100 a second.
        tickAfter(1000);
        Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(30000));
        QCOMPARE(live.upData, quint64(3000));
        QCOMPARE(live.downSpeed, 1000u); // the mean of the period
        QCOMPARE(live.upSpeed, 100u);
        QVERIFY(status().countedFromStats);
        QCOMPARE(status().interfaceName, std::string());

        // Held until the next renewal; a renewal with nothing new is no change.
        tickAfter(1000);
        live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(30000));
        QCOMPARE(live.downSpeed, 1000u);
        m_clock->advanceMs(28000);
        QVERIFY(changeBearer(QStringLiteral("Stats"), stats(90000, 6000)));
        // The clock is at 60 s. The renewal brought 60000 bytes more in the 30 s since the last
        // one, hence 2000 a second.
        tickAfter(1000);
        live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(90000));
        QCOMPARE(live.upData, quint64(6000));
        QCOMPARE(live.downSpeed, 2000u);
        // 36 seconds without a renewal is longer than the 30 between the earlier ones, and the
        // held speed gives way to 0. The amount already counted stays.
        tickAfter(36000);
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).downSpeed, 0u);
        QCOMPARE(storedThisHour().downBytes, quint64(90000));
    }

    // The connection is older than the device, so the time shown and the time stored have to
    // differ.
    void aConnectionFoundUpCountsItsTimeFromTheStartDate()
    {
        m_sysfs->addInterface(QStringLiteral("wwan7"));
        QVERIFY(startModemManager());
        // Taken from the manual clock, the one the device compares it with; the machine's real
        // time would give a meaningless age.
        const quint64 anHourAgo = quint64(m_clock->nowSeconds() - 3600);
        QVERIFY(addModem(QStringLiteral("wwan7"), true, stats(0, 0, anHourAgo)));
        QVERIFY(startDevice());
        QTRY_VERIFY_WITH_TIMEOUT(status().connected, 10000);
        tickAfter(0);
        tickAfter(1000);
        tickAfter(1000);
        // 3600 seconds from the start date plus the two ticks of one second.
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).connectTime, std::int64_t(3602));
        // The history holds what this device saw.
        QCOMPARE(storedThisHour().seconds, std::int64_t(2));
    }

    // With two services knowing the same modem, this checks whose interface is counted and who
    // gets the calls, first while NetworkManager manages the modem and then after it lets go.
    void networkManagerOwnsTheModemItManages()
    {
        m_networkManager = std::make_unique<rig::MockService>(*m_bus, NmService);
        QVERIFY(m_networkManager->start(NmPath, NmService, false));
        // One device is all NetworkManager lists; the %1 is filled with its path before the text
        // is handed over as Python.
        QVERIFY(m_networkManager->addMethod(NmPath, NmService,
                                            {"GetDevices", "", "ao",
                                             QStringLiteral("ret = [dbus.ObjectPath('%1')]").arg(NmDevicePath)}));
        QVERIFY(m_networkManager->addMethod(NmPath, NmService,
                                            // Slow, so that the second Connect below comes while
                                            // the first is still under way, however loaded the machine.
                                            {"ActivateConnection", "ooo", "o",
                                             "import time; time.sleep(1); "
                                             "ret = dbus.ObjectPath('/org/freedesktop/NetworkManager/ActiveConnection/1')"}));
        // Udi holds the modem's object path, which is the link between NetworkManager's device and
        // ModemManager's modem. Managed decides who is called.
        QVERIFY(m_networkManager->addObject(NmDevicePath, NmDeviceInterface,
                                            {{"Udi", ModemPath},
                                             {"Managed", true},
                                             {"IpInterface", QStringLiteral("ppp0")},
                                             {"DeviceType", QVariant::fromValue(8u)}},
                                            {{"Disconnect", "", "", ""}}));
        // The bearer below names ttyUSB3, which has no entry in the fake tree, so a count from
        // ppp0 proves that NetworkManager's IpInterface was used.
        m_sysfs->addInterface(QStringLiteral("ppp0"));
        m_sysfs->setCounters(QStringLiteral("ppp0"), 100, 100);
        QVERIFY(startModemManager());
        QVERIFY(addModem(QStringLiteral("ttyUSB3"), true));
        QVERIFY(startDevice());

        // Both at once, since the two facts come from different services and may arrive in either
        // order.
        QTRY_VERIFY_WITH_TIMEOUT(status().managedByNetworkManager && status().connected, 10000);
        tickAfter(0);
        m_sysfs->setCounters(QStringLiteral("ppp0"), 100 + 64000, 100 + 8000);
        tickAfter(1000);
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).downData, quint64(64000));
        QCOMPARE(status().interfaceName, std::string("ppp0"));

        // Connect and Disconnect go to NetworkManager, never around it; a
        // second Connect while the first is under way is the same wish.
        m_device->setConnected(true);
        m_device->setConnected(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_networkManager->callsOf(NmPath, "ActivateConnection"), 1, 10000);
        // The count may reach 1 while the slow call is still running. Only after it has ended
        // would a second, queued call show, so the count is taken again then.
        QTRY_VERIFY_WITH_TIMEOUT(!status().callPending, 10000);
        QCOMPARE(m_networkManager->callsOf(NmPath, "ActivateConnection"), 1);
        m_device->setConnected(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_networkManager->callsOf(NmDevicePath, "Disconnect"), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!status().callPending, 10000);
        // Holds for the Connect and the Disconnect above alike, so it is checked after both have
        // ended.
        QCOMPARE(m_modemManager->callsOf(ModemPath, "Connect"), 0);
        QCOMPARE(m_modemManager->callsOf(ModemPath, "Disconnect"), 0);

        // Once it lets go, the device dials itself.
        QVERIFY(m_networkManager->set(NmDevicePath, NmDeviceInterface, QStringLiteral("Managed"), false));
        QTRY_VERIFY_WITH_TIMEOUT(!status().managedByNetworkManager, 10000);
        // The same wish as before, now sent to the modem itself; the count on NetworkManager's
        // side stays at the one call from earlier.
        m_device->setConnected(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_modemManager->callsOf(ModemPath, "Disconnect"), 1, 10000);
        QCOMPARE(m_networkManager->callsOf(NmDevicePath, "Disconnect"), 1);
    }

    void aRefusedConnectKeepsTheDaemonsText()
    {
        QVERIFY(startModemManager());
        QVERIFY(addModem(QStringLiteral("wwan7"), false));
        // Added after addModem(), so that this Connect stands in for the working one. It puts the
        // access point name it received into its error text, which lets the check on lastError
        // prove that the name reached the daemon too.
        QVERIFY(m_modemManager->addMethod(
            ModemPath, SimpleInterface,
            {"Connect", "a{sv}", "o",
             "raise dbus.exceptions.DBusException('Access point \"' + args[0]['apn'] + '\" is unknown', "
             "name='org.freedesktop.ModemManager1.Error.Core.Failed')"}));
        QVERIFY(startDevice());
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::Modem), 10000);

        // Set before the call, as Connect takes the name along in its arguments.
        m_device->setAccessPointName("nowhere.example");
        m_device->setConnected(true);
        // The serial tells that an error has come in, even if its text were the same as an earlier
        // one; the text is read after that.
        QTRY_COMPARE_WITH_TIMEOUT(status().errorSerial, 1u, 10000);
        QCOMPARE(status().lastError, std::string("Access point \"nowhere.example\" is unknown"));
        QVERIFY(!status().callPending);
        QVERIFY(!status().connected);
    }

    // Walks one bus through every state of presence. The order matters, as each step starts from
    // the state the one before it left behind.
    void presenceFollowsTheBusAndTheDaemon()
    {
        // No bus at all.
        QVERIFY(startDevice(QStringLiteral("unix:path=") + m_dir->filePath(QStringLiteral("no-bus-here"))));
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::NoBus), 10000);
        // Both devices use the same history file. startDevice() opens the new store before it
        // replaces m_device, so without this the file would be open twice.
        m_device.reset();

        // A bus, no daemon; then the daemon without a modem; then a modem.
        QVERIFY(startDevice());
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::NoService), 10000);
        QVERIFY(startModemManager());
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::NoModem), 10000);
        QVERIFY(addModem(QStringLiteral("wwan7"), false));
        // The device is already running and has seen that there is no modem, so it needs this
        // signal to look again. The map carries only the State; the objects themselves were added
        // just above.
        QVERIFY(m_modemManager->mock(RootPath, QStringLiteral("EmitSignal"),
                                     {QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("InterfacesAdded"),
                                      QStringLiteral("oa{sa{sv}}"),
                                      QVariantList{QVariant::fromValue(QDBusObjectPath(ModemPath)),
                                                   QVariant::fromValue(QMap<QString, QVariantMap>{
                                                       {ModemInterface, {{"State", 8}}}})}}));
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::Modem), 10000);
        QCOMPARE(status().modemPath, ModemPath.toStdString());

        // The daemon goes: no modem, no connection, and nothing hangs.
        m_modemManager->stop();
        QTRY_COMPARE_WITH_TIMEOUT(int(status().presence), int(DeviceStatus::Presence::NoService), 10000);
        tickAfter(1000);
        QVERIFY(!m_device->isConnected());
    }

    // Goes through the cases in which there is nothing to choose before the one in which there is:
    // no bus, no daemon, no modem.
    void automaticChoiceTakesTheModemOnlyWhenThereIsOne()
    {
        const std::string address = m_bus->address().toStdString();
        // Real time, as this check runs without a device and its manual clock.
        const std::chrono::milliseconds timeout(1500);
        QVERIFY(!vorn::modemManagerHasModem("unix:path=" + m_dir->filePath("no-bus-here").toStdString(), timeout));
        QVERIFY2(!vorn::modemManagerHasModem(address, timeout), "no daemon");
        QVERIFY(startModemManager());
        QVERIFY2(!vorn::modemManagerHasModem(address, timeout), "a daemon without a modem");
        QVERIFY(addModem(QStringLiteral("wwan7"), false));
        QVERIFY(vorn::modemManagerHasModem(address, timeout));

        // automaticDeviceKind() takes no address, so the system bus itself is pointed at the
        // private one. Otherwise the answer would depend on the modems of the machine running the
        // test.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus->address().toUtf8());
        QCOMPARE(vorn::automaticDeviceKind(), std::string("mm"));
        m_modemManager->stop();
        // With the daemon gone the choice falls back to "sim", although the bus is still there.
        QCOMPARE(vorn::automaticDeviceKind(), std::string("sim"));
        // The environment belongs to the whole process and would outlast this case.
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
};

// Needs no display, but does provide the event loop that qWait and the QTRY macros rely on.
QTEST_GUILESS_MAIN(TestModemStandIn)
#include "tst_modemstandin.moc"
