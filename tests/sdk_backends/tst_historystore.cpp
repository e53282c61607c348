// The history store: the periods the reports cover, the history since a
// point, reset, a crash in the middle of a write, the files it refuses, a
// second process on the same file, and a file that is locked, made
// read-only, deleted or on a full disk while in use.
#include "BackendFixture.h"
#include "store/HistoryFile.h"
#include "store/HistoryStore.h"
#include "PeriodCalendar.h"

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
using usage::Period;
using usage::PeriodCalendar;
using vorn::Totals;
using VornControl::HistoryState;

// Lets Qt Test hold a Period in a data column and QFETCH it. The macro must stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(usage::Period)

namespace {

// The device that every test but the per-device ones records for.
const vorn::DeviceIdentity kModem{"mac:02:50:f2:00:00:01", "wwan0 (02:50:f2:00:00:01)"};

// device() returns the number of the history that belongs to a key and adds the device on first
// sight, with `now` as the start of its statistics. Repeated calls give the same number, so the
// tests ask again instead of keeping it. The default of 0 makes 0 the recorded start when the
// device is new.
int modem(HistoryStore& store, std::int64_t now = 0)
{
    return store.device(kModem, now);
}

// What the history knew before devices were told apart.
int unknown(HistoryStore& store)
{
    // Migrated history ends up under this key, so this helper finds it after an update from
    // version 1 or 2. In a store without it, the call would add it as a new device.
    return store.device({vorn::DeviceKeys::Unknown, vorn::DeviceKeys::UnknownLabel}, 0);
}

// One hour of the synthetic history: easy to count in the totals.
Totals oneHour()
{
    // One byte up for each hour makes upBytes a count of hours. The three figures differ in scale,
    // so a mix-up of columns shows in the totals.
    Totals traffic;
    traffic.upBytes = 1;
    traffic.downBytes = 1000;
    traffic.seconds = 10;
    return traffic;
}

// What `count` additions of oneHour() must sum up to: hours(3) is 3 bytes up, 3000 down and 30
// seconds. Some tests also add it as a single piece of traffic.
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
    // `from` is rounded down to its hour, and each entry is placed at half past, well inside its
    // hour. From 9:40 to 11:10 this makes three entries, for 9, 10 and 11 o'clock. The steps are
    // real seconds, so a day with a clock change gets 23 or 25 entries.
    for (std::int64_t hour = PeriodCalendar::hourStart(from); hour <= to; hour += 3600)
        store.add(modem(store), connectType, hour + 1800, oneHour());
}

bool sameTotals(const Totals& actual, const Totals& expected)
{
    if (actual.upBytes == expected.upBytes && actual.downBytes == expected.downBytes
        && actual.seconds == expected.seconds)
        return true;
    // QVERIFY would print no more than the expression that failed, so the figures of both sides
    // are logged here.
    qWarning("totals up %llu down %llu seconds %lld, expected up %llu down %llu seconds %lld",
             static_cast<unsigned long long>(actual.upBytes), static_cast<unsigned long long>(actual.downBytes),
             static_cast<long long>(actual.seconds), static_cast<unsigned long long>(expected.upBytes),
             static_cast<unsigned long long>(expected.downBytes), static_cast<long long>(expected.seconds));
    return false;
}

// Runs SQL on a file directly, as another program (or an older version) would.
bool runSql(const QString& path, const char* sql)
{
    // SQLite usually hands out a connection even when opening fails, so it is closed on each path.
    // Closing a null one does nothing.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Returns the first column of the first row. An SQL error and a result without rows both give an
// empty string, which then fails the comparison with the expected text.
QString sqlText(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QString result;
    sqlite3_stmt* statement = nullptr;
    // The steps are chained so that each runs only after the one before it worked. The text
    // belongs to the statement, so it is copied into a QString before the statement is finalized.
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // statement is still alive. A null statement is accepted here.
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
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. If
        // another connection holds it, the command fails and isLocked() says so.
        m_locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Closing a connection in the middle of a transaction rolls it back, so the lock is freed even
    // if release() was never called.
    ~ForeignWriter() { sqlite3_close(m_db); }
    bool isLocked() const { return m_locked; }
    void release()
    {
        // Nothing was written in the transaction, so the commit changes no data and just gives up
        // the lock.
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
    // The child gets a copy of the process and leaves through _exit only, so it never returns into
    // the test framework, and no exit handlers or destructors of the parent's objects run a second
    // time.
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The ids are read before the namespace changes. In a new user namespace without a
        // mapping, getuid() and getgid() no longer give the real ones.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // A privileged process may make a mount namespace directly. Otherwise a user namespace is
        // made along with it, in which the process gains the right to mount.
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(77);
            // The kernel takes an id map in a single write, so a short write counts as a failure
            // and is not continued.
            const auto write = [](const char* file, const std::string& text) {
                const int fd = ::open(file, O_WRONLY);
                const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
                ::close(fd);
                return ok;
            };
            // An unprivileged process may write gid_map only after setgroups has been denied, so
            // this line has to come before the maps.
            write("/proc/self/setgroups", "deny");
            // Each map has the form "inside outside count": for user 1000 it reads "0 1000 1",
            // which makes that one user appear as root inside the namespace.
            if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                || !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                ::_exit(77);
        }
        const std::string size = "size=" + std::to_string(kib) + "k";
        // The mounts are made private first, recursively from the root. Without that the new file
        // system could spread to the namespace of the parent. The tmpfs vanishes together with the
        // child's namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", dir.toUtf8().constData(), "tmpfs", 0, size.c_str()) != 0)
            ::_exit(77);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that died from a signal has no exit code. It gives -1, the same as a failed fork, so
    // it cannot pass for 0 or 77.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the file system of `path` to the last block.
void fillUp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    // write() returns -1 once no block is free, and that ends the loop. It would also end at once
    // if the file could not be opened.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of the class. Most of them work on the single path below, which init()
    // clears before each of them.
    QTemporaryDir m_dir;
    QString dbPath() const { return m_dir.filePath("history.db"); }

private slots:
    // The expected hours are worked out for one time zone, with its clock changes on 31 March 2024
    // and 29 October 2023, so the zone of the machine must not matter.
    void initTestCase() { fixture::useCentralEuropeanTime(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // Clears what the previous test or row left, including files that SQLite put beside the
        // database. Directories stay, which is why the tests that need one use mkpath, which
        // accepts an existing one.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
    }

    void reportsCoverTheirPeriod_data()
    {
        QTest::addColumn<int>("startWeekDay");
        // Counted from zero: 14 stands for the 15th of the month. The weekday likewise starts from
        // 0 for Sunday.
        QTest::addColumn<int>("startMonthDay");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<usage::Period>("period");
        // Counts the hours from the start of the period up to and including the hour of `now`,
        // since the history is filled to that hour.
        QTest::addColumn<int>("expectedHours");

        // Ten past midnight lies in the first hour, which already counts whole.
        QTest::newRow("day, its first hour") << 0 << 0 << qint64(localTime(2024, 5, 15, 0, 10)) << Period::Day << 1;
        QTest::newRow("day, its last hour") << 0 << 0 << qint64(localTime(2024, 5, 15, 23, 59)) << Period::Day << 24;
        // 12:30 falls in the 13th hour on the clock, but the hour from 2 to 3 was skipped on this
        // day, so 12 hours exist.
        QTest::newRow("day of the spring switch") << 0 << 0 << qint64(localTime(2024, 3, 31, 12, 30)) << Period::Day << 12;
        // 5:30 falls in the 6th hour on the clock, and the hour from 2 to 3 came twice, which
        // makes 7.
        QTest::newRow("day of the autumn switch") << 0 << 0 << qint64(localTime(2023, 10, 29, 5, 30)) << Period::Day << 7;
        // Sunday the 12th to Friday the 17th are six full days, and Saturday adds the hours 0 to
        // 5.
        QTest::newRow("week from Sunday, on Saturday") << 0 << 0 << qint64(localTime(2024, 5, 18, 5, 30)) << Period::Week << 6 * 24 + 6;
        QTest::newRow("week from Sunday, on Sunday") << 0 << 0 << qint64(localTime(2024, 5, 19, 5, 30)) << Period::Week << 6;
        QTest::newRow("week from Wednesday, on Tuesday") << 3 << 0 << qint64(localTime(2024, 5, 14, 10, 30)) << Period::Week << 6 * 24 + 11;
        QTest::newRow("week from Wednesday, on Wednesday") << 3 << 0 << qint64(localTime(2024, 5, 15, 0, 30)) << Period::Week << 1;
        QTest::newRow("week from Wednesday, across the new year") << 3 << 0 << qint64(localTime(2025, 1, 2, 0, 30)) << Period::Week << 1 * 24 + 1;
        QTest::newRow("month from the 1st") << 0 << 0 << qint64(localTime(2024, 5, 15, 10, 30)) << Period::Month << 14 * 24 + 11;
        QTest::newRow("month from the 1st, spring switch") << 0 << 0 << qint64(localTime(2024, 3, 31, 12, 30)) << Period::Month << 30 * 24 + 12;
        QTest::newRow("billing day 15, on the 15th") << 0 << 14 << qint64(localTime(2024, 5, 15, 10, 30)) << Period::Month << 11;
        // The 15th has not come yet, so the period began on 15 April: 16 days of April and 13 of
        // May, then 11 hours of the 14th.
        QTest::newRow("billing day 15, on the 14th") << 0 << 14 << qint64(localTime(2024, 5, 14, 10, 30)) << Period::Month << 29 * 24 + 11;
        // The period began on 15 December: 17 days of December and 9 of January make 26, and 8:30
        // adds nine hours.
        QTest::newRow("billing day 15, across the new year") << 0 << 14 << qint64(localTime(2024, 1, 10, 8, 30)) << Period::Month << 26 * 24 + 9;
        // The period began on 28 February. With the leap day these are 2 days of February and 4 of
        // March, then the first hour of the 5th.
        QTest::newRow("billing day 28, early March of a leap year") << 0 << 27 << qint64(localTime(2024, 3, 5, 0, 30)) << Period::Month << 6 * 24 + 1;
        QTest::newRow("year, its first hour") << 0 << 0 << qint64(localTime(2024, 1, 1, 0, 30)) << Period::Year << 1;
        // January, February and 30 days of March make 31 + 29 + 30 = 90 days. 4:30 is in the 5th
        // hour on the clock, less the one skipped.
        QTest::newRow("year, after the spring switch") << 0 << 0 << qint64(localTime(2024, 3, 31, 4, 30)) << Period::Year << 90 * 24 + 4;
        QTest::newRow("year, unaffected by the billing day") << 3 << 14 << qint64(localTime(2024, 2, 1, 0, 30)) << Period::Year << 31 * 24 + 1;
    }

    void reportsCoverTheirPeriod()
    {
        QFETCH(int, startWeekDay);
        QFETCH(int, startMonthDay);
        QFETCH(qint64, now);
        QFETCH(usage::Period, period);
        QFETCH(int, expectedHours);

        HistoryStore store;
        // 400 days reach back beyond the start of the longest period, a year of up to 366 days, so
        // traffic that lies before the period is there and has to be left out.
        QVERIFY(store.open(dbPath().toStdString(), now - 400 * 86400, nullptr));
        // Most of the history written, the last days still collected in memory.
        fillHours(store, 0, now - 400 * 86400, now - 3 * 86400);
        QVERIFY(store.flush());
        // The first part includes the hour of `now` less three days, so the second starts one hour
        // later. Otherwise that hour would be added twice.
        fillHours(store, 0, now - 3 * 86400 + 3600, now);
        // Another connect type's traffic never counts.
        fillHours(store, 1, now - 30 * 86400, now);

        PeriodCalendar calendar;
        calendar.setStarts(startWeekDay, startMonthDay);
        // The figure is right only if the hours from the file and those still in memory are put
        // together, each counted once.
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, calendar.periodStart(period, now)), hours(expectedHours)));
    }

    void periodStartsOutOfRangeFallBackToTheDefaults()
    {
        PeriodCalendar calendar;
        // Weekdays run from 0 to 6 and month days from 0 to 27, so these are the first values
        // above both ranges. A start on the 29th would be missing in most Februaries.
        calendar.setStarts(7, 28);
        QCOMPARE(calendar.startWeekDay(), 0);
        QCOMPARE(calendar.startMonthDay(), 0);
        calendar.setStarts(-1, -1);
        // 15 May 2024 is a Wednesday, so the default week began on Sunday the 12th. The time of
        // day in the argument drops out, as the start is a midnight.
        QCOMPARE(calendar.periodStart(Period::Week, localTime(2024, 5, 15, 12)), localTime(2024, 5, 12));
        QCOMPARE(calendar.periodStart(Period::Month, localTime(2024, 5, 15, 12)), localTime(2024, 5, 1));
    }

    void historySinceAPoint_data()
    {
        QTest::addColumn<qint64>("since");
        QTest::addColumn<int>("expectedHours");
        // History: every hour of 2024-05-10 .. 2024-05-14.
        QTest::newRow("a midnight") << qint64(localTime(2024, 5, 12)) << 3 * 24;
        // From 15:00 there are the hours 15 to 23 of that day, nine in all, and then the two full
        // days that follow.
        QTest::newRow("the middle of a day") << qint64(localTime(2024, 5, 12, 15)) << 9 + 2 * 24;
        // The store keeps no finer detail than the hour, so 15:40 gives the same 57 hours as
        // 15:00.
        QTest::newRow("the middle of an hour, which counts whole") << qint64(localTime(2024, 5, 12, 15, 40)) << 9 + 2 * 24;
        QTest::newRow("the last hour") << qint64(localTime(2024, 5, 14, 23)) << 1;
        QTest::newRow("before the first hour") << qint64(localTime(2024, 4, 1, 7)) << 5 * 24;
        QTest::newRow("1970") << qint64(0) << 5 * 24;
        // A point after the last entry gives zero totals and no error.
        QTest::newRow("after the last hour") << qint64(localTime(2024, 5, 15)) << 0;
    }

    void historySinceAPoint()
    {
        QFETCH(qint64, since);
        QFETCH(int, expectedHours);
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), localTime(2024, 5, 10), nullptr));
        fillHours(store, 0, localTime(2024, 5, 10), localTime(2024, 5, 14, 23));
        // The question is asked twice: here while the hours are still in memory, and again after
        // the flush, when they come from the file. Both ways must give the same sum.
        const Totals pending = store.totalsSince(modem(store), 0, since);
        QVERIFY(sameTotals(pending, hours(expectedHours)));
        QVERIFY(store.flush());
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, since), hours(expectedHours)));
    }

    void trafficAddsUpWithinAnHour()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        // This entry and the one at 3599 seconds belong to the same hour. The second flush has to
        // add to the row in the file, not replace it: two of these plus one in the next hour make
        // the three below.
        store.add(modem(store), 0, hour + 5, oneHour());
        QVERIFY(store.flush());
        store.add(modem(store), 0, hour + 3599, oneHour()); // same hour, written in a later batch
        store.add(modem(store), 0, hour + 3600, oneHour()); // the next hour
        QVERIFY(store.flush());
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, hour), hours(3)));
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, hour + 3600), hours(1)));
    }

    void resetClearsOneConnectTypeAndRecordsItsTime()
    {
        const std::int64_t created = localTime(2024, 1, 1);
        const std::int64_t resetAt = localTime(2024, 5, 15, 9);
        {
            HistoryStore store;
            QVERIFY(store.open(dbPath().toStdString(), created, nullptr));
            // Before the first reset, the reset time is the moment the device was added to the
            // store.
            QCOMPARE(store.lastResetTime(modem(store, created), 0), created); // counting since the device came
            fillHours(store, 0, localTime(2024, 5, 1), localTime(2024, 5, 10, 23));
            fillHours(store, 1, localTime(2024, 5, 1), localTime(2024, 5, 10, 23));
            QVERIFY(store.flush());
            fillHours(store, 0, localTime(2024, 5, 11), localTime(2024, 5, 12)); // not yet written

            // The reset has to clear both places: the 240 hours already in the file and the 25
            // hours still in memory. If the latter stayed, the next flush would bring them back.
            QVERIFY(store.reset(modem(store), 0, resetAt));
            QVERIFY(sameTotals(store.totalsSince(modem(store), 0, 0), Totals()));
            QCOMPARE(store.lastResetTime(modem(store), 0), resetAt);
            // Connect type 1 keeps its hours and its old start, since resets are kept for each
            // type separately.
            QCOMPARE(store.lastResetTime(modem(store), 1), created);
            // There is no flush after this line. The store writes what it still holds when it is
            // destroyed at the end of the block, and the reopened store finds this hour.
            store.add(modem(store), 0, resetAt + 60, oneHour());
        }
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), resetAt + 3600, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(modem(reopened), 0, 0), hours(1)));
        // The ten days from 1 to 10 May, untouched by the reset of the other type.
        QVERIFY(sameTotals(reopened.totalsSince(modem(reopened), 1, 0), hours(10 * 24)));
        QCOMPARE(reopened.lastResetTime(modem(reopened), 0), resetAt);
        QCOMPARE(reopened.lastResetTime(modem(reopened), 1), created);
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
        // The child never leaves this block: the loop has no end, and each failure exits with a
        // code of its own. So it cannot go on to run the rest of the test.
        if (child == 0) {
            ::close(pipeFds[0]);
            HistoryStore store;
            if (!store.open(path, start, nullptr))
                ::_exit(2);
            for (std::int64_t batch = 0;; ++batch) {
                // The hours run on from batch to batch, so batch 2 covers the hours 1000 to 1499.
                // Each one gets a row of its own, and the total of upBytes tells how many were
                // stored.
                for (int i = 0; i < kBatchHours; ++i)
                    store.add(modem(store), 0, start + (batch * kBatchHours + i) * 3600, oneHour());
                if (!store.flush())
                    ::_exit(3);
                // The byte goes out after flush() has returned, so each byte stands for a
                // committed batch. A kill between the two leaves one batch in the file that was
                // never reported.
                const char committed = 1;
                if (::write(pipeFds[1], &committed, 1) != 1)
                    ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        // The parent has closed its own copy of the write end. Only then does read() return 0 once
        // the child is gone, and the loops here can end.
        int acknowledged = 0;
        char byte = 0;
        while (acknowledged < 20 && ::read(pipeFds[0], &byte, 1) == 1)
            ++acknowledged;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Bytes already in the pipe outlive the child, so they still have to be counted before the
        // two sides are compared.
        while (::read(pipeFds[0], &byte, 1) == 1) // batches committed before the kill landed
            ++acknowledged;
        ::close(pipeFds[0]);
        // A child that gave up by itself would have exited with 2, 3 or 4, and the test would say
        // nothing about a kill.
        QVERIFY2(WIFSIGNALED(status), "the writer ended before it was killed");
        QCOMPARE(acknowledged >= 20, true);

        // Opening the file here lets SQLite recover it from the interrupted write, and the check
        // then looks at its structure before the store works on it.
        QCOMPARE(sqlText(dbPath(), "PRAGMA integrity_check"), QString("ok"));
        HistoryStore store;
        std::string error;
        QVERIFY2(store.open(path, start, &error), error.c_str());
        const Totals stored = store.totalsSince(modem(store), 0, 0);
        const std::int64_t storedHours = static_cast<std::int64_t>(stored.upBytes);
        // All three sums must fit the same number of hours, which shows that no row was stored in
        // part.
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
        // The recursive query makes one row for each hour from 1 May to 10 May 23:00, 240 in all.
        // Three April rows follow with a length no hour can have, a negative count, and a text,
        // which SQLite accepts in an INTEGER column.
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
            // The capture is set up before the store opens, because the message about the skipped
            // hours is written during the update.
            fixture::StderrCapture log;
            QVERIFY2(store.open(dbPath().toStdString(), localTime(2024, 6, 1), &error), error.c_str());
            const QByteArray logged = log.text();
            QVERIFY2(logged.contains("3 hours of the old history"), logged.constData());
            // Nothing tells which device wrote it.
            const int earlier = unknown(store);
            // Just the 240 good hours arrive. The three bad ones lie in April, so they would show
            // in this sum, which starts at 0.
            QVERIFY(sameTotals(store.totalsSince(earlier, 0, 0), hours(10 * 24)));
            QVERIFY(sameTotals(store.totalsSince(earlier, 0, localTime(2024, 5, 10)), hours(24)));  // day totals
            QVERIFY(sameTotals(store.totalsSince(earlier, 0, localTime(2024, 5, 10, 20)), hours(4))); // hours
            // Version 1 knew dial-up traffic alone, so it all goes to type 0 and type 1 starts
            // empty.
            QVERIFY(sameTotals(store.totalsSince(earlier, 1, 0), Totals()));
            QCOMPARE(store.lastResetTime(earlier, 0), lastReset);
            // Type 1 was never reset, so the start of the old statistics takes the place of a
            // reset time.
            QCOMPARE(store.lastResetTime(earlier, 1), created);
            QVERIFY(sameTotals(store.totalsSince(modem(store), 0, 0), Totals()));
            // This lands in the hour from 23:00, which the update has already brought over, so it
            // has to add to an existing row. The reopened store then counts 241.
            store.add(earlier, 0, localTime(2024, 5, 10, 23, 30), oneHour());
        }
        QCOMPARE(sqlText(dbPath(), "PRAGMA user_version"), QString::number(HistoryStore::SchemaVersion));
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), localTime(2024, 6, 1), nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(unknown(reopened), 0, 0), hours(10 * 24 + 1)));
    }

    void migratesFromVersion2()
    {
        // What version 2 wrote: hours and days of both connect types, a
        // reset of the dial-up type, the start of the statistics.
        const std::int64_t created = localTime(2023, 1, 1);
        const std::int64_t lastReset = localTime(2024, 4, 20, 8);
        // The hours are crossed with the two connect types, so each of the 240 hours gives two
        // rows. Only type 0 has a reset of its own.
        const QByteArray sql = QString(
            "CREATE TABLE hourly(connect_type INTEGER NOT NULL, hour_start INTEGER NOT NULL,"
            " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
            " PRIMARY KEY(connect_type, hour_start)) WITHOUT ROWID;"
            "CREATE TABLE daily(connect_type INTEGER NOT NULL, day_start INTEGER NOT NULL,"
            " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
            " PRIMARY KEY(connect_type, day_start)) WITHOUT ROWID;"
            "CREATE TABLE resets(connect_type INTEGER PRIMARY KEY, reset_time INTEGER NOT NULL);"
            "CREATE TABLE info(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO info VALUES('statistics_start', %1);"
            "INSERT INTO resets VALUES(0, %2);"
            "WITH RECURSIVE h(t) AS (SELECT %3 UNION ALL SELECT t + 3600 FROM h WHERE t < %4)"
            " INSERT INTO hourly SELECT c.type, t, 1, 1000, 10 FROM h, (SELECT 0 AS type UNION SELECT 1) AS c;"
            "PRAGMA user_version = 2;")
            .arg(created).arg(lastReset).arg(localTime(2024, 5, 1)).arg(localTime(2024, 5, 10, 23)).toUtf8();
        QVERIFY(runSql(dbPath(), sql.constData()));
        // The day totals as version 2 kept them, from its hours.
        QVERIFY(runSql(dbPath(), "INSERT INTO daily SELECT connect_type, hour_start - (hour_start - 1714514400) % 86400,"
                                 " SUM(up_bytes), SUM(down_bytes), SUM(seconds) FROM hourly GROUP BY 1, 2"));
        // Three sums and the number of rows joined into one text, so that a single comparison
        // notices a lost, doubled or changed row.
        const QString sums = "SELECT SUM(up_bytes) || '/' || SUM(down_bytes) || '/' || SUM(seconds) || '/' || COUNT(*)";
        // Read before the store opens the file, since opening it updates the tables in place.
        const QString hoursBefore = sqlText(dbPath(), (sums + " FROM hourly").toUtf8().constData());
        const QString daysBefore = sqlText(dbPath(), (sums + " FROM daily").toUtf8().constData());

        {
            HistoryStore store;
            std::string error;
            QVERIFY2(store.open(dbPath().toStdString(), localTime(2024, 6, 1), &error), error.c_str());
            const int earlier = unknown(store);
            for (int connectType : {0, 1}) {
                // The three starting points ask for the whole history, for one full day and for
                // the last four hours, so both the day rows and the hour rows have to be right
                // after the update.
                QVERIFY(sameTotals(store.totalsSince(earlier, connectType, 0), hours(10 * 24)));
                QVERIFY(sameTotals(store.totalsSince(earlier, connectType, localTime(2024, 5, 10)), hours(24)));
                QVERIFY(sameTotals(store.totalsSince(earlier, connectType, localTime(2024, 5, 10, 20)), hours(4)));
            }
            QCOMPARE(store.lastResetTime(earlier, 0), lastReset);
            QCOMPARE(store.lastResetTime(earlier, 1), created);
            // No device of today takes it over.
            QVERIFY(sameTotals(store.totalsSince(modem(store), 0, 0), Totals()));
        }
        // Nothing lost: every row is there, with the same sums.
        QCOMPARE(sqlText(dbPath(), "PRAGMA user_version"), QString("3"));
        // The rows keep their figures and are filed under device 1, which the last check shows to
        // be the unknown one. The count in the text proves that none was left out.
        QCOMPARE(sqlText(dbPath(), (sums + " FROM hourly WHERE device = 1").toUtf8().constData()), hoursBefore);
        QCOMPARE(sqlText(dbPath(), (sums + " FROM daily WHERE device = 1").toUtf8().constData()), daysBefore);
        QCOMPARE(sqlText(dbPath(), "SELECT identity FROM devices WHERE id = 1"), QString("unknown"));
    }

    void devicesKeepHistoriesOfTheirOwn()
    {
        const std::int64_t day = localTime(2024, 5, 10);
        const vorn::DeviceIdentity sim{vorn::DeviceKeys::Simulated, vorn::DeviceKeys::SimulatedLabel};
        {
            HistoryStore store;
            QVERIFY(store.open(dbPath().toStdString(), day, nullptr));
            const int real = modem(store, day);
            const int demo = store.device(sim, day + 7200);
            QVERIFY(real != demo);
            // The real device has its hour in the file while the demonstration has the same hour
            // in memory. The two may not be mixed when totals are put together.
            store.add(real, 0, day + 3600, hours(2));
            QVERIFY(store.flush());
            store.add(demo, 0, day + 3600, hours(5)); // the same hour, not yet written
            QVERIFY(sameTotals(store.totalsSince(real, 0, day), hours(2)));
            QVERIFY(sameTotals(store.totalsSince(demo, 0, day), hours(5)));
            // A reset of the demonstration leaves the real history alone.
            QVERIFY(store.reset(demo, 0, day + 9000));
            // This is after the reset, so it is what remains of the demonstration: the five hours
            // before it are gone, and the reopened store finds one.
            store.add(demo, 0, day + 9100, hours(1));
            // The real device was never reset, so it still shows the time it was added.
            QCOMPARE(store.lastResetTime(real, 0), day);
            QCOMPARE(store.lastResetTime(demo, 0), day + 9000);
            // The same device under a new name: one history.
            QCOMPARE(store.device({kModem.key, "wwp0s20u1 (02:50:f2:00:00:01)"}, day + 9999), real);
            // One that has counted nothing yet keeps the start of its statistics.
            store.device({"iface:ppp0", "ppp0"}, day + 10000);
        }
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), day + 86400, nullptr));
        // The devices come back in the order they were added: the modem, the simulated one, and
        // the one that has counted nothing.
        const std::vector<vorn::HistoryData::Device> devices = reopened.devices();
        QCOMPARE(int(devices.size()), 3);
        QCOMPARE(devices[2].created, day + 10000);
        QCOMPARE(QString::fromStdString(devices[0].identity.label), QString("wwp0s20u1 (02:50:f2:00:00:01)"));
        QCOMPARE(devices[0].created, day);
        QVERIFY(sameTotals(reopened.totalsSince(modem(reopened), 0, 0), hours(2)));
        // The device is known already, so the time 0 passed here does not replace its recorded
        // start.
        QVERIFY(sameTotals(reopened.totalsSince(reopened.device(sim, 0), 0, 0), hours(1)));
        QCOMPARE(reopened.lastResetTime(reopened.device(sim, 0), 0), day + 9000);
    }

    void seriesHaveABucketForEachHourDayMonthOrYear_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<qint64>>("starts");
        QTest::addColumn<QVector<int>>("hoursInEach");
        // History: every hour of 2024-03-30 .. 2024-04-01, the last day not yet written.
        const auto at = [](int month, int day, int hour = 0) { return qint64(localTime(2024, month, day, hour)); };
        // The buckets follow the local clock: after the hour from 1:00 comes the one from 3:00,
        // with no empty bucket for the hour that did not exist.
        QTest::newRow("hours across the spring switch")
            << int(VornControl::Resolution::Hour) << at(3, 31, 1) << 3 << QVector<qint64>{at(3, 31, 1), at(3, 31, 3), at(3, 31, 4)}
            << QVector<int>{1, 1, 1};
        // The first bucket starts at the midnight before `from`. Days without traffic, here the
        // first and the last, are still listed with zeroes.
        QTest::newRow("days, the first one from the middle of it")
            << int(VornControl::Resolution::Day) << at(3, 29, 15) << 5
            << QVector<qint64>{at(3, 29), at(3, 30), at(3, 31), at(4, 1), at(4, 2)} << QVector<int>{0, 24, 23, 24, 0};
        // February is empty, March holds the 24 and 23 hours of its last two days, and April the
        // 24 of its first.
        QTest::newRow("months") << int(VornControl::Resolution::Month) << at(2, 14) << 3
                                << QVector<qint64>{at(2, 1), at(3, 1), at(4, 1)} << QVector<int>{0, 47, 24};
        // `from` lies in June, after the traffic, yet the year counts from 1 January: 24 + 23 + 24
        // hours.
        QTest::newRow("years") << int(VornControl::Resolution::Year) << at(6, 1) << 1 << QVector<qint64>{at(1, 1)}
                               << QVector<int>{71};
    }

    void seriesHaveABucketForEachHourDayMonthOrYear()
    {
        // The resolution travels through the data table as an int, which needs no registered type,
        // and is turned back into the enumeration for the call.
        QFETCH(int, resolution);
        QFETCH(qint64, from);
        QFETCH(int, count);
        QFETCH(QVector<qint64>, starts);
        QFETCH(QVector<int>, hoursInEach);
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        // Two days go to the file and the third stays in memory, so the buckets have to be filled
        // from both.
        fillHours(store, 0, localTime(2024, 3, 30), localTime(2024, 3, 31, 23));
        QVERIFY(store.flush());
        fillHours(store, 0, localTime(2024, 4, 1), localTime(2024, 4, 1, 23));
        // Another device's traffic never counts.
        store.add(store.device({"iface:ppp0", "ppp0"}, 0), 0, localTime(2024, 3, 31, 12), hours(100));

        const auto entries = store.series(modem(store), VornControl::AllConnectTypes,
                                          VornControl::Resolution(resolution), from, count);
        // The caller gets as many buckets as asked for, whether or not there was traffic in them.
        QCOMPARE(int(entries.size()), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(qint64(entries[std::size_t(i)].start), starts.at(i));
            QCOMPARE(entries[std::size_t(i)].downBytes, quint64(hoursInEach.at(i)) * 1000);
            QCOMPARE(entries[std::size_t(i)].seconds, qint64(hoursInEach.at(i)) * 10);
        }
    }

    void seriesOfOneConnectTypeOrAll()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t day = localTime(2024, 5, 10);
        // Type 0 gets 2 and type 1 gets 3, so each choice has a sum of its own: 5 for all types, 3
        // for type 1 alone, and 2 for the counted types, which leave type 1 out.
        store.add(modem(store), 0, day + 60, hours(2));
        store.add(modem(store), 1, day + 120, hours(3));
        const auto all = store.series(modem(store), VornControl::AllConnectTypes, VornControl::Resolution::Day, day, 1);
        const auto wlan = store.series(modem(store), 1, VornControl::Resolution::Day, day, 1);
        const auto counted = store.series(modem(store), VornControl::CountedConnectTypes, VornControl::Resolution::Day, day, 1);
        QCOMPARE(all.front().upBytes, quint64(5));
        QCOMPARE(wlan.front().upBytes, quint64(3));
        QCOMPARE(counted.front().upBytes, quint64(2));
        QVERIFY(store.flush()); // the same from the file's part
        QCOMPARE(store.series(modem(store), VornControl::CountedConnectTypes, VornControl::Resolution::Day, day, 1)
                     .front().upBytes, quint64(2));
    }

    void snapshotReadsBesideTheStoreThatHoldsTheFile()
    {
        const std::int64_t day = localTime(2024, 5, 10);
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), day, nullptr));
        store.add(modem(store, day), 0, day + 60, hours(2));
        QVERIFY(store.flush());
        store.add(modem(store), 0, day + 120, hours(3)); // not written yet

        // The snapshot can open a file that a store holds, while a second HistoryStore on the same
        // file is refused.
        vorn::HistorySnapshot snapshot;
        std::string error;
        QVERIFY2(snapshot.open(dbPath().toStdString(), &error), error.c_str());
        const vorn::HistoryData& data = snapshot.data();
        // find() looks a device up by its key and gives a negative number when there is none.
        const int device = data.find(kModem.key);
        QVERIFY(device >= 0);
        // What the last batch wrote; the seconds since then are not in the file yet.
        QVERIFY(sameTotals(data.totalsSince(device, 0, 0), hours(2)));
        QCOMPARE(data.lastResetTime(device, 0), day);
        // The store goes on writing beside it.
        QVERIFY(store.flush());
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, 0), hours(5)));
    }

    void snapshotRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("setupSql");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file") << QByteArray() << "unable to open";
        // A snapshot does not update an older file itself. It refuses it and tells the user which
        // program will.
        QTest::newRow("an older schema") << QByteArray("CREATE TABLE hourly(a); PRAGMA user_version = 2;")
                                         << "start netinfo-host once to update it";
        QTest::newRow("a newer schema") << QByteArray("CREATE TABLE x(a); PRAGMA user_version = 9;") << "newer version";
        // Nothing sets user_version here, so it is 0, the value of a new database. The table that
        // is already there tells the file from an empty one.
        QTest::newRow("another program's database") << QByteArray("CREATE TABLE contacts(name TEXT);")
                                                    << "not a history database";
    }

    void snapshotRefusesWhatItCannotRead()
    {
        QFETCH(QByteArray, setupSql);
        QFETCH(QString, reason);
        // The first row has no SQL, so the file does not exist and the snapshot has to cope with
        // that.
        if (!setupSql.isEmpty())
            QVERIFY(runSql(dbPath(), setupSql.constData()));
        vorn::HistorySnapshot snapshot;
        std::string error;
        QVERIFY(!snapshot.open(dbPath().toStdString(), &error));
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
        QVERIFY2(QString::fromStdString(error).contains(dbPath()), error.c_str());
        // SQLite creates a missing database when it is opened in the usual way. A reader must not
        // leave such an empty file behind.
        QCOMPARE(QFile::exists(dbPath()), !setupSql.isEmpty()); // nothing made
    }

    void refusesFilesItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("setupSql");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Each row fills one of the first two columns: SQL for a file that is a database, plain
        // content for one that is not.
        QTest::newRow("written by a newer version") << QByteArray("CREATE TABLE x(a); PRAGMA user_version = 9;")
                                                    << QByteArray() << "newer version";
        QTest::newRow("another program's database") << QByteArray("CREATE TABLE contacts(name TEXT);")
                                                    << QByteArray() << "not a history database";
        QTest::newRow("not a database at all") << QByteArray() << QByteArray("[uselimit]\nradioDaily=true\n")
                                               << "not a database";
        // The version number is right and the other tables are there, so it takes a look at the
        // tables themselves to notice the gap.
        QTest::newRow("a table missing")
            << QByteArray("CREATE TABLE devices(id, identity, label, created);"
                          "CREATE TABLE hourly(device, connect_type, hour_start, up_bytes, down_bytes, seconds);"
                          "CREATE TABLE resets(device, connect_type, reset_time); CREATE TABLE info(key, value);"
                          "PRAGMA user_version = 3;")
            << QByteArray() << "the table \"daily\" is missing";
        // Here the update begins and then fails on the missing table. The message names the schema
        // it started from and passes on SQLite's own reason.
        QTest::newRow("an older schema with a table missing")
            << QByteArray("CREATE TABLE hourly(connect_type, hour_start, up_bytes, down_bytes, seconds);"
                          "CREATE TABLE resets(connect_type, reset_time); CREATE TABLE info(key, value);"
                          "PRAGMA user_version = 2;")
            << QByteArray() << "cannot update it from schema 2: no such table: daily";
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
        // All bytes are kept for the comparison at the end. In the row with the older schema this
        // also shows that a failed update leaves nothing of its work in the file.
        const QByteArray before = original.readAll();
        original.close();

        HistoryStore store;
        std::string error;
        QVERIFY(!store.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
        QVERIFY2(QString::fromStdString(error).contains(dbPath()), error.c_str());
        // After a refusal the store must not count as open, even though it had reached the file.
        QVERIFY(!store.isOpen());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before); // the user's file is left as it was
    }

    void damagedFileIsRefusedAndLeftAsItIs()
    {
        {
            HistoryStore store;
            QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
            // The store is closed at the end of this block and writes this hour then, so the file
            // is complete before its end is cut off.
            store.add(modem(store), 0, localTime(2024, 5, 10, 9), oneHour());
        }
        // One byte short: the last page, an index of the file, is cut.
        QFile file(dbPath());
        // SQLite files consist of whole pages, so a single missing byte makes the last page
        // unreadable, while the header and the earlier pages stay as they were. Opening the store
        // must therefore look further than the header.
        QVERIFY(file.resize(file.size() - 1));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        HistoryStore store;
        std::string error;
        QVERIFY(!store.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains("damaged (row 1 missing from index"), error.c_str());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The damaged file may still be of use to its owner, so the refusal must not repair,
        // shorten or replace it.
        QCOMPARE(file.readAll(), before);
    }

    void fileCanBeUsedByOneProcessOnly()
    {
        // Two pipes keep the processes in step: through `ready` the child says that it has the
        // file, and through `release` the parent lets it go.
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
            // The child has no access to the test's checks, so it sends the result as a byte and
            // the parent judges it.
            const char opened = store.open(path, 0, nullptr) ? 1 : 0;
            if (::write(ready[1], &opened, 1) != 1)
                ::_exit(2);
            // No byte is ever sent: the read returns when the parent closes its end. The child had
            // to close its own copy of that end for this to work.
            char byte = 0;
            ::read(release[0], &byte, 1); // until the parent lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char opened = 0;
        // Waits until the child holds the file. Without this the parent could be first and take
        // the file itself.
        QCOMPARE(::read(ready[0], &opened, 1), ssize_t(1));
        QCOMPARE(opened, char(1));

        // A symbolic link gives the same file a second name. The store must recognise the file
        // behind it and not merely compare paths.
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
        // The child left through _exit, without destroying its store. The file can be opened all
        // the same, so nothing stays locked after a process has ended.
        QVERIFY2(store.open(dbPath().toStdString(), 0, &error), error.c_str());
        // File locks of the fcntl kind do not conflict within one process, so a second store in
        // the same process is a case of its own. It is refused too, and the message names this
        // process.
        HistoryStore sameProcess;
        QVERIFY(!sameProcess.open(dbPath().toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains(QString("process %1").arg(::getpid())), error.c_str());
    }

    void readOnlyFileIsRefused()
    {
        // Leaves a database without tables, which the store could otherwise set up, so the missing
        // write permission is what it has to report.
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
        store.add(modem(store), 0, hour, oneHour());
        // This connection belongs to SQLite alone and not to a HistoryStore, so the rule of one
        // store for each file does not stop it.
        ForeignWriter other(dbPath());
        QVERIFY(other.isLocked());

        // The flush gives up and reports failure. The hour must stay in memory for the next
        // attempt, as the check of the totals shows.
        QVERIFY(!store.flush());
        QCOMPARE(store.status().state, HistoryState::Busy);
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, hour), hours(1))); // kept, and counted

        // A flush that waits long for the file: questions are answered meanwhile.
        store.add(modem(store), 0, hour + 3600, oneHour());
        // The flush may wait up to a minute here, so it runs on a thread of its own.
        // std::launch::async matters: a deferred call would not start before get().
        auto waiting = std::async(std::launch::async, [&store] { return store.flush(60000); });
        QTest::qWait(200);
        // Both hours count, though the waiting flush has them in hand. They must not drop out of
        // the totals while they are on their way to the file.
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, hour), hours(2)));
        // Adding traffic must not wait for the flush either. This hour comes too late to rely on
        // the running batch, which is why another flush follows below.
        store.add(modem(store), 0, hour + 7200, oneHour());
        QCOMPARE(store.lastResetTime(modem(store), 0), std::int64_t(0));
        // Proves that the questions above were answered during the wait. Had the flush already
        // ended, they would have shown nothing.
        QVERIFY2(waiting.wait_for(std::chrono::seconds(0)) == std::future_status::timeout,
                 "the flush was still waiting for the file");
        other.release();
        QVERIFY(waiting.get());
        QCOMPARE(store.status().state, HistoryState::Writing);
        QVERIFY(store.flush());
        store.close();

        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), 0, nullptr));
        // All three hours are there once: none was lost in the failed flush, and none was written
        // twice.
        QVERIFY(sameTotals(reopened.totalsSince(modem(reopened), 0, hour), hours(3)));
    }

    void readOnlyWhileInUseKeepsTheTraffic()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        store.add(modem(store), 0, hour, oneHour());
        // A file that is already open stays writable after its permissions change, so the store
        // has to look at the file again to notice this.
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner));
        QVERIFY(!store.flush());
        QCOMPARE(store.status().state, HistoryState::ReadOnly);
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, hour), hours(1)));
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner));
        // Giving the permission back is enough. The same store goes on, without being opened
        // again.
        QVERIFY(store.flush());
        QCOMPARE(store.status().state, HistoryState::Writing);
        store.close();
        // 1000 is exactly one hour of traffic, so the failed attempt left no second copy in the
        // file.
        QCOMPARE(sqlText(dbPath(), "SELECT SUM(down_bytes) FROM hourly"), QString("1000"));
    }

    void deletedWhileInUseGoesOnInANewFile()
    {
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        store.add(modem(store), 0, hour, oneHour());
        QVERIFY(store.flush());
        QVERIFY(QFile::remove(dbPath())); // its log and shared memory stay behind

        store.add(modem(store), 0, hour + 3600, oneHour());
        // On Unix a deleted file can still be written through its open handle, and the data would
        // vanish at the close. The store has to see that the path no longer leads to its file and
        // make a new one.
        QVERIFY(store.flush());
        // The log left over from the deleted file must not be applied to the new one, which would
        // damage it.
        QCOMPARE(sqlText(dbPath(), "PRAGMA integrity_check"), QString("ok"));
        QVERIFY(store.status().startedAnew);
        QCOMPARE(store.status().state, HistoryState::Writing);
        // The first hour was written to the deleted file and is gone. Only the second, which was
        // still in memory, is in the new one.
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, hour), hours(1))); // what the file holds now
        // The new file knows nothing from before this hour, so its statistics start there and not
        // at the 0 of the first file.
        QCOMPARE(store.lastResetTime(modem(store), 0), hour + 3600);

        // Its directory gone as well: kept until there is a place again.
        const QString subdir = m_dir.filePath("sub");
        QVERIFY(QDir().mkpath(subdir));
        const std::string subPath = (subdir + "/history.db").toStdString();
        HistoryStore inSubdir;
        QVERIFY(inSubdir.open(subPath, 0, nullptr));
        QVERIFY(QDir(subdir).removeRecursively());
        inSubdir.add(modem(inSubdir), 0, hour, oneHour());
        // Without the directory no new file can be made, so the flush fails, and the hour stays in
        // memory until a later one succeeds.
        QVERIFY(!inSubdir.flush());
        QCOMPARE(inSubdir.status().state, HistoryState::Failed);
        QVERIFY(sameTotals(inSubdir.totalsSince(modem(inSubdir), 0, hour), hours(1)));
        QVERIFY(QDir().mkpath(subdir));
        // The directory is back but empty. This flush creates the file and its tables before it
        // writes the hour.
        QVERIFY(inSubdir.flush());
        inSubdir.close();
        QCOMPARE(sqlText(QString::fromStdString(subPath), "SELECT SUM(down_bytes) FROM hourly"), QString("1000"));

        store.close();
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), 0, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(modem(reopened), 0, hour), hours(1)));
    }

    void replacedWhileInUseGoesOnInTheFilePutThere()
    {
        const std::int64_t hour = localTime(2024, 5, 10, 9);
        const QString backup = m_dir.filePath("backup.db");
        {
            HistoryStore older;
            QVERIFY(older.open(backup.toStdString(), 0, nullptr));
            // From five hours before up to one hour before, both included: five entries, none in
            // an hour that the other store uses.
            fillHours(older, 0, hour - 5 * 3600, hour - 3600);
        }
        HistoryStore store;
        QVERIFY(store.open(dbPath().toStdString(), 0, nullptr));
        store.add(modem(store), 0, hour, oneHour());
        QVERIFY(store.flush());
        // The backup put back in place; this file's log is still beside it.
        QCOMPARE(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(dbPath()).constData()), 0);

        // The rename has replaced the file in one step. The store still has the old file open, and
        // the path now leads to the backup.
        store.add(modem(store), 0, hour + 3600, oneHour());
        QVERIFY(store.flush());
        QVERIFY(store.status().startedAnew);
        // Five hours come from the backup, and one was still in memory. The hour flushed before
        // the rename went away with the replaced file.
        QVERIFY(sameTotals(store.totalsSince(modem(store), 0, 0), hours(5 + 1)));
        store.close();
        // The old file's log lay beside the backup under the matching name. Had SQLite applied it,
        // the pages of two databases would be mixed.
        QCOMPARE(sqlText(dbPath(), "PRAGMA integrity_check"), QString("ok"));
        HistoryStore reopened;
        QVERIFY(reopened.open(dbPath().toStdString(), 0, nullptr));
        QVERIFY(sameTotals(reopened.totalsSince(modem(reopened), 0, 0), hours(5 + 1)));
    }

    void fullDiskIsNamedAndWaitedOut()
    {
        const QString disk = m_dir.filePath("disk");
        QVERIFY(QDir().mkpath(disk));
        const std::string path = (disk + "/history.db").toStdString();
        const std::string filler = (disk + "/filler").toStdString();
        // The work runs in a child process, where a failed QVERIFY would not reach the test. Each
        // step returns a number of its own instead, 10 to 16, so the code tells where it stopped.
        const int result = inSmallFileSystem(disk, 256, [&path, &filler] {
            // Full at the start: refused, and called so.
            fillUp(filler);
            {
                HistoryStore store;
                std::string error;
                if (store.open(path, 0, &error))
                    return 10;
                // SQLite reports a full disk in its own way at different steps, so the store's
                // message has to name the cause in plain words.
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
            // The store is already open with its tables made, and after this no block is left for
            // it to grow into.
            fillUp(filler);
            // 3000 hours need many pages more than the file has so far, so the flush cannot manage
            // without new space.
            for (int i = 0; i < 3000; ++i)
                store.add(modem(store), 0, localTime(2024, 1, 1) + i * 3600, oneHour());
            // The state has to be DiskFull and not merely a failure, so that the host can tell the
            // user what is wrong.
            if (store.flush() || store.status().state != HistoryState::DiskFull)
                return 13;
            if (!sameTotals(store.totalsSince(modem(store), 0, 0), hours(3000)))
                return 14;
            ::unlink(filler.c_str());
            // Removing the filler is enough: the same store writes the hours it has kept, without
            // being opened again.
            if (!store.flush())
                return 15;
            store.close();
            HistoryStore reopened;
            return reopened.open(path, 0, nullptr) && sameTotals(reopened.totalsSince(modem(reopened), 0, 0), hours(3000)) ? 0 : 16;
        });
        // 77 means that the child could not set up its file system, which says nothing about the
        // store, so the test is skipped and not failed.
        if (result == 77)
            QSKIP("this machine grants no mount namespace for a small file system");
        QCOMPARE(result, 0);
    }

    void missingDirectoryIsReported()
    {
        HistoryStore store;
        std::string error;
        // The store does not make missing directories for a path it is given. It fails and says
        // that it cannot open the file.
        QVERIFY(!store.open(m_dir.filePath("no/such/dir/history.db").toStdString(), 0, &error));
        QVERIFY2(QString::fromStdString(error).contains("cannot open"), error.c_str());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
