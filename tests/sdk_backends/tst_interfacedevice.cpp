// The network-interface device against a fake /sys/class/net tree: speeds,
// counter sequences (restarts, wraps, re-created interfaces, absurd jumps)
// against the bytes stored, an interface that vanishes and comes back,
// operstate, suspend gaps and clock steps.
#include "BackendFixture.h"
#include "backends/InterfaceDevice.h"
#include "backends/ScriptedTraffic.h"
#include "backends/SimulatedModem.h"
#include "PeriodCalendar.h"

#include <QtTest>

#include <fcntl.h>
#include <sstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using fixture::report;
using VornControl::Report;

namespace {

// The default interface of the helpers. init() resets only this name in the fake tree, so a test
// that adds another one removes it itself.
const QString kName = "wwan9";

} // namespace

// Tests write the counters, move the manual clock and call tick() themselves, so the expected
// seconds and speeds are exact numbers, not ranges.
class TestInterfaceDevice : public QObject
{
    Q_OBJECT

private:
    // One directory serves all tests and data rows, which is why init() deletes the history file.
    // Declared first, it is destroyed last, after the device whose store has a file open in it.
    QTemporaryDir m_dir;
    std::unique_ptr<fixture::FakeSysfs> m_sysfs;
    std::shared_ptr<vorn::ManualClock> m_clock;
    std::unique_ptr<vorn::EventDispatcher> m_dispatcher;
    std::unique_ptr<fixture::EventRecorder> m_recorder;
    std::unique_ptr<vorn::InterfaceDevice> m_device;

    // Each call opens the same file, so a device started later in a test finds what an earlier one
    // stored. When opening fails, the store is still returned and the warning tells why.
    std::unique_ptr<vorn::HistoryStore> openStore()
    {
        auto store = std::make_unique<vorn::HistoryStore>();
        std::string error;
        if (!store->open(m_dir.filePath("history.db").toStdString(), m_clock->nowSeconds(), &error))
            qWarning("%s", error.c_str());
        return store;
    }

    // The clock is shared, not copied: moving m_clock in a test moves the time the device sees.
    // With the interval at zero, the readings are the tick() calls the tests make.
    vorn::BackendTiming manualTiming() const
    {
        vorn::BackendTiming timing;
        timing.clock = m_clock;
        timing.tickInterval = std::chrono::milliseconds(0);
        return timing;
    }

    // A second call within a test stands for a restart of the program: a new device with no
    // earlier readings, on the same history file.
    void startDevice(bool kernel32Bit = false, const QString& name = kName)
    {
        m_device.reset(); // lets go of the history file first
        m_device = std::make_unique<vorn::InterfaceDevice>(
            vorn::InterfaceCounters(vorn::InterfaceReader(m_sysfs->root().toStdString(), name.toStdString()),
                                    kernel32Bit),
            openStore(), manualTiming());
        m_device->start(*m_dispatcher);
    }

    // A second of traffic on the interface `name`, of the device running now.
    void trafficOn(const QString& name, quint64 bytes)
    {
        // The zero reading is the base, so the next one counts `bytes` in full.
        m_sysfs->setCounters(name, 0, 0);
        m_device->tick();
        m_sysfs->setCounters(name, bytes, bytes);
        m_clock->advanceMs(1000);
        m_device->tick();
    }

    // One reading, `ms` after the previous one, with the counters at these values.
    void tickAfter(std::int64_t ms, quint64 rxBytes, quint64 txBytes)
    {
        // Counters and clock both have to be set before tick(), which takes them as one reading.
        // With `ms` at 0 this gives a first reading at the present time.
        m_sysfs->setCounters(kName, rxBytes, txBytes);
        m_clock->advanceMs(ms);
        m_device->tick();
    }

private slots:
    // Days and hours in the reports begin at local times, so the zone must not depend on the
    // machine that runs the test.
    void initTestCase() { fixture::useCentralEuropeanTime(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // Without this, the day totals of one test or data row would be added to those of the
        // next.
        QFile::remove(m_dir.filePath("history.db"));
        m_sysfs = std::make_unique<fixture::FakeSysfs>(m_dir.filePath("net"));
        // Removing the interface before adding it drops the operstate, address and speed that the
        // previous test may have set.
        m_sysfs->removeInterface(kName);
        m_sysfs->addInterface(kName);
        // The clock takes milliseconds, hence the factor. From 10:00 on, even the tests that move
        // it by an hour or two stay within the same local day, so day reports hold everything a
        // test counted.
        m_clock = std::make_shared<vorn::ManualClock>(fixture::localTime(2024, 5, 15, 10) * 1000);
        m_dispatcher = std::make_unique<vorn::EventDispatcher>();
        m_recorder = std::make_unique<fixture::EventRecorder>(*m_dispatcher);
        startDevice();
    }

    // Reverse order of creation: the device was started on the dispatcher and the recorder was
    // built on it, so both go before it.
    void cleanup()
    {
        m_device.reset();
        m_recorder.reset();
        m_dispatcher.reset();
    }

    void speedsComeFromTwoReadings()
    {
        tickAfter(0, 5000000, 700000); // the first reading only sets the base
        Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(0));
        QCOMPARE(live.downSpeed, 0u);

        tickAfter(1000, 5000000 + 250000, 700000 + 12000);
        live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downSpeed, 250000u);
        QCOMPARE(live.upSpeed, 12000u);
        QCOMPARE(live.downData, quint64(250000));
        QCOMPARE(live.upData, quint64(12000));
        QCOMPARE(live.connectTime, qint64(1));

        // A late reading: the speed is over the time that really passed.
        tickAfter(2000, 5250000 + 100000, 712000 + 3000);
        // 100000 bytes over 2 seconds give 50000 a second, and 3000 give 1500. The connection time
        // grows by the same 2 seconds, from 1 to 3.
        live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downSpeed, 50000u);
        QCOMPARE(live.upSpeed, 1500u);
        QCOMPARE(live.downData, quint64(350000));
        QCOMPARE(live.connectTime, qint64(3));

        const Report today = report(*m_device, VORN_REPORT_DAY);
        QCOMPARE(today.downData, quint64(350000));
        QCOMPARE(today.upData, quint64(15000));
        QCOMPARE(today.connectTime, qint64(3));

        // One event for each of the three readings, the first included; start() adds none of its
        // own.
        QCOMPARE(m_recorder->events().size(), 3);
        QVERIFY(m_recorder->lastEvent().connected);
        QCOMPARE(m_recorder->lastEvent().connectType, int(VORN_CONNECT_TYPE_DIALUP));
    }

    // Each step is one reading a second after the one before: "N" both
    // counters at N; "new N" the interface re-created (a new index) with its
    // counters at N; "gone" the interface removed; "garbage" the received
    // counter unreadable; "speed M" (no reading) the link reports M Mbit/s.
    void counterSequencesAgainstTheStoredBytes_data()
    {
        QTest::addColumn<bool>("kernel32Bit");
        QTest::addColumn<QStringList>("steps");
        // Expected total for both directions, as a step sets both counters to the same value. The
        // first reading is a base and adds nothing, unless the interface was missing before it.
        QTest::addColumn<quint64>("stored");

        // The drop to 1200 counts from zero, then 10 more: 1210.
        QTest::newRow("64-bit counter drops: a restart, the new value counts")
            << false << QStringList({"5000000", "1200", "1210"}) << quint64(1210);
        // 4200000000 lies just below 2^32 (4294967296). Taken as a wrap, the drop would add
        // 94967296 + 1000 bytes; as a restart it adds 1000, and the next step 60000.
        QTest::newRow("64-bit counter near 4 GiB drops: no 32-bit wrap")
            << false << QStringList({"4200000000", "1000", "61000"}) << quint64(61000);
        QTest::newRow("re-created near 4 GiB, as ppp0 at a reconnect")
            << false << QStringList({"4200000000", "new 1000", "61000"}) << quint64(61000);
        // 4096 bytes up to 2^32 and 4096 after it make 8192, then 16 more.
        QTest::newRow("32-bit kernel: a wrap")
            << true << QStringList({"4294963200", "4096", "4112"}) << quint64(8192 + 16);
        // The new index outweighs the wrap that the same values mean in the row above: 4096 from
        // zero, then 16.
        QTest::newRow("32-bit kernel: re-created near the top is no wrap")
            << true << QStringList({"4294963200", "new 4096", "4112"}) << quint64(4112);
        // 3221225472 is 2^30 below the top. As a wrap the drop would add 1073741824 + 300 bytes,
        // so it counts as a restart with 300.
        QTest::newRow("32-bit kernel: a drop far from the top is a restart")
            << true << QStringList({"3221225472", "300"}) << quint64(300);
        // 10 Mbit/s carry 1250000 bytes a second. The drop would mean 536870910 bytes as a wrap
        // and 268435455 as a restart, both far too many, so it adds nothing and only sets a new
        // base for the last 10.
        QTest::newRow("32-bit kernel: a wrap the link cannot carry in the time")
            << true << QStringList({"speed 10", "4026531841", "268435455", "268435465"}) << quint64(10);
        // The first drop still counts as a restart, 4096. The climb back adds 4294959104, and the
        // second drop counts as a wrap, 8192. Together that is 4294963200 + 8192.
        QTest::newRow("64-bit kernel: a counter seen wrapping wraps the next time")
            << false << QStringList({"4294963200", "4096", "2000000000", "4294963200", "4096"})
            << quint64(4294963200 + 8192);
        // Same start, but 4294971392 is more than 32 bits can hold, which disproves the wrap seen
        // before. The last drop is a restart again and adds 4096, not a distance to 2^32.
        QTest::newRow("64-bit kernel: a counter above 2^32 never wraps")
            << false << QStringList({"4294963200", "4096", "2000000000", "4294971392", "4096"})
            << quint64(4294971392 + 4096);
        // The jump adds nothing, but the next reading continues from it, so it becomes the base
        // and 500 count.
        QTest::newRow("one absurd reading")
            << false << QStringList({"1000", "1000000000000000", "1000000000000500"}) << quint64(500);
        // The base from before the jump must be kept too. Measured against the absurd value, the
        // return would look like a restart and add 3000100000 bytes instead of 100000.
        QTest::newRow("one absurd reading, then back to the old count")
            << false << QStringList({"3000000000", "1000000000000000", "3000100000"}) << quint64(100000);
        // A zero adds nothing, but it must not replace the old base, or the whole 3000100000 would
        // count again.
        QTest::newRow("a reading of zero in between")
            << false << QStringList({"3000000000", "0", "3000100000"}) << quint64(100000);
        QTest::newRow("2^64-1")
            << false << QStringList({"0", "18446744073709551615", "100000"}) << quint64(100000);
        // 100 Mbit/s carry 12500000 bytes a second, so 2000000000 are refused and only the 1000
        // after them count.
        QTest::newRow("far above the link's reported speed")
            << false << QStringList({"speed 100", "0", "2000000000", "2000001000"}) << quint64(1000);
        // 10000 Mbit/s are nominally 1250000000 bytes a second. The 2000000000 here must still
        // count, so the limit has to leave room above the nominal rate.
        QTest::newRow("within a fast link's reported speed")
            << false << QStringList({"speed 10000", "0", "2000000000"}) << quint64(2000000000);
        // After the return the counter is taken from zero: 300, then 500.
        QTest::newRow("vanishes and returns")
            << false << QStringList({"5000", "gone", "new 300", "800"}) << quint64(800);
        // The index is unchanged, so the base of 5000 survives the bad reading and 1000 count.
        // Taken as a new interface, it would add 6000.
        QTest::newRow("unreadable for a moment, same interface")
            << false << QStringList({"5000", "garbage", "6000"}) << quint64(1000);
        QTest::newRow("appears after the start")
            << false << QStringList({"gone", "gone", "new 700", "900"}) << quint64(900);
        // Counted from zero, the first value is itself an absurd jump: it adds nothing and serves
        // as the base for the last 100.
        QTest::newRow("appears after the start with an absurd count")
            << false << QStringList({"gone", "new 100000000000000", "100000000000100"}) << quint64(100);
    }

    void counterSequencesAgainstTheStoredBytes()
    {
        QFETCH(bool, kernel32Bit);
        QFETCH(QStringList, steps);
        QFETCH(quint64, stored);
        m_device.reset();
        startDevice(kernel32Bit);
        // Taken before the steps move the clock, so that the store query below covers all of them.
        const std::int64_t hour = usage::PeriodCalendar::hourStart(m_clock->nowSeconds());

        for (const QString& step : steps) {
            const QStringList words = step.split(' ');
            // Leaves out the clock and the tick, so a speed takes effect at the next reading
            // without being one.
            if (words.first() == "speed") {
                m_sysfs->setSpeed(kName, words.last().toInt());
                continue;
            }
            if (words.first() == "gone" || words.first() == "new")
                m_sysfs->removeInterface(kName);
            if (words.first() == "new")
                m_sysfs->addInterface(kName);
            // Only the received counter is spoiled; the sent one keeps its last value. The file is
            // closed at the end of this block, which writes the text out before tick() reads it.
            if (words.first() == "garbage") {
                QFile rx(m_sysfs->counterFile(kName, "rx_bytes"));
                QVERIFY(rx.open(QIODevice::WriteOnly | QIODevice::Truncate));
                rx.write("garbage\n");
            } else if (words.first() != "gone") {
                const quint64 value = words.last().toULongLong();
                m_sysfs->setCounters(kName, value, value);
            }
            m_clock->advanceMs(1000);
            m_device->tick();
        }
        // The total is checked twice: in the running device's report and, after stop(), in the
        // store itself, for both directions.
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, stored);
        m_device->stop();
        const VornControl::DeviceInfo device = m_device->device();
        vorn::HistoryStore& store = m_device->store();
        const vorn::Totals inTheHour = store.totalsSince(store.device({device.id, device.label}, 0),
                                                         VORN_CONNECT_TYPE_DIALUP, hour);
        QCOMPARE(inTheHour.downBytes, stored);
        QCOMPARE(inTheHour.upBytes, stored);
    }

    // wwan9 comes back as wwp0s20u1 (a new kernel's names); another modem
    // under the old name is another device.
    void renamedInterfaceKeepsItsHistory_data()
    {
        QTest::addColumn<QByteArray>("address");
        // 0 marks a permanent address, 1 a random one. Only a permanent address identifies the
        // device; otherwise its name does.
        QTest::addColumn<int>("assignType");
        QTest::addColumn<QByteArray>("laterAddress");
        QTest::addColumn<QString>("laterName");
        QTest::addColumn<bool>("sameHistory");
        QTest::addColumn<QString>("identity");
        // The address is written in capitals here and expected in small letters, so its case must
        // not split a history in two.
        QTest::newRow("permanent address, renamed") << QByteArray("02:50:F2:00:00:01") << 0 << QByteArray("02:50:F2:00:00:01")
                                                    << "wwp0s20u1" << true << "mac:02:50:f2:00:00:01";
        QTest::newRow("permanent address, another modem under the name")
            << QByteArray("02:50:f2:00:00:01") << 0 << QByteArray("02:50:f2:00:00:02") << kName << false
            << "mac:02:50:f2:00:00:02";
        QTest::newRow("random address, known by its name")
            << QByteArray("7a:11:22:33:44:55") << 1 << QByteArray("7a:99:22:33:44:55") << kName << true
            << "iface:" + kName;
        // The address stays the same, but being random it is not used, so the new name starts a
        // new history.
        QTest::newRow("random address, renamed") << QByteArray("7a:11:22:33:44:55") << 1 << QByteArray("7a:11:22:33:44:55")
                                                 << "wwp0s20u1" << false << "iface:wwp0s20u1";
        QTest::newRow("no address (raw IP)") << QByteArray("") << 0 << QByteArray("") << kName << true
                                             << "iface:" + kName;
    }

    void renamedInterfaceKeepsItsHistory()
    {
        QFETCH(QByteArray, address);
        QFETCH(int, assignType);
        QFETCH(QByteArray, laterAddress);
        QFETCH(QString, laterName);
        QFETCH(bool, sameHistory);
        QFETCH(QString, identity);
        m_sysfs->setAddress(kName, address, assignType);
        // init() started a device before the address was set; this one starts with the address in
        // place.
        startDevice();
        trafficOn(kName, 40000);
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(40000));

        m_sysfs->removeInterface(kName);
        m_sysfs->addInterface(laterName);
        m_sysfs->setAddress(laterName, laterAddress, assignType);
        startDevice(false, laterName);
        QCOMPARE(QString::fromStdString(m_device->device().id), identity);
        trafficOn(laterName, 2000);
        // 40000 from the first run plus 2000 when the history is the same, the 2000 alone when it
        // is not.
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(sameHistory ? 42000 : 2000));
        m_sysfs->removeInterface(laterName);
    }

    void interfaceThatAppearsLaterRecordsUnderItsAddress()
    {
        m_sysfs->removeInterface(kName);
        startDevice();
        // With no interface there is no address to read, so the name has to do until one appears.
        QCOMPARE(QString::fromStdString(m_device->device().id), "iface:" + kName);
        m_device->tick();
        m_sysfs->addInterface(kName);
        m_sysfs->setAddress(kName, "02:50:f2:00:00:07");
        trafficOn(kName, 3000);
        QCOMPARE(QString::fromStdString(m_device->device().id), QString("mac:02:50:f2:00:00:07"));
        QCOMPARE(QString::fromStdString(m_device->device().label), kName + " (02:50:f2:00:00:07)");
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(3000));
    }

    // The simulated modem, played on the same history file between two
    // runs of the real device, never counts for it.
    void demonstrationNeverCountsForTheInterface()
    {
        m_sysfs->setAddress(kName, "02:50:f2:00:00:01");
        trafficOn(kName, 5000);
        // Closes the history file before the simulated modem opens it.
        m_device.reset();

        std::istringstream script("connect\n500000 1000000 x30\n");
        auto demo = vorn::ScriptedTraffic::parse(script, "demo");
        QVERIFY(demo);
        {
            vorn::SimulatedModem modem(openStore(), std::move(demo), manualTiming());
            modem.setConnected(true);
            for (int i = 0; i < 30; ++i) {
                m_clock->advanceMs(1000);
                modem.tick();
            }
            // Shows that the demonstration did record something; otherwise the checks below would
            // pass without proving anything.
            QVERIFY(report(modem, VORN_REPORT_DAY).downData > 0);
            QCOMPARE(QString::fromStdString(modem.device().label), QString("Simulated modem"));
        }

        startDevice();
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(5000));
        QCOMPARE(report(*m_device, VORN_REPORT_YEAR).downData, quint64(5000));
        QCOMPARE(fixture::history(*m_device, 0).downData, quint64(5000));
    }

    void interfaceRemovedAndRestored()
    {
        tickAfter(0, 1000, 100);
        tickAfter(1000, 9000, 500);
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true}));

        m_sysfs->removeInterface(kName);
        m_clock->advanceMs(1000);
        m_device->tick();
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false}));
        QVERIFY(!m_recorder->lastEvent().connected);
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).downData, quint64(0));
        m_clock->advanceMs(1000);
        m_device->tick(); // still gone: nothing changes, nothing breaks

        // Re-created, with counters that started again from zero.
        m_sysfs->addInterface(kName);
        // The first reading after the return counts its 300 bytes from zero, but no time: the
        // connection begins with it. Hence 800 bytes and 1 second below.
        tickAfter(1000, 300, 40);
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false, true}));
        QVERIFY(m_recorder->lastEvent().connected);
        tickAfter(1000, 800, 90);
        const Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(300 + 500)); // the new connection only
        QCOMPARE(live.connectTime, qint64(1));
        // 8000 from the first connection (9000 - 1000) and 800 from the second: the day report
        // runs across both, unlike the current one.
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(8000 + 800));
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).upData, quint64(400 + 90));
    }

    void operstateDownAndUp()
    {
        tickAfter(0, 0, 0);
        tickAfter(1000, 1000, 100);
        tickAfter(1000, 2000, 200);
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).connectTime, qint64(2));

        m_sysfs->setOperstate(kName, "down");
        // These 500 bytes go to the day's total, but the second in which the link went down is not
        // connection time.
        tickAfter(1000, 2500, 250); // the last bytes of the connection
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false}));
        QVERIFY(!m_recorder->lastEvent().connected);
        const Report down = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(down.downData, quint64(0));
        QCOMPARE(down.connectTime, qint64(0));
        tickAfter(1000, 2500, 250);

        m_sysfs->setOperstate(kName, "up");
        tickAfter(1000, 2600, 260);
        tickAfter(1000, 2700, 270);
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false, true}));
        const Report up = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(up.downData, quint64(200)); // counted afresh
        QCOMPARE(up.connectTime, qint64(1));

        const Report today = report(*m_device, VORN_REPORT_DAY);
        // 2000 while up, 500 in the reading that found the link down, and 200 after the return.
        QCOMPARE(today.downData, quint64(2700));
        QCOMPARE(today.connectTime, qint64(3)); // only the seconds while up
    }

    void operstateDecidesTheConnection_data()
    {
        QTest::addColumn<QByteArray>("operstate");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("connected");
        QTest::newRow("up") << QByteArray("up") << QByteArray() << true;
        QTest::newRow("down") << QByteArray("down") << QByteArray() << false;
        QTest::newRow("dormant") << QByteArray("dormant") << QByteArray() << false;
        QTest::newRow("lower layer down") << QByteArray("lowerlayerdown") << QByteArray() << false;
        // The lowest bit of the flags is the administrative "up": set in 0x1009, clear in 0x1008.
        // It decides only where operstate is "unknown".
        QTest::newRow("unknown, administratively up") << QByteArray("unknown") << QByteArray("0x1009") << true;
        QTest::newRow("unknown, administratively down") << QByteArray("unknown") << QByteArray("0x1008") << false;
        QTest::newRow("unknown, no flags") << QByteArray("unknown") << QByteArray() << true;
    }

    void operstateDecidesTheConnection()
    {
        QFETCH(QByteArray, operstate);
        QFETCH(QByteArray, flags);
        QFETCH(bool, connected);
        m_sysfs->setOperstate(kName, operstate);
        if (!flags.isEmpty())
            m_sysfs->setFlags(kName, flags);
        tickAfter(0, 0, 0);
        QCOMPARE(m_recorder->lastEvent().connected, connected);
        QCOMPARE(m_device->isConnected(), connected);
    }

    void suspendGapIsNoConnectionTime()
    {
        tickAfter(0, 0, 0);
        tickAfter(1000, 100, 10);
        // The long interval adds its 600000 bytes but none of its 3600 seconds, which leaves the
        // two ordinary seconds around it.
        tickAfter(3600 * 1000, 600100, 5010); // the machine slept for an hour
        tickAfter(1000, 600200, 5020);
        const Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.connectTime, qint64(2));
        QCOMPARE(live.downData, quint64(600200)); // the traffic still counts
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).connectTime, qint64(2));
    }

    void clockStepsCostNoConnectionTime()
    {
        tickAfter(0, 0, 0);
        tickAfter(1000, 100, 10);
        // setMs() steps the time of day, while advanceMs() lets time pass. Each interval must stay
        // the one second passed, giving 3, where an hour through advanceMs() counts as a sleep.
        m_clock->setMs(m_clock->nowMs() - 3600 * 1000); // set back an hour
        tickAfter(1000, 200, 20);
        m_clock->setMs(m_clock->nowMs() + 7200 * 1000); // and forward two
        tickAfter(1000, 300, 30);
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT).connectTime, qint64(3));
    }

    void wirelessInterfaceReportsTheWlanType()
    {
        m_device.reset();
        m_sysfs->removeInterface(kName);
        m_sysfs->addInterface(kName, true);
        startDevice();
        tickAfter(0, 0, 0);
        tickAfter(1000, 100, 10);
        QCOMPARE(m_recorder->lastEvent().connectType, int(VORN_CONNECT_TYPE_WLAN));
        // Reports are kept apart by connection type: the 100 bytes show under WLAN and must not
        // show under dial-up.
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_WLAN).downData, quint64(100));
        QCOMPARE(report(*m_device, VORN_REPORT_DAY, VORN_CONNECT_TYPE_WLAN).downData, quint64(100));
        QCOMPARE(report(*m_device, VORN_REPORT_DAY, VORN_CONNECT_TYPE_DIALUP).downData, quint64(0));
    }

    void countersThatAreNoFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a device") << "device";
        QTest::newRow("a directory") << "directory";
    }

    void countersThatAreNoFilesAreRefused()
    {
        QFETCH(QString, kind);
        tickAfter(0, 1000, 1000);
        const QString rx = m_sysfs->counterFile(kName, "rx_bytes");
        // The name has to be free before something else can be created under it.
        QVERIFY(QFile::remove(rx));
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(rx).constData(), 0600), 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", rx));
        else
            QVERIFY(QDir().mkdir(rx));

        m_clock->advanceMs(1000);
        // Opening a FIFO for reading waits for a writer, and /dev/zero never ends. On a second
        // thread, a tick() that hangs becomes a failed test instead of a test run that stands
        // still.
        auto reading = std::async(std::launch::async, [this] { m_device->tick(); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A writer that comes and goes lets a reader stuck in open() go on
            // to the end of the file, so that the test can end.
            ::close(::open(QFile::encodeName(rx).constData(), O_WRONLY | O_NONBLOCK));
            // The thread still uses m_device, so it has to finish before cleanup() destroys the
            // device.
            reading.wait();
            QFAIL("reading a counter that is no regular file blocked");
        }
        QVERIFY(!m_recorder->lastEvent().connected);

        // Has to be gone before the next reading, so that the counter is written as a regular file
        // again. Removing the link leaves /dev/zero itself alone.
        if (kind == "directory")
            QVERIFY(QDir().rmdir(rx));
        else
            QVERIFY(QFile::remove(rx));
        tickAfter(1000, 1500, 1500);
        QVERIFY(m_recorder->lastEvent().connected);
        // The base of 1000 outlived the refused reading: 1500 - 1000.
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(500));
    }

    void unreadableCountersAreSkipped()
    {
        tickAfter(0, 1000, 1000);
        QFile rx(m_sysfs->root() + "/" + kName + "/statistics/rx_bytes");
        QVERIFY(rx.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rx.write("garbage\n");
        // Writes the buffered text out; until then tick() could find the file empty instead of
        // filled with garbage.
        rx.close();
        m_clock->advanceMs(1000);
        m_device->tick();
        QVERIFY(!m_recorder->lastEvent().connected);
        tickAfter(1000, 1500, 1500);
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(500));
    }
};

// Runs the slots without a GUI, so no display is needed. The class is declared in a .cpp file,
// hence the moc output included below.
QTEST_GUILESS_MAIN(TestInterfaceDevice)
#include "tst_interfacedevice.moc"
