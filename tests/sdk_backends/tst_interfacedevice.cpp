// The network-interface device against a fake /sys/class/net tree: speeds,
// counters that go backwards or wrap, an interface that vanishes and comes
// back, operstate, suspend gaps.
#include "BackendFixture.h"
#include "backends/InterfaceDevice.h"

#include <QtTest>

using fixture::report;
using VornControl::Report;

namespace {

const QString kName = "wwan9";

} // namespace

class TestInterfaceDevice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<fixture::FakeSysfs> m_sysfs;
    std::shared_ptr<vorn::ManualClock> m_clock;
    std::unique_ptr<vorn::EventDispatcher> m_dispatcher;
    std::unique_ptr<fixture::EventRecorder> m_recorder;
    std::unique_ptr<vorn::InterfaceDevice> m_device;

    void startDevice()
    {
        auto store = std::make_unique<vorn::HistoryStore>();
        QVERIFY(store->open(m_dir.filePath("history.db").toStdString(), m_clock->nowSeconds(), nullptr));
        vorn::BackendTiming timing;
        timing.clock = m_clock;
        timing.tickInterval = std::chrono::milliseconds(0);
        m_device = std::make_unique<vorn::InterfaceDevice>(
            vorn::InterfaceReader(m_sysfs->root().toStdString(), kName.toStdString()), std::move(store), timing);
        m_device->start(*m_dispatcher);
    }

    // One reading, `ms` after the previous one, with the counters at these values.
    void tickAfter(std::int64_t ms, quint64 rxBytes, quint64 txBytes)
    {
        m_sysfs->setCounters(kName, rxBytes, txBytes);
        m_clock->advanceMs(ms);
        m_device->tick();
    }

private slots:
    void initTestCase() { fixture::useCentralEuropeanTime(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath("history.db"));
        m_sysfs = std::make_unique<fixture::FakeSysfs>(m_dir.filePath("net"));
        m_sysfs->removeInterface(kName);
        m_sysfs->addInterface(kName);
        m_clock = std::make_shared<vorn::ManualClock>(fixture::localTime(2024, 5, 15, 10) * 1000);
        m_dispatcher = std::make_unique<vorn::EventDispatcher>();
        m_recorder = std::make_unique<fixture::EventRecorder>(*m_dispatcher);
        startDevice();
    }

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
        live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downSpeed, 50000u);
        QCOMPARE(live.upSpeed, 1500u);
        QCOMPARE(live.downData, quint64(350000));
        QCOMPARE(live.connectTime, qint64(3));

        const Report today = report(*m_device, VORN_REPORT_DAY);
        QCOMPARE(today.downData, quint64(350000));
        QCOMPARE(today.upData, quint64(15000));
        QCOMPARE(today.connectTime, qint64(3));

        QCOMPARE(m_recorder->events().size(), 3);
        QVERIFY(m_recorder->lastEvent().connected);
        QCOMPARE(m_recorder->lastEvent().connectType, int(VORN_CONNECT_TYPE_DIALUP));
    }

    void countersThatGoBackwards_data()
    {
        QTest::addColumn<quint64>("before");
        QTest::addColumn<quint64>("after");
        QTest::addColumn<quint64>("counted");
        QTest::newRow("restarted from zero") << quint64(5000000) << quint64(1200) << quint64(1200);
        QTest::newRow("32-bit counter wrapped") << quint64(0xFFFFF000) << quint64(0x1000) << quint64(0x2000);
        QTest::newRow("64-bit counter dropped") << Q_UINT64_C(0x100005000) << quint64(0x10) << quint64(0x10);
        QTest::newRow("restarted from zero, 32-bit sized") << quint64(0xC0000000) << quint64(300) << quint64(300);
    }

    void countersThatGoBackwards()
    {
        QFETCH(quint64, before);
        QFETCH(quint64, after);
        QFETCH(quint64, counted);
        tickAfter(0, before, before);
        tickAfter(1000, after, after);
        const Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, counted);
        QCOMPARE(live.upData, counted);
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, counted);
        // And counting goes on from the new value.
        tickAfter(1000, after + 10, after + 10);
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, counted + 10);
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
        tickAfter(1000, 300, 40);
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false, true}));
        QVERIFY(m_recorder->lastEvent().connected);
        tickAfter(1000, 800, 90);
        const Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.downData, quint64(300 + 500)); // the new connection only
        QCOMPARE(live.connectTime, qint64(1));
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
        tickAfter(3600 * 1000, 600100, 5010); // the machine slept for an hour
        tickAfter(1000, 600200, 5020);
        const Report live = report(*m_device, VORN_REPORT_CURRENT);
        QCOMPARE(live.connectTime, qint64(2));
        QCOMPARE(live.downData, quint64(600200)); // the traffic still counts
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).connectTime, qint64(2));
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
        QCOMPARE(report(*m_device, VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_WLAN).downData, quint64(100));
        QCOMPARE(report(*m_device, VORN_REPORT_DAY, VORN_CONNECT_TYPE_WLAN).downData, quint64(100));
        QCOMPARE(report(*m_device, VORN_REPORT_DAY, VORN_CONNECT_TYPE_DIALUP).downData, quint64(0));
    }

    void unreadableCountersAreSkipped()
    {
        tickAfter(0, 1000, 1000);
        QFile rx(m_sysfs->root() + "/" + kName + "/statistics/rx_bytes");
        QVERIFY(rx.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rx.write("garbage\n");
        rx.close();
        m_clock->advanceMs(1000);
        m_device->tick();
        QVERIFY(!m_recorder->lastEvent().connected);
        tickAfter(1000, 1500, 1500);
        QCOMPARE(report(*m_device, VORN_REPORT_DAY).downData, quint64(500));
    }
};

QTEST_GUILESS_MAIN(TestInterfaceDevice)
#include "tst_interfacedevice.moc"
