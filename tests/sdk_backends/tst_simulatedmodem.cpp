// The simulated modem: a scenario plays exactly as scripted, the host's
// Connect and Disconnect drive it, generated traffic looks like use, and its
// statistics survive a restart.
#include "BackendFixture.h"
#include "backends/GeneratedTraffic.h"
#include "backends/ScriptedTraffic.h"
#include "backends/SimulatedModem.h"

#include <QtTest>

#include <fcntl.h>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using fixture::report;
using VornControl::Report;

namespace {

// The text is parsed from memory, so most tests need no scenario file on disk. The caller owns the
// result and normally moves it into startModem().
std::unique_ptr<vorn::ScriptedTraffic> script(const char* text)
{
    std::istringstream input(text);
    return vorn::ScriptedTraffic::parse(input, "test scenario");
}

} // namespace

// Each test function gets a new clock, dispatcher and recorder from init(), then builds its modem
// through startModem(). Time is simulated: a second passes only when a test calls tick(), which is
// why the tests can expect exact sums and event counts.
class TestSimulatedModem : public QObject
{
    Q_OBJECT

private:
    // One directory serves all test functions and data rows, so whatever a test leaves here is
    // still present for the next one.
    QTemporaryDir m_dir;
    // Shared with the modem through BackendTiming, so advancing it here moves the modem's time as
    // well.
    std::shared_ptr<vorn::ManualClock> m_clock;
    std::unique_ptr<vorn::EventDispatcher> m_dispatcher;
    std::unique_ptr<fixture::EventRecorder> m_recorder;
    // Started with a reference to the dispatcher, so it has to be destroyed before m_dispatcher.
    std::unique_ptr<vorn::SimulatedModem> m_modem;

    // Opens the same history.db on every call, so a second call within one test acts as a restart
    // on the stored statistics. The store is opened at the clock's current time; a test that needs
    // another date must set the clock first.
    void startModem(std::unique_ptr<vorn::TrafficSource> traffic)
    {
        auto store = std::make_unique<vorn::HistoryStore>();
        QVERIFY(store->open(m_dir.filePath("history.db").toStdString(), m_clock->nowSeconds(), nullptr));
        vorn::BackendTiming timing;
        timing.clock = m_clock;
        // The tests supply every second through tick() and count on no other ticks arriving.
        timing.tickInterval = std::chrono::milliseconds(0);
        m_modem = std::make_unique<vorn::SimulatedModem>(std::move(store), std::move(traffic), timing);
        m_modem->start(*m_dispatcher);
    }

    // The clock moves before the modem ticks, so the modem finds exactly one new second to account
    // for.
    void tick()
    {
        m_clock->advanceMs(1000);
        m_modem->tick();
    }

private slots:
    // Day, week and month borders depend on local time, so the zone is fixed before init() first
    // computes a local time.
    void initTestCase() { fixture::useCentralEuropeanTime(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // Every test starts at the same simulated moment, so totals left by the previous test
        // would otherwise count towards this one's day report.
        QFile::remove(m_dir.filePath("history.db"));
        // localTime() gives seconds while the clock is constructed with milliseconds, hence the
        // factor of 1000.
        m_clock = std::make_shared<vorn::ManualClock>(fixture::localTime(2024, 5, 15, 10) * 1000);
        m_dispatcher = std::make_unique<vorn::EventDispatcher>();
        m_recorder = std::make_unique<fixture::EventRecorder>(*m_dispatcher);
    }

    // Users go before what they use: the modem and the recorder both refer to the dispatcher, so
    // it is released last.
    void cleanup()
    {
        m_modem.reset();
        m_recorder.reset();
        m_dispatcher.reset();
    }

    void scenarioGivesExactlyTheScriptedFigures()
    {
        startModem(script("# a short session\n"
                          "connect\n"
                          "1000 20000\n"
                          "500 10000 x3   # three equal seconds\n"
                          "wait 2\n"
                          "7 9\n"
                          "disconnect\n"
                          "40 50\n"));
        // The state expected after one tick: speeds belong to that second alone, data and
        // connectTime are running totals of the session.
        struct Second
        {
            bool connected;
            quint32 upSpeed, downSpeed;
            quint64 upData, downData;
            qint64 connectTime;
        };
        // "connect" takes no second of its own, so the first tick already carries 1000 up and
        // 20000 down. Three repeats of 500 and 10000 bring the totals to 2500 and 50000. The two
        // waiting seconds add only connect time, and the disconnect clears the session figures.
        const Second expected[] = {
            {true, 1000, 20000, 1000, 20000, 1},
            {true, 500, 10000, 1500, 30000, 2},
            {true, 500, 10000, 2000, 40000, 3},
            {true, 500, 10000, 2500, 50000, 4},
            {true, 0, 0, 2500, 50000, 5},
            {true, 0, 0, 2500, 50000, 6},
            {true, 7, 9, 2507, 50009, 7},
            {false, 0, 0, 0, 0, 0},
            {false, 0, 0, 0, 0, 0}, // "40 50" waits for a connection
        };
        for (const Second& second : expected) {
            tick();
            // The index is a pointer difference, which works only because the loop variable is a
            // reference into the array.
            const int index = int(&second - expected);
            const Report live = report(*m_modem, VORN_REPORT_CURRENT);
            QVERIFY2(m_recorder->lastEvent().connected == second.connected, qPrintable(QString("second %1").arg(index)));
            QCOMPARE(live.upSpeed, second.upSpeed);
            QCOMPARE(live.downSpeed, second.downSpeed);
            QCOMPARE(live.upData, second.upData);
            QCOMPARE(live.downData, second.downData);
            QCOMPARE(live.connectTime, second.connectTime);
        }
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false}));

        m_modem->setConnected(true); // the host connects: the script goes on
        tick();
        Report live = report(*m_modem, VORN_REPORT_CURRENT);
        QCOMPARE(live.upData, quint64(40));
        QCOMPARE(live.downData, quint64(50));
        tick(); // past the end: connected, no traffic
        live = report(*m_modem, VORN_REPORT_CURRENT);
        QCOMPARE(live.downSpeed, 0u);
        QCOMPARE(live.connectTime, qint64(2));

        const Report today = report(*m_modem, VORN_REPORT_DAY);
        // The day report spans both sessions, whereas the current report began again from zero at
        // the second connection.
        QCOMPARE(today.upData, quint64(2507 + 40));
        QCOMPARE(today.downData, quint64(50009 + 50));
        QCOMPARE(today.connectTime, qint64(7 + 2));
        // One event per tick, connected or not: nine from the table and two after the host
        // connected.
        QCOMPARE(m_recorder->events().size(), 11);
    }

    void loopStartsTheScriptAgain()
    {
        startModem(script("connect\n10 20\nloop\n"));
        for (int i = 0; i < 5; ++i)
            tick();
        // Neither "connect" nor "loop" uses up a second, so five ticks play "10 20" five times: 5
        // * 20 = 100.
        QCOMPARE(report(*m_modem, VORN_REPORT_CURRENT).downData, quint64(100));

        // A script of nothing but instructions that take no time still ticks.
        m_modem.reset();
        startModem(script("connect\nloop\n"));
        // Returning at all is half of this check: following "loop" back to "connect" without a
        // limit would hang here.
        tick();
        QVERIFY(m_modem->isConnected());
    }

    // Each row is one line the parser must drop while keeping the valid lines around it.
    void unreadableScenarioLinesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("unknown word") << QByteArray("burst 100");
        QTest::newRow("negative bytes") << QByteArray("-5 100");
        QTest::newRow("one number") << QByteArray("100");
        QTest::newRow("four fields") << QByteArray("1 2 x3 4");
        QTest::newRow("repeat of zero") << QByteArray("1 2 x0");
        QTest::newRow("repeat without x") << QByteArray("1 2 3");
        QTest::newRow("wait without seconds") << QByteArray("wait");
        QTest::newRow("wait of zero") << QByteArray("wait 0");
        QTest::newRow("number too large") << QByteArray("1 99999999999999999999999");
        // This value fits an unsigned 64-bit integer but not a signed one, so it needs a range
        // check and not just a failed conversion.
        QTest::newRow("a 19-digit rate") << QByteArray("1 9999999999999999999");
        // One above the highest accepted rate, which fastestRateIsPlayed() covers. A hundred years
        // are about 3.156e9 seconds; times 2.9e9 bytes that is about 9.15e18, just below the
        // signed 64-bit limit of about 9.22e18.
        QTest::newRow("more than a century of 64-bit sums holds") << QByteArray("2900000001 0");
        QTest::newRow("connect with an argument") << QByteArray("connect now");
        // "1 2" with a comment would be valid; only the length of 2006 characters makes the line
        // unreadable.
        QTest::newRow("a line too long") << "1 2 # " + QByteArray(2000, 'x');
    }

    void unreadableScenarioLinesAreSkipped()
    {
        QFETCH(QByteArray, line);
        const QByteArray text = "connect\n" + line + "\n3 4\n";
        auto traffic = script(text.constData());
        // Only "connect" and "3 4" remain. The first tick then plays "3 4", which shows that the
        // dropped line takes no time either.
        QCOMPARE(traffic->instructionCount(), std::size_t(2));
        startModem(std::move(traffic));
        tick();
        QCOMPARE(report(*m_modem, VORN_REPORT_CURRENT).downData, quint64(4));
    }

    // 2900000000 exceeds a signed 32-bit integer but fits the unsigned 32-bit speed fields.
    void fastestRateIsPlayed()
    {
        startModem(script("connect\n2900000000 2900000000\n"));
        tick();
        QCOMPARE(report(*m_modem, VORN_REPORT_CURRENT).downData, quint64(2900000000));
    }

    void manySkippedLinesAreCountedNotEachLogged()
    {
        QByteArray text = "connect\n";
        for (int i = 0; i < 100; ++i)
            text += "nonsense\n";
        fixture::StderrCapture log;
        auto traffic = script(text.constData());
        const QByteArray logged = log.text();
        QCOMPARE(traffic->instructionCount(), std::size_t(1));
        // Only the first skips are logged one by one; the summary reports the other 95 of 100. Its
        // wording, "lines skipped", does not match the text counted here.
        QCOMPARE(logged.count("line skipped"), vorn::ScriptedTraffic::kLoggedSkips);
        QVERIFY2(logged.contains("95 more lines skipped, 100 in all"), logged.constData());
    }

    // "kind" selects what is created at the path, and "message" is a part of the expected error.
    // For "missing" nothing is created.
    void scenarioFilesThatCannotBePlayedAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << "No such file";
        QTest::newRow("a FIFO") << "fifo" << "not a regular file";
        QTest::newRow("/dev/zero") << "/dev/zero" << "not a regular file";
        QTest::newRow("/dev/urandom") << "/dev/urandom" << "not a regular file";
        QTest::newRow("a directory") << "directory" << "not a regular file";
        QTest::newRow("too large") << "large" << "larger than 1024 KiB";
    }

    void scenarioFilesThatCannotBePlayedAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString path = m_dir.filePath("odd.scenario");
        // A row that failed early may have left something here. Both calls are needed, as one
        // removes files, links and FIFOs and the other an empty directory.
        QFile::remove(path);
        QDir().rmdir(path);
        if (kind == "fifo") {
            // Opening a FIFO for reading normally blocks until a writer appears, and this one has
            // none.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind.startsWith("/dev/")) {
            // The path is a symbolic link, so the check has to judge the device behind it rather
            // than the link.
            QVERIFY(QFile::link(kind, path));
        } else if (kind == "directory") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "large") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray line = "1 2\n";
            // The loop also runs when size equals the limit, so the file ends up just past it.
            // Every line is valid, which leaves the size as the only reason to refuse.
            for (std::uint64_t size = 0; size <= vorn::ScriptedTraffic::kMaxFileBytes; size += line.size())
                file.write(line);
        }

        std::string error;
        // Loading runs on its own thread so that a blocked open() is noticed after ten seconds
        // instead of hanging the test. The lambda holds references to path and error, which must
        // outlive the future.
        auto loading = std::async(std::launch::async,
                                  [&path, &error] { return vorn::ScriptedTraffic::load(path.toStdString(), &error); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A writer that comes and goes lets a reader stuck in open() go on.
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
            // The thread must have finished before the test returns, since the future's destructor
            // would wait for it anyway.
            loading.wait();
            QFAIL("loading a scenario that is no regular file blocked");
        }
        QVERIFY(!loading.get());
        QVERIFY2(QString::fromStdString(error).contains(path), error.c_str());
        QVERIFY2(QString::fromStdString(error).contains(message), error.c_str());
        QFile::remove(path);
        QDir().rmdir(path);
    }

    void hostConnectAndDisconnectDriveTheModem()
    {
        startModem(std::make_unique<vorn::GeneratedTraffic>(42));
        // Generated traffic does not connect by itself; without the host's request a tick leaves
        // the modem offline.
        tick();
        QVERIFY(!m_recorder->lastEvent().connected);
        QCOMPARE(report(*m_modem, VORN_REPORT_DAY).downData, quint64(0));

        m_modem->setConnected(true);
        QVERIFY(!m_modem->isConnected()); // dialling takes until the next second
        tick();
        QVERIFY(m_modem->isConnected());
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true}));

        // An hour of generated use: bursts and quiet seconds, far more down than up.
        int quiet = 0;
        int bursts = 0;
        // Counting starts at 1 because the tick that made the connection was already the first of
        // the 3600 seconds.
        for (int i = 1; i < 3600; ++i) {
            tick();
            const Report live = report(*m_modem, VORN_REPORT_CURRENT);
            // Seconds between the two thresholds count as neither quiet nor busy.
            quiet += live.downSpeed < 2000 ? 1 : 0;
            bursts += live.downSpeed > 150000 ? 1 : 0;
        }
        const Report live = report(*m_modem, VORN_REPORT_CURRENT);
        QCOMPARE(live.connectTime, qint64(3600));
        QVERIFY2(quiet > 300 && bursts > 20, qPrintable(QString("%1 quiet, %2 busy seconds").arg(quiet).arg(bursts)));
        QVERIFY2(live.downData > 5 * live.upData, qPrintable(QString("%1 down, %2 up").arg(live.downData).arg(live.upData)));
        const Report today = report(*m_modem, VORN_REPORT_DAY);
        // The history began empty and the hour from 10:00 crosses no midnight, so day and session
        // totals must agree.
        QCOMPARE(today.downData, live.downData);
        QCOMPARE(today.upData, live.upData);
        QCOMPARE(today.connectTime, qint64(3600));

        m_modem->setConnected(false);
        // Like connecting, hanging up is seen at the next tick.
        tick();
        QVERIFY(!m_modem->isConnected());
        QCOMPARE(m_recorder->connectionChanges(), QVector<bool>({true, false}));
        QCOMPARE(report(*m_modem, VORN_REPORT_CURRENT).downData, quint64(0));
        tick();
        QCOMPARE(report(*m_modem, VORN_REPORT_DAY).downData, today.downData); // nothing while disconnected
    }

    void statisticsSurviveARestart()
    {
        startModem(script("connect\n100 2000 x30\n"));
        for (int i = 0; i < 30; ++i)
            tick();
        m_modem->stop(); // the host quits: the last batch is written
        m_modem.reset();

        // The minute between the runs stays within the same day and must not count as connect
        // time, which remains 30 seconds.
        m_clock->advanceMs(60 * 1000);
        startModem(std::make_unique<vorn::GeneratedTraffic>(1));
        const Report today = report(*m_modem, VORN_REPORT_DAY);
        QCOMPARE(today.upData, quint64(3000));
        QCOMPARE(today.downData, quint64(60000));
        QCOMPARE(today.connectTime, qint64(30));
        QCOMPARE(report(*m_modem, VORN_REPORT_CURRENT).downData, quint64(0)); // a new session
    }

    void reportsFollowThePeriodStartsAndReset()
    {
        // Traffic on Monday 2024-05-13, and on Wednesday 2024-05-15 after a restart.
        m_clock->setSeconds(fixture::localTime(2024, 5, 13, 9));
        startModem(script("connect\n1 100 x10\n"));
        for (int i = 0; i < 10; ++i)
            tick();
        m_modem.reset();
        m_clock->setSeconds(fixture::localTime(2024, 5, 15, 9));
        startModem(script("connect\n2 200 x10\n"));
        for (int i = 0; i < 10; ++i)
            tick();

        // Monday brought 10 * 100 and Wednesday 10 * 200 bytes, and a week from Sunday holds both.
        QCOMPARE(report(*m_modem, VORN_REPORT_WEEK).downData, quint64(3000)); // week from Sunday
        // Weekdays count from Sunday as 0 and billing days from 0, so 14 means the 15th. Both
        // periods now begin on Wednesday and leave out Monday's 1000.
        m_modem->setPeriodStarts(3, 14); // Wednesday; billing day 15
        QCOMPARE(report(*m_modem, VORN_REPORT_WEEK).downData, quint64(2000));
        QCOMPARE(report(*m_modem, VORN_REPORT_MONTH).downData, quint64(2000));
        // The week from Tuesday still misses Monday, but the month from the 13th includes it: 1000
        // + 2000.
        m_modem->setPeriodStarts(2, 12); // Tuesday; the 13th
        QCOMPARE(report(*m_modem, VORN_REPORT_WEEK).downData, quint64(2000));
        QCOMPARE(report(*m_modem, VORN_REPORT_MONTH).downData, quint64(3000));
        QCOMPARE(report(*m_modem, VORN_REPORT_YEAR).downData, quint64(3000));
        // History from the 14th onwards leaves out Monday, whatever the period starts are.
        QCOMPARE(fixture::history(*m_modem, std::uint64_t(fixture::localTime(2024, 5, 14))).downData, quint64(2000));

        QCOMPARE(m_modem->reset(VORN_CONNECT_TYPE_DIALUP), 0);
        QCOMPARE(report(*m_modem, VORN_REPORT_YEAR).downData, quint64(0));
        // The clock has not moved since the reset, so its present time is the expected reset time.
        QCOMPARE(report(*m_modem, VORN_REPORT_LAST_RESET).lastResetTime, quint32(m_clock->nowSeconds()));
        QCOMPARE(report(*m_modem, VORN_REPORT_CURRENT).downData, quint64(2000)); // the live session stays
        unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
        // An unknown report type is answered with 1, in contrast to the 0 that reset() returned
        // above.
        QCOMPARE(m_modem->getReport(9, record, 0), 1); // no such report
    }
};

// Supplies a main() that needs no display. The .moc include below is required because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(TestSimulatedModem)
#include "tst_simulatedmodem.moc"
