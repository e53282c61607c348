// The history store: the periods the reports cover, the history since a
// point, reset, a crash in the middle of a write, the files it refuses, a
// second process on the same file, and a file that is locked, made
// read-only, deleted or on a full disk while in use.
#include "BackendFixture.h"
#include "store/HistoryStore.h"
#include "store/PeriodCalendar.h"

#include <QtTest>

#include <sqlite3.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using fixture::localTime;
using vorn::HistoryStore;
using vorn::Period;
using vorn::PeriodCalendar;
using vorn::Totals;
using VornControl::HistoryState;

Q_DECLARE_METATYPE(vorn::Period)

namespace {

// One hour of the synthetic history: easy to count in the totals.
Totals oneHour()
{
    Totals traffic;
    traffic.upBytes = 1;
    traffic.downBytes = 1000;
    traffic.seconds = 10;
    return traffic;
}

Totals hours(std::int64_t count)
{
    Totals traffic;
    traffic.upBytes = std::uint64_t(count);
    traffic.downBytes = std::uint64_t(count) * 1000;
    traffic.seconds = count * 10;
    return traffic;
}

// Fills every hour from `from` up to and including the hour of `to`.
void fillHours(HistoryStore& store, int connectType, std::int64_t from, std::int64_t to)
{
    for (std::int64_t hour = PeriodCalendar::hourStart(from); hour <= to; hour += 3600)
        store.add(connectType, hour + 1800, oneHour());
}

bool sameTotals(const Totals& actual, const Totals& expected)
{
    if (actual.upBytes == expected.upBytes && actual.downBytes == expected.downBytes
        && actual.seconds == expected.seconds)
        return true;
    qWarning("totals up %llu down %llu seconds %lld, expected up %llu down %llu seconds %lld",
             static_cast<unsigned long long>(actual.upBytes), static_cast<unsigned long long>(actual.downBytes),
             static_cast<long long>(actual.seconds), static_cast<unsigned long long>(expected.upBytes),
             static_cast<unsigned long long>(expected.downBytes), static_cast<long long>(expected.seconds));
    return false;
}

// Runs SQL on a file directly, as another program (or an older version) would.
bool runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QString sqlText(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QString result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// Another program's connection that holds the write lock of the file.
class ForeignWriter
{
public:
    explicit ForeignWriter(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        m_locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignWriter() { sqlite3_close(m_db); }
    bool isLocked() const { return m_locked; }
    void release()
    {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_locked = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

// Runs `work` in a child process with a mount namespace of its own, in
// which `dir` is a file system of `kib` KiB; the child's exit code comes
// back, 77 when this machine grants no such namespace.
int inSmallFileSystem(const QString& dir, int kib, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(77);
            const auto write = [](const char* file, const std::string& text) {
                const int fd = ::open(file, O_WRONLY);
                const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
                ::close(fd);
                return ok;
            };
            write("/proc/self/setgroups", "deny");
            if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                || !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                ::_exit(77);
        }
        const std::string size = "size=" + std::to_string(kib) + "k";
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", dir.toUtf8().constData(), "tmpfs", 0, size.c_str()) != 0)
            ::_exit(77);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the file system of `path` to the last block.
void fillUp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString dbPath() const { return m_dir.filePath("history.db"); }

private slots:
    void initTestCase() { fixture::useCentralEuropeanTime(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
    }

    void reportsCoverTheirPeriod_data()
    {
        QTest::addColumn<int>("startWeekDay");
        QTest::addColumn<int>("startMonthDay");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<vorn::Period>("period");
        QTest::addColumn<int>("expectedHours");

        QTest::newRow("day, its first hour") << 0 << 0 << qint64(localTime(2024, 5, 15, 0, 10)) << Period::Day << 1;
        QTest::newRow("day, its last hour") << 0 << 0 << qint64(localTime(2024, 5, 15, 23, 59)) << Period::Day << 24;
        QTest::newRow("day of the spring switch") << 0 << 0 << qint64(localTime(2024, 3, 31, 12, 30)) << Period::Day << 12;
        QTest::newRow("day of the autumn switch") << 0 << 0 << qint64(localTime(2023, 10, 29, 5, 30)) << Period::Day << 7;
        QTest::newRow("week from Sunday, on Saturday") << 0 << 0 << qint64(localTime(2024, 5, 18, 5, 30)) << Period::Week << 6 * 24 + 6;
        QTest::newRow("week from Sunday, on Sunday") << 0 << 0 << qint64(localTime(2024, 5, 19, 5, 30)) << Period::Week << 6;
        QTest::newRow("week from Wednesday, on Tuesday") << 3 << 0 << qint64(localTime(2024, 5, 14, 10, 30)) << Period::Week << 6 * 24 + 11;
        QTest::newRow("week from Wednesday, on Wednesday") << 3 << 0 << qint64(localTime(2024, 5, 15, 0, 30)) << Period::Week << 1;
        QTest::newRow("week from Wednesday, across the new year") << 3 << 0 << qint64(localTime(2025, 1, 2, 0, 30)) << Period::Week << 1 * 24 + 1;
        QTest::newRow("month from the 1st") << 0 << 0 << qint64(localTime(2024, 5, 15, 10, 30)) << Period::Month << 14 * 24 + 11;
        QTest::newRow("month from the 1st, spring switch") << 0 << 0 << qint64(localTime(2024, 3, 31, 12, 30)) << Period::Month << 30 * 24 + 12;
        QTest::newRow("billing day 15, on the 15th") << 0 << 14 << qint64(localTime(2024, 5, 15, 10, 30)) << Period::Month << 11;
        QTest::newRow("billing day 15, on the 14th") << 0 << 14 << qint64(localTime(2024, 5, 14, 10, 30)) << Period::Month << 29 * 24 + 11;
        QTest::newRow("billing day 15, across the new year") << 0 << 14 << qint64(localTime(2024, 1, 10, 8, 30)) << Period::Month << 26 * 24 + 9;
        QTest::newRow("billing day 28, early March of a leap year") << 0 << 27 << qint64(localTime(2024, 3, 5, 0, 30)) << Period::Month << 6 * 24 + 1;
        QTest::newRow("year, its first hour") << 0 << 0 << qint64(localTime(2024, 1, 1, 0, 30)) << Period::Year << 1;
        QTest::newRow("year, after the spring switch") << 0 << 0 << qint64(localTime(2024, 3, 31, 4, 30)) << Period::Year << 90 * 24 + 4;
        QTest::newRow("year, unaffected by the billing day") << 3 << 14 << qint64(localTime(2024, 2, 1, 0, 30)) << Period::Year << 31 * 24 + 1;
    }

    void reportsCoverTheirPeriod()
    {
        QFETCH(int, startWeekDay);
        QFETCH(int, startMonthDay);
        QFETCH(qint64, now);
        QFETCH(vorn::Period, period);
        QFETCH(int, expectedHours);

        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), now - 400 * 86400, nullptr));
        // Most of the history written, the last days still collected in memory.
        fillHours(store, 0, now - 400 * 86400, now - 3 * 86400);
        QVERIFY(store.flush());
        fillHours(store, 0, now - 3 * 86400 + 3600, now);
        // Another connect type's traffic never counts.
        fillHours(store, 1, now - 30 * 86400, now);

        PeriodCalendar calendar;
        calendar.setStarts(startWeekDay, startMonthDay);
        QVERIFY(sameTotals(store.totalsSince(0, calendar.periodStart(period, now)), hours(expectedHours)));
    }

    void periodStartsOutOfRangeFallBackToTheDefaults()
    {
        PeriodCalendar calendar;
        calendar.setStarts(7, 28);
        QCOMPARE(calendar.startWeekDay(), 0);
        QCOMPARE(calendar.startMonthDay(), 0);
        calendar.setStarts(-1, -1);
        QCOMPARE(calendar.periodStart(Period::Week, localTime(2024, 5, 15, 12)), localTime(2024, 5, 12));
        QCOMPARE(calendar.periodStart(Period::Month, localTime(2024, 5, 15, 12)), localTime(2024, 5, 1));
    }

    void historySinceAPoint_data()
    {
        QTest::addColumn<qint64>("since");
        QTest::addColumn<int>("expectedHours");
        // History: every hour of 2024-05-10 .. 2024-05-14.
        QTest::newRow("a midnight") << qint64(localTime(2024, 5, 12)) << 3 * 24;
        QTest::newRow("the middle of a day") << qint64(localTime(2024, 5, 12, 15)) << 9 + 2 * 24;
        QTest::newRow("the middle of an hour, which counts whole") << qint64(localTime(2024, 5, 12, 15, 40)) << 9 + 2 * 24;
        QTest::newRow("the last hour") << qint64(localTime(2024, 5, 14, 23)) << 1;
        QTest::newRow("before the first hour") << qint64(localTime(2024, 4, 1, 7)) << 5 * 24;
        QTest::newRow("1970") << qint64(0) << 5 * 24;
        QTest::newRow("after the last hour") << qint64(localTime(2024, 5, 15)) << 0;
    }

    void historySinceAPoint()
    {
        QFETCH(qint64, since);
        QFETCH(int, expectedHours);
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), localTime(2024, 5, 10), nullptr));
        fillHours(store, 0, localTime(2024, 5, 10), localTime(2024, 5, 14, 23));
        const Totals pending = store.totalsSince(0, since);
        QVERIFY(sameTotals(pending, hours(expectedHours)));
        QVERIFY(store.flush());
        QVERIFY(sameTotals(store.totalsSince(0, since), hours(expectedHours)));
    }

    void trafficAddsUpWithinAnHour()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        store.add(0, hour + 5, oneHour());
        QVERIFY(store.flush());
        store.add(0, hour + 3599, oneHour()); // same hour, written in a later batch
        store.add(0, hour + 3600, oneHour()); // the next hour
        QVERIFY(store.flush());
        QVERIFY(sameTotals(store.totalsSince(0, hour), hours(3)));
        QVERIFY(sameTotals(store.totalsSince(0, hour + 3600), hours(1)));
    }

    void resetClearsOneConnectTypeAndRecordsItsTime()
    {
        const std::int64_t created = localTime(2024, 1, 1);
        const std::int64_t resetAt = localTime(2024, 5, 15, 9);
        {
            HistoryStore store;
            QVERIFY(store.open(dbPath().toStdString(), created, nullptr));
            QCOMPARE(store.lastResetTime(0), created); // counting since the file was made
            fillHours(store, 0, localTime(2024, 5, 1), localTime(2024, 5, 10, 23));
            fillHours(store, 1, localTime(2024, 5, 1), localTime(2024, 5, 10, 23));
            QVERIFY(store.flush());
            fillHours(store, 0, localTime(2024, 5, 11), localTime(2024, 5, 12)); // not yet written

            QVERIFY(store.reset(0, resetAt));
            QVERIFY(sameTotals(store.totalsSince(0, 0), Totals()));
            QCOMPARE(store.lastResetTime(0), resetAt);
            QCOMPARE(store.lastResetTime(1), created);
            store.add(0, resetAt + 60, oneHour());
        }
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), resetAt + 3600, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(0, 0), hours(1)));
        QVERIFY(sameTotals(reopened.totalsSince(1, 0), hours(10 * 24)));
        QCOMPARE(reopened.lastResetTime(0), resetAt);
        QCOMPARE(reopened.lastResetTime(1), created);
    }

    void processKilledMidWriteLosesAtMostTheLastBatch()
    {
        // The child writes batches of 500 hours as fast as it can and reports
        // each committed batch through a pipe; it is killed while writing.
        constexpr int kBatchHours = 500;
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        const std::string path = dbPath().toStdString();
        const std::int64_t start = localTime(2020, 1, 1);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            HistoryStore store;
            if (!store.open(path, start, nullptr))
                ::_exit(2);
            for (std::int64_t batch = 0;; ++batch) {
                for (int i = 0; i < kBatchHours; ++i)
                    store.add(0, start + (batch * kBatchHours + i) * 3600, oneHour());
                if (!store.flush())
                    ::_exit(3);
                const char committed = 1;
                if (::write(pipeFds[1], &committed, 1) != 1)
                    ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        int acknowledged = 0;
        char byte = 0;
        while (acknowledged < 20 && ::read(pipeFds[0], &byte, 1) == 1)
            ++acknowledged;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(pipeFds[0], &byte, 1) == 1) // batches committed before the kill landed
            ++acknowledged;
        ::close(pipeFds[0]);
        QVERIFY2(WIFSIGNALED(status), "the writer ended before it was killed");
        QCOMPARE(acknowledged >= 20, true);

        QCOMPARE(sqlText(dbPath(), "PRAGMA integrity_check"), QString("ok"));
        HistoryStore store;
        std::string error;
        QVERIFY2(store.open(path, start, &error), error.c_str());
        const Totals stored = store.totalsSince(0, 0);
        const std::int64_t storedHours = static_cast<std::int64_t>(stored.upBytes);
        QVERIFY(sameTotals(stored, hours(storedHours)));
        // Every acknowledged batch is there, at most one more, never a part of one.
        QVERIFY2(storedHours == acknowledged * kBatchHours || storedHours == (acknowledged + 1) * kBatchHours,
                 qPrintable(QString("%1 hours stored after %2 batches").arg(storedHours).arg(acknowledged)));
    }

    void migratesFromVersion1()
    {
        // What version 1 wrote: dial-up traffic per hour and two info keys.
        const std::int64_t created = localTime(2023, 1, 1);
        const std::int64_t lastReset = localTime(2024, 2, 1, 8);
        const QByteArray sql = QString(
            "CREATE TABLE traffic(hour_start INTEGER PRIMARY KEY, up_bytes INTEGER NOT NULL,"
            " down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL);"
            "CREATE TABLE info(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO info VALUES('created', %1), ('last_reset', %2);"
            "WITH RECURSIVE h(t) AS (SELECT %3 UNION ALL SELECT t + 3600 FROM h WHERE t < %4)"
            " INSERT INTO traffic SELECT t, 1, 1000, 10 FROM h;"
            // What no hour can hold: left behind, counted.
            "INSERT INTO traffic VALUES(%5, 1, 1000, 9200000000000000000), (%6, -5, 1000, 10), (%7, 1, 'lots', 10);"
            "PRAGMA user_version = 1;")
            .arg(created).arg(lastReset).arg(localTime(2024, 5, 1)).arg(localTime(2024, 5, 10, 23))
            .arg(localTime(2024, 4, 1)).arg(localTime(2024, 4, 2)).arg(localTime(2024, 4, 3)).toUtf8();
        QVERIFY(runSql(dbPath(), sql.constData()));

        {
            HistoryStore store;
            std::string error;
            fixture::StderrCapture log;
            QVERIFY2(store.open(dbPath().toStdString(), localTime(2024, 6, 1), &error), error.c_str());
            const QByteArray logged = log.text();
            QVERIFY2(logged.contains("3 hours of the old history"), logged.constData());
            QVERIFY(sameTotals(store.totalsSince(0, 0), hours(10 * 24)));
            QVERIFY(sameTotals(store.totalsSince(0, localTime(2024, 5, 10)), hours(24)));  // day totals
            QVERIFY(sameTotals(store.totalsSince(0, localTime(2024, 5, 10, 20)), hours(4))); // hours
            QVERIFY(sameTotals(store.totalsSince(1, 0), Totals()));
            QCOMPARE(store.lastResetTime(0), lastReset);
            QCOMPARE(store.lastResetTime(1), created);
            store.add(0, localTime(2024, 5, 10, 23, 30), oneHour());
        }
        QCOMPARE(sqlText(dbPath(), "PRAGMA user_version"), QString::number(HistoryStore::SchemaVersion));
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), localTime(2024, 6, 1), nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(0, 0), hours(10 * 24 + 1)));
    }

    void refusesFilesItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("setupSql");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("written by a newer version") << QByteArray("CREATE TABLE x(a); PRAGMA user_version = 9;")
                                                    << QByteArray() << "newer version";
        QTest::newRow("another program's database") << QByteArray("CREATE TABLE contacts(name TEXT);")
                                                    << QByteArray() << "not a history database";
        QTest::newRow("not a database at all") << QByteArray() << QByteArray("[uselimit]\nradioDaily=true\n")
                                               << "not a database";
        QTest::newRow("a table missing")
            << QByteArray("CREATE TABLE hourly(connect_type, hour_start, up_bytes, down_bytes, seconds);"
                          "CREATE TABLE resets(connect_type, reset_time); CREATE TABLE info(key, value);"
                          "PRAGMA user_version = 2;")
            << QByteArray() << "the table \"daily\" is missing";
    }

    void refusesFilesItCannotUse()
    {
        QFETCH(QByteArray, setupSql);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        if (!setupSql.isEmpty())
            QVERIFY(runSql(dbPath(), setupSql.constData()));
        if (!content.isEmpty()) {
            QFile file(dbPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QFile original(dbPath());
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        HistoryStore store;
        std::string error;
        QVERIFY(!store.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
        QVERIFY2(QString::fromStdString(error).contains(dbPath()), error.c_str());
        QVERIFY(!store.isOpen());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before); // the user's file is left as it was
    }

    void damagedFileIsRefusedAndLeftAsItIs()
    {
        {
            HistoryStore store;
            QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
            store.add(0, localTime(2024, 5, 10, 9), oneHour());
        }
        // One byte short: the last page, an index of the file, is cut.
        QFile file(dbPath());
        QVERIFY(file.resize(file.size() - 1));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        HistoryStore store;
        std::string error;
        QVERIFY(!store.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains("damaged (row 1 missing from index"), error.c_str());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void fileCanBeUsedByOneProcessOnly()
    {
        int ready[2];
        int release[2];
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(release), 0);
        const std::string path = dbPath().toStdString();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            HistoryStore store;
            const char opened = store.open(path, 0, nullptr) ? 1 : 0;
            if (::write(ready[1], &opened, 1) != 1)
                ::_exit(2);
            char byte = 0;
            ::read(release[0], &byte, 1); // until the parent lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char opened = 0;
        QCOMPARE(::read(ready[0], &opened, 1), ssize_t(1));
        QCOMPARE(opened, char(1));

        const QString link = m_dir.filePath("other-name.db");
        QVERIFY(QFile::link(dbPath(), link));
        const QString expected = QString("is in use by process %1").arg(child);
        for (const QString& path : {dbPath(), link}) {
            HistoryStore second;
            std::string error;
            QVERIFY(!second.open(path.toStdString(), 0, &error));
            QVERIFY2(QString::fromStdString(error).contains(expected), error.c_str());
        }
        ::close(release[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);

        HistoryStore store;
        std::string error;
        QVERIFY2(store.open(dbPath().toStdString(), 0, &error), error.c_str());
        HistoryStore sameProcess;
        QVERIFY(!sameProcess.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains(QString("process %1").arg(::getpid())), error.c_str());
    }

    void readOnlyFileIsRefused()
    {
        QVERIFY(runSql(dbPath(), "PRAGMA user_version = 0"));
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::ReadGroup));
        HistoryStore store;
        std::string error;
        QVERIFY(!store.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains("read-only"), error.c_str());
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void lockedFileNeverStallsQuestionsAndIsWrittenLater()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        store.add(0, hour, oneHour());
        ForeignWriter other(dbPath());
        QVERIFY(other.isLocked());

        QVERIFY(!store.flush());
        QCOMPARE(store.status().state, HistoryState::Busy);
        QVERIFY(sameTotals(store.totalsSince(0, hour), hours(1))); // kept, and counted

        // A flush that waits long for the file: questions are answered meanwhile.
        store.add(0, hour + 3600, oneHour());
        auto waiting = std::async(std::launch::async, [&store] { return store.flush(60000); });
        QTest::qWait(200);
        QVERIFY(sameTotals(store.totalsSince(0, hour), hours(2)));
        store.add(0, hour + 7200, oneHour());
        QCOMPARE(store.lastResetTime(0), std::int64_t(0));
        QVERIFY2(waiting.wait_for(std::chrono::seconds(0)) == std::future_status::timeout,
                 "the flush was still waiting for the file");
        other.release();
        QVERIFY(waiting.get());
        QCOMPARE(store.status().state, HistoryState::Writing);
        QVERIFY(store.flush());
        store.close();

        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), 0, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(0, hour), hours(3)));
    }

    void readOnlyWhileInUseKeepsTheTraffic()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        store.add(0, hour, oneHour());
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner));
        QVERIFY(!store.flush());
        QCOMPARE(store.status().state, HistoryState::ReadOnly);
        QVERIFY(sameTotals(store.totalsSince(0, hour), hours(1)));
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(store.flush());
        QCOMPARE(store.status().state, HistoryState::Writing);
        store.close();
        QCOMPARE(sqlText(dbPath(), "SELECT SUM(down_bytes) FROM hourly"), QString("1000"));
    }

    void deletedWhileInUseGoesOnInANewFile()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        store.add(0, hour, oneHour());
        QVERIFY(store.flush());
        QVERIFY(QFile::remove(dbPath())); // its log and shared memory stay behind

        store.add(0, hour + 3600, oneHour());
        QVERIFY(store.flush());
        QCOMPARE(sqlText(dbPath(), "PRAGMA integrity_check"), QString("ok"));
        QVERIFY(store.status().startedAnew);
        QCOMPARE(store.status().state, HistoryState::Writing);
        QVERIFY(sameTotals(store.totalsSince(0, hour), hours(1))); // what the file holds now
        QCOMPARE(store.lastResetTime(0), hour + 3600);

        // Its directory gone as well: kept until there is a place again.
        const QString subdir = m_dir.filePath("sub");
        QVERIFY(QDir().mkpath(subdir));
        const std::string subPath = (subdir + "/history.db").toStdString();
        HistoryStore inSubdir;
        QVERIFY(inSubdir.open(subPath, 0, nullptr));
        QVERIFY(QDir(subdir).removeRecursively());
        inSubdir.add(0, hour, oneHour());
        QVERIFY(!inSubdir.flush());
        QCOMPARE(inSubdir.status().state, HistoryState::Failed);
        QVERIFY(sameTotals(inSubdir.totalsSince(0, hour), hours(1)));
        QVERIFY(QDir().mkpath(subdir));
        QVERIFY(inSubdir.flush());
        inSubdir.close();
        QCOMPARE(sqlText(QString::fromStdString(subPath), "SELECT SUM(down_bytes) FROM hourly"), QString("1000"));

        store.close();
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), 0, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(0, hour), hours(1)));
    }

    void replacedWhileInUseGoesOnInTheFilePutThere()
    {
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        const QString backup = m_dir.filePath("backup.db");
        {
            HistoryStore older;
            QVERIFY(older.open(backup.toStdString(), 0, nullptr));
            fillHours(older, 0, hour - 5 * 3600, hour - 3600);
        }
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        store.add(0, hour, oneHour());
        QVERIFY(store.flush());
        // The backup put back in place; this file's log is still beside it.
        QCOMPARE(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(dbPath()).constData()), 0);

        store.add(0, hour + 3600, oneHour());
        QVERIFY(store.flush());
        QVERIFY(store.status().startedAnew);
        QVERIFY(sameTotals(store.totalsSince(0, 0), hours(5 + 1)));
        store.close();
        QCOMPARE(sqlText(dbPath(), "PRAGMA integrity_check"), QString("ok"));
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), 0, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(0, 0), hours(5 + 1)));
    }

    void fullDiskIsNamedAndWaitedOut()
    {
        const QString disk = m_dir.filePath("disk");
        QVERIFY(QDir().mkpath(disk));
        const std::string path = (disk + "/history.db").toStdString();
        const std::string filler = (disk + "/filler").toStdString();
        const int result = inSmallFileSystem(disk, 256, [&path, &filler] {
            // Full at the start: refused, and called so.
            fillUp(filler);
            {
                HistoryStore store;
                std::string error;
                if (store.open(path, 0, &error))
                    return 10;
                if (error.find("the disk is full") == std::string::npos) {
                    std::fprintf(stderr, "message: %s\n", error.c_str());
                    return 11;
                }
            }
            ::unlink(filler.c_str());
            ::unlink(path.c_str());
            // Full while in use: kept, and written once there is room.
            HistoryStore store;
            if (!store.open(path, 0, nullptr))
                return 12;
            fillUp(filler);
            for (int i = 0; i < 3000; ++i)
                store.add(0, localTime(2024, 1, 1) + i * 3600, oneHour());
            if (store.flush() || store.status().state != HistoryState::DiskFull)
                return 13;
            if (!sameTotals(store.totalsSince(0, 0), hours(3000)))
                return 14;
            ::unlink(filler.c_str());
            if (!store.flush())
                return 15;
            store.close();
            HistoryStore reopened;
            return reopened.open(path, 0, nullptr) && sameTotals(reopened.totalsSince(0, 0), hours(3000)) ? 0 : 16;
        });
        if (result == 77)
            QSKIP("this machine grants no mount namespace for a small file system");
        QCOMPARE(result, 0);
    }

    void missingDirectoryIsReported()
    {
        HistoryStore store;
        std::string error;
        QVERIFY(!store.open(m_dir.filePath("no/such/dir/history.db").toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains("cannot open"), error.c_str());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
