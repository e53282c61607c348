// The device backends' hot paths: the once-a-second measurement (read the
// counters, update the live record, record it, raise the event), the report
// queries and the history window's series on a year of hourly history;
// opening that history with its integrity check, and reading it beside the
// store that uses it (the host's report); and the history's size after a year.
#include "EventDispatcher.h"
#include "RecordFields.h"
#include "backends/GeneratedTraffic.h"
#include "backends/InterfaceDevice.h"
#include "backends/SimulatedModem.h"
#include "store/HistoryFile.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <ctime>

namespace {

bool ignoreEvent(int, void*)
{
    return true;
}

std::int64_t localMidnight(int year, int month, int day)
{
    std::tm date {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&date));
}

vorn::BackendTiming manualTiming(const std::shared_ptr<vorn::ManualClock>& clock)
{
    vorn::BackendTiming timing;
    timing.clock = clock;
    timing.tickInterval = std::chrono::milliseconds(0);
    return timing;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// Every hour of the year before `end` used: the largest history a year makes.
void fillYear(vorn::HistoryStore& store, std::int64_t end)
{
    vorn::Totals hour;
    hour.upBytes = 4000000;
    hour.downBytes = 90000000;
    hour.seconds = 3600;
    const int device = store.device({vorn::DeviceKeys::Simulated, vorn::DeviceKeys::SimulatedLabel}, end - 365 * 86400);
    for (std::int64_t time = end - 365 * 86400; time < end; time += 3600) {
        store.add(device, 0, time, hour);
        store.flush(); // one batch per hour, as a day of ticking would write many
    }
}

// The history is written every five seconds: one iteration is five ticks,
// one of which writes it.
void tickFiveTimes(vorn::ManualClock& clock, vorn::RecordingBackend& backend)
{
    for (int i = 0; i < 5; ++i) {
        clock.advanceMs(1000);
        backend.tick();
    }
}

} // namespace

class BenchBackends : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    vorn::EventDispatcher m_dispatcher;

    std::unique_ptr<vorn::HistoryStore> openStore(const QString& name, std::int64_t now)
    {
        auto store = std::make_unique<vorn::HistoryStore>();
        std::string error;
        if (!store->open(m_dir.filePath(name).toStdString(), now, &error))
            qFatal("%s", error.c_str());
        return store;
    }

    // The moment the year benchmarks run at: the afternoon of the year's last day.
    static std::int64_t yearEnd() { return localMidnight(2024, 12, 31) + 15 * 3600 + 1200; }

    // A year of hourly traffic up to yearEnd(), written by the first
    // benchmark that needs it and read again by the others.
    QString yearFile()
    {
        const QString name = QStringLiteral("year.db");
        if (!QFile::exists(m_dir.filePath(name))) {
            auto store = openStore(name, yearEnd());
            fillYear(*store, yearEnd());
        }
        return name;
    }

    // The simulated modem at yearEnd() on the year file.
    std::unique_ptr<vorn::SimulatedModem> modemOnAYear()
    {
        auto clock = std::make_shared<vorn::ManualClock>(yearEnd() * 1000);
        return std::make_unique<vorn::SimulatedModem>(openStore(yearFile(), yearEnd()), nullptr, manualTiming(clock));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dispatcher.registerCallback(ignoreEvent);
    }

    void interfaceTick()
    {
        const QString root = m_dir.filePath("net");
        QDir().mkpath(root + "/wwan0/statistics");
        writeFile(root + "/wwan0/statistics/rx_bytes", "123456789\n");
        writeFile(root + "/wwan0/statistics/tx_bytes", "9876543\n");
        writeFile(root + "/wwan0/operstate", "up\n");
        auto clock = std::make_shared<vorn::ManualClock>(localMidnight(2024, 5, 15) * 1000);
        vorn::InterfaceDevice device(vorn::InterfaceCounters(vorn::InterfaceReader(root.toStdString(), "wwan0")),
                                     openStore("iface.db", clock->nowSeconds()), manualTiming(clock));
        device.start(m_dispatcher);
        device.tick();
        QBENCHMARK {
            tickFiveTimes(*clock, device);
        }
    }

    void simulatedModemTick()
    {
        auto clock = std::make_shared<vorn::ManualClock>(localMidnight(2024, 5, 15) * 1000);
        vorn::SimulatedModem modem(openStore("sim.db", clock->nowSeconds()), std::make_unique<vorn::GeneratedTraffic>(7),
                                   manualTiming(clock));
        modem.start(m_dispatcher);
        modem.setConnected(true);
        modem.tick();
        QBENCHMARK {
            tickFiveTimes(*clock, modem);
        }
    }

    void reportOnAYearOfHistory_data()
    {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<bool>("history");
        QTest::newRow("day") << int(VORN_REPORT_DAY) << false;
        QTest::newRow("week") << int(VORN_REPORT_WEEK) << false;
        QTest::newRow("month") << int(VORN_REPORT_MONTH) << false;
        QTest::newRow("year") << int(VORN_REPORT_YEAR) << false;
        QTest::newRow("history of three months") << 0 << true;
    }

    void reportOnAYearOfHistory()
    {
        QFETCH(int, reportType);
        QFETCH(bool, history);
        const auto owned = modemOnAYear();
        vorn::SimulatedModem& modem = *owned;
        modem.setPeriodStarts(3, 14);
        // Somewhere in the middle of a day, not at a midnight.
        const std::uint64_t since = std::uint64_t(localMidnight(2024, 9, 30) + 7 * 3600);
        unsigned char record[VORN_STATISTICS_RECORD_SIZE];
        QBENCHMARK {
            if (history)
                modem.getSpecHistoryData(record, since);
            else
                modem.getReport(reportType, record, 0);
        }
        QVERIFY(vorn::readRecordFields(record).downData > 0);
    }

    // The history window's three views, live from the device.
    void historyWindowOnAYearOfHistory_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("count");
        QTest::newRow("days of a month's period and the 30 before") << int(VornControl::Resolution::Day) << 61;
        QTest::newRow("months of the last year") << int(VornControl::Resolution::Month) << 12;
        QTest::newRow("hours of the last day") << int(VornControl::Resolution::Hour) << 24;
    }

    void historyWindowOnAYearOfHistory()
    {
        QFETCH(int, resolution);
        QFETCH(int, count);
        const std::int64_t now = yearEnd();
        const auto owned = modemOnAYear();
        vorn::SimulatedModem& modem = *owned;
        const auto scale = VornControl::Resolution(resolution);
        const std::int64_t from = scale == VornControl::Resolution::Hour ? now - 23 * 3600
            : scale == VornControl::Resolution::Day                        ? localMidnight(2024, 11, 1)
                                                                           : localMidnight(2024, 1, 1);
        std::vector<VornControl::HistoryEntry> entries;
        QBENCHMARK {
            entries = modem.history(scale, from, count, VornControl::AllConnectTypes);
        }
        QCOMPARE(int(entries.size()), count);
        // Every bucket but the hour now begun holds its traffic.
        QVERIFY(entries.front().downBytes > 0 && entries[entries.size() - 2].downBytes > 0);
    }

    // What the host's report pays to read a year of history beside the
    // host that writes it.
    void readAYearOfHistoryBesideItsStore()
    {
        const QString name = yearFile();
        const auto store = openStore(name, yearEnd());
        QBENCHMARK {
            vorn::HistorySnapshot snapshot;
            std::string error;
            QVERIFY2(snapshot.open(m_dir.filePath(name).toStdString(), &error), error.c_str());
        }
    }

    // What the start pays for a year of history: the lock, the whole
    // integrity check, reading it into memory.
    void openAYearOfHistory()
    {
        const QString name = yearFile();
        QBENCHMARK {
            auto store = openStore(name, yearEnd());
        }
    }

    void checkAYearOfHistory_data()
    {
        QTest::addColumn<QByteArray>("pragma");
        QTest::newRow("quick_check") << QByteArray("PRAGMA quick_check");
        QTest::newRow("integrity_check") << QByteArray("PRAGMA integrity_check");
    }

    void checkAYearOfHistory()
    {
        QFETCH(QByteArray, pragma);
        const QString path = m_dir.filePath(yearFile());
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        QBENCHMARK {
            QCOMPARE(sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
    }

    void historySizeAfterAYear()
    {
        const std::int64_t now = localMidnight(2025, 1, 1);
        const QString path = m_dir.filePath("size.db");
        {
            auto store = openStore("size.db", now);
            fillYear(*store, now);
        }
        const qint64 size = QFileInfo(path).size() + QFileInfo(path + "-wal").size();
        qInfo("history of a year with every hour used: %lld bytes (%.0f KiB)", size, double(size) / 1024.0);
        QVERIFY(size < 1024 * 1024);
    }
};

QTEST_GUILESS_MAIN(BenchBackends)
#include "bench_backends.moc"
