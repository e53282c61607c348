// The device as the host gets it through the SDK library: chosen from the
// environment on first use, chosen by selectBackend, with the connection
// observer and shutdown. These run on the real one-second clock.
#include "BackendFixture.h"
#include "control/VornSdkControl.h"
#include "vorn_sdk.h"

#include <QtTest>

#include <atomic>
#include <thread>

using VornControl::BackendOptions;
using VornControl::Report;

namespace {

// Atomic because the callback can run on the device's thread while the test thread polls these
// values.
std::atomic<int> g_events{0};
std::atomic<bool> g_lastConnected{false};

bool countEvents(int code, void* record)
{
    if (code == VORN_EVENT_STATISTICS && record) {
        // The state is stored before the counter goes up, so a test that sees a new count also
        // sees the state that came with it.
        g_lastConnected.store(static_cast<unsigned char*>(record)[VORN_EVENT_CONNECTED] != 0);
        g_events.fetch_add(1);
    }
    return true;
}

Report liveReport(int connectType = VORN_CONNECT_TYPE_DIALUP)
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    // A failed call gives a default Report instead of ending the test, so the QTRY loops can
    // simply ask again until the device answers.
    if (VORN_Statistics_GetReport(VORN_REPORT_CURRENT, record, connectType) != 0)
        return Report();
    return VornControl::readReport(record);
}

Report dayReport()
{
    // The record starts as zeroes and the return value is not looked at: a call that writes
    // nothing is read as a report of zeroes.
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    VORN_Statistics_GetReport(VORN_REPORT_DAY, record, VORN_CONNECT_TYPE_DIALUP);
    return VornControl::readReport(record);
}

struct ObservedChanges
{
    // The observer writes from the device's thread while the test reads, so both sides take this
    // mutex before touching the other fields.
    std::mutex mutex;
    // Holds one entry for each call of the observer, so a repeated notice of the same state would
    // show up as an extra entry.
    QVector<bool> states;
    bool onOwnThread = false;
};

} // namespace

class TestBackendSelection : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Made in initTestCase, after the temporary directory is known to be valid, and then shared by
    // the tests.
    std::unique_ptr<fixture::FakeSysfs> m_sysfs;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_sysfs = std::make_unique<fixture::FakeSysfs>(m_dir.filePath("net"));
        m_sysfs->addInterface("fake0");
    }

    void init()
    {
        // The first test is the process's first use of the SDK.
        if (QByteArray(QTest::currentTestFunction()) != "environmentChoosesTheDeviceOnFirstUse")
            VornControl::resetAll();
        g_events.store(0);
    }

    // Qt Test runs the slots in the order of their declaration, so this test has to stay the first
    // one in the class.
    void environmentChoosesTheDeviceOnFirstUse()
    {
        // Before any other SDK call of this process.
        qputenv("NETINFO_DEVICE", "iface");
        qputenv("NETINFO_IFACE", "fake0");
        qputenv("NETINFO_SYSFS", m_sysfs->root().toUtf8());
        qputenv("NETINFO_DB", m_dir.filePath("first.db").toUtf8());

        ObservedChanges changes;
        const std::thread::id testThread = std::this_thread::get_id();
        VornControl::setConnectionObserver([&changes, testThread](bool connected) {
            std::lock_guard<std::mutex> lock(changes.mutex);
            changes.states.append(connected);
            changes.onOwnThread = std::this_thread::get_id() != testThread;
        });
        QCOMPARE(VORN_Statistics_RegisterStatisticsCallbackEvent(countEvents), 0);
        // The interface already shows 1000 bytes when the device first reads it. That is the
        // starting point, so the later reading of 65000 must count as 64000.
        m_sysfs->setCounters("fake0", 1000, 100);
        liveReport(); // the first use
        // An event shows that the device is running before the counters move. A jump made before
        // its first reading would become part of the starting point and never be counted.
        QTRY_VERIFY(g_events.load() >= 1);
        m_sysfs->setCounters("fake0", 1000 + 64000, 100 + 3000);
        // The clock ticks once a second, so four seconds leave room for a few ticks before the new
        // reading has to appear.
        QTRY_COMPARE_WITH_TIMEOUT(liveReport().downData, quint64(64000), 4000);
        QVERIFY(g_lastConnected.load());
        {
            std::lock_guard<std::mutex> lock(changes.mutex);
            // Several ticks may have passed by now, yet there is one entry: the observer hears of
            // changes, not of each tick.
            QCOMPARE(changes.states, QVector<bool>({true}));
            QVERIFY(changes.onOwnThread);
        }

        m_sysfs->setOperstate("fake0", "down");
        QTRY_VERIFY_WITH_TIMEOUT(!g_lastConnected.load(), 4000);
        {
            std::lock_guard<std::mutex> lock(changes.mutex);
            QCOMPARE(changes.states, QVector<bool>({true, false}));
        }
        // The observer holds a reference to the local `changes`, so it is removed while that
        // variable still exists.
        VornControl::setConnectionObserver(nullptr);
        VORN_Statistics_UnRegisterStatisticsCallbackEvent(countEvents);

        // The host quits: the history is written and still answers.
        VornControl::shutdown();
        QCOMPARE(dayReport().downData, quint64(64000));
        const int events = g_events.load();
        QTest::qWait(1200);
        QCOMPARE(g_events.load(), events); // stopped

        // A later run on the same file finds it.
        BackendOptions again;
        // The interface, the sysfs root and the database are left empty, so they are taken from
        // the environment set at the start of this test.
        again.kind = "iface";
        std::string error;
        QVERIFY2(VornControl::selectBackend(again, &error), error.c_str());
        QCOMPARE(dayReport().downData, quint64(64000));
        VornControl::shutdown();
    }

    void simulatedModemPlaysItsScenario()
    {
        QFile scenario(m_dir.filePath("demo.scenario"));
        QVERIFY(scenario.open(QIODevice::WriteOnly));
        // The first figure of the second line comes back as upSpeed and the second as downSpeed,
        // as the checks below show.
        scenario.write("connect\n10 20 x1000\n");
        scenario.close();

        ObservedChanges changes;
        VornControl::setConnectionObserver([&changes](bool connected) {
            std::lock_guard<std::mutex> lock(changes.mutex);
            changes.states.append(connected);
        });
        BackendOptions options;
        options.kind = "sim";
        options.databasePath = m_dir.filePath("sim.db").toStdString();
        options.scenarioPath = scenario.fileName().toStdString();
        std::string error;
        QVERIFY2(VornControl::selectBackend(options, &error), error.c_str());
        QTRY_VERIFY(liveReport().upSpeed == 10u);
        QCOMPARE(liveReport().downSpeed, 20u);

        VornControl::setDeviceConnected(false); // the host's Disconnect
        // The disconnect takes effect on the device's own clock, so the test polls for it before
        // it looks at the observer's list.
        QTRY_VERIFY_WITH_TIMEOUT(liveReport().connectTime == 0, 4000);
        std::lock_guard<std::mutex> lock(changes.mutex);
        QCOMPARE(changes.states, QVector<bool>({true, false}));
    }

    void processExitWritesTheHistory()
    {
        QFile scenario(m_dir.filePath("exit.scenario"));
        QVERIFY(scenario.open(QIODevice::WriteOnly));
        scenario.write("connect\n10 20 x1000\n");
        scenario.close();
        BackendOptions options;
        options.kind = "sim";
        options.databasePath = m_dir.filePath("exit.db").toStdString();
        options.scenarioPath = scenario.fileName().toStdString();

        // Another process, which ends by returning from main.
        QProcess writer;
        // Whatever the other process prints then appears in the output of this test, which helps
        // when it fails.
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QCoreApplication::applicationDirPath() + "/sdk_exit_writer",
                     {QString::fromStdString(options.databasePath), scenario.fileName()});
        QVERIFY(writer.waitForFinished(10000));
        // The exit code has a meaning only after a normal exit, so a crash has to be ruled out
        // first.
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);

        // With an empty scenario this process adds no traffic of its own, so what the day report
        // shows was read from the file of the other process.
        options.scenarioPath = m_dir.filePath("empty.scenario").toStdString();
        QFile(QString::fromStdString(options.scenarioPath)).open(QIODevice::WriteOnly);
        std::string error;
        QVERIFY2(VornControl::selectBackend(options, &error), error.c_str());
        // The scenario brings 20 down with each step, so 40 stands for two steps. The exact number
        // depends on how long the writer ran, hence a lower bound.
        QVERIFY2(dayReport().downData >= 40, qPrintable(QString::number(dayReport().downData)));
    }

    void failedSelectionKeepsTheDeviceAndSaysWhy()
    {
        // init() has put the test device back in place, and this scripted figure marks it: it
        // would be gone if the failed selection had replaced the device.
        VornControl::Report scripted;
        scripted.upData = 77;
        VornControl::setReport(VORN_REPORT_DAY, 0, scripted);

        BackendOptions options;
        options.kind = "iface";
        options.interfaceName = "no/such";
        options.sysfsRoot = m_sysfs->root().toStdString();
        std::string error;
        QVERIFY(!VornControl::selectBackend(options, &error));
        QVERIFY2(QString::fromStdString(error).contains("no/such"), error.c_str());
        QCOMPARE(dayReport().upData, quint64(77)); // the test device still answers
    }

    void testDeviceTellsTheObserverOnTheCallingThread()
    {
        // No mutex is needed here because the observer is called from within setDeviceConnected,
        // on this same thread. For that reason the list can also be compared at once, without
        // waiting.
        QVector<bool> states;
        VornControl::setConnectionObserver([&states](bool connected) { states.append(connected); });
        VornControl::setDeviceConnected(true);
        // Setting the same state again is no change, so this call must leave no entry: three calls
        // give two entries.
        VornControl::setDeviceConnected(true);
        VornControl::setDeviceConnected(false);
        QCOMPARE(states, QVector<bool>({true, false}));
        VornControl::resetAll();
        VornControl::setDeviceConnected(true); // the observer is gone
        QCOMPARE(states.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestBackendSelection)
#include "tst_backendselection.moc"
