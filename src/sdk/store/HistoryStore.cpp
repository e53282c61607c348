/*
 * Counts traffic into pending hours in memory, writes them to an SQLite file in batches and
 * answers questions from written and pending figures together. add() fills m_pending; a flush
 * copies it into a Batch, writes that in one transaction and then lets commit() move it from
 * m_pending to m_data. m_writeMutex serialises all use of the file and m_mutex guards the memory;
 * where both are held, m_writeMutex is taken first. A reset clears the memory at once and reaches
 * the file with the next batch. When the file at the path is no longer the locked one, the batch
 * goes into the file found there.
 */
#include "HistoryStore.h"
#include "Log.h"
#include "PeriodCalendar.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorn {

namespace {

using usage::PeriodCalendar;
using VornControl::HistoryState;

// Schema 2: one history for all devices.
const char* const kCreateTablesVersion2 =
    "CREATE TABLE hourly(connect_type INTEGER NOT NULL, hour_start INTEGER NOT NULL,"
    " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " PRIMARY KEY(connect_type, hour_start)) WITHOUT ROWID;"
    "CREATE TABLE daily(connect_type INTEGER NOT NULL, day_start INTEGER NOT NULL,"
    " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " PRIMARY KEY(connect_type, day_start)) WITHOUT ROWID;"
    "CREATE TABLE resets(connect_type INTEGER PRIMARY KEY, reset_time INTEGER NOT NULL);";
// Used while schema 1 is brought to schema 2: the first hour of a day inserts the row, later hours
// add to it.
const char* const kAddDayVersion2 =
    "INSERT INTO daily(connect_type, day_start, up_bytes, down_bytes, seconds) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(connect_type, day_start) DO UPDATE SET"
    " up_bytes = MIN(up_bytes + excluded.up_bytes, 9223372036854775807),"
    " down_bytes = MIN(down_bytes + excluded.down_bytes, 9223372036854775807),"
    " seconds = MIN(seconds + excluded.seconds, 9223372036854775807)";

// Sums in the file stop at the top of SQLite's integers.
const char* const kAddHour =
    "INSERT INTO hourly(device, connect_type, hour_start, up_bytes, down_bytes, seconds)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT(device, connect_type, hour_start) DO UPDATE SET"
    " up_bytes = MIN(up_bytes + excluded.up_bytes, 9223372036854775807),"
    " down_bytes = MIN(down_bytes + excluded.down_bytes, 9223372036854775807),"
    " seconds = MIN(seconds + excluded.seconds, 9223372036854775807)";
// In SQLite an integer sum past the top becomes a floating-point number; MIN then picks the
// integer limit, so the column stays an integer, which HistoryFile::read insists on.
const char* const kAddDay =
    "INSERT INTO daily(device, connect_type, day_start, up_bytes, down_bytes, seconds)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT(device, connect_type, day_start) DO UPDATE SET"
    " up_bytes = MIN(up_bytes + excluded.up_bytes, 9223372036854775807),"
    " down_bytes = MIN(down_bytes + excluded.down_bytes, 9223372036854775807),"
    " seconds = MIN(seconds + excluded.seconds, 9223372036854775807)";
// An existing device gets its label renewed but keeps its id and `created`, so its rows and the
// start of its statistics stay valid.
const char* const kUpsertDevice =
    "INSERT INTO devices(identity, label, created) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(identity) DO UPDATE SET label = excluded.label";

// Schema 2 to 3: what was counted before devices were told apart belongs to
// the one device "unknown"; nothing is left behind.
const char* const kMigrateFrom2 =
    "ALTER TABLE hourly RENAME TO hourly_version2;"
    "ALTER TABLE daily RENAME TO daily_version2;"
    "ALTER TABLE resets RENAME TO resets_version2;";
// Runs after the new tables were made, so id 1 is free. The device is created if there are hours
// or days to give it; resets without any traffic are not carried over. A missing or non-integer
// 'statistics_start' gives 0.
const char* const kMoveVersion2Rows =
    "INSERT INTO devices(id, identity, label, created)"
    " SELECT 1, 'unknown', 'Unknown device',"
    " COALESCE((SELECT value FROM info WHERE key = 'statistics_start' AND typeof(value) = 'integer'), 0)"
    " WHERE EXISTS (SELECT 1 FROM hourly_version2) OR EXISTS (SELECT 1 FROM daily_version2);"
    "INSERT INTO hourly(device, connect_type, hour_start, up_bytes, down_bytes, seconds)"
    " SELECT 1, connect_type, hour_start, up_bytes, down_bytes, seconds FROM hourly_version2;"
    "INSERT INTO daily(device, connect_type, day_start, up_bytes, down_bytes, seconds)"
    " SELECT 1, connect_type, day_start, up_bytes, down_bytes, seconds FROM daily_version2;"
    "INSERT INTO resets(device, connect_type, reset_time)"
    " SELECT 1, connect_type, reset_time FROM resets_version2 WHERE EXISTS (SELECT 1 FROM devices WHERE id = 1);"
    "DROP TABLE hourly_version2;"
    "DROP TABLE daily_version2;"
    "DROP TABLE resets_version2;"
    "PRAGMA user_version = 3;";

// What a schema-1 hour may hold to be taken over: a time from 1970 to the
// year 3000, at most the bytes of an hour at 10 GB/s and at most its seconds.
const char* const kValidVersion1Hour =
    "typeof(hour_start) = 'integer' AND hour_start BETWEEN 0 AND 32503680000"
    " AND typeof(up_bytes) = 'integer' AND up_bytes BETWEEN 0 AND 36000000000000"
    " AND typeof(down_bytes) = 'integer' AND down_bytes BETWEEN 0 AND 36000000000000"
    " AND typeof(seconds) = 'integer' AND seconds BETWEEN 0 AND 3600";

// SQLite integers are signed: byte counts stop at their top.
std::int64_t toSql(std::uint64_t value)
{
    // Anything from 2^63 up becomes 2^63 - 1 instead of turning negative in the cast.
    return value > std::uint64_t(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(value);
}

// Takes `part` away from `whole`, which holds it.
void subtract(Totals& whole, const Totals& part)
{
    // Taking at most what is there keeps the unsigned counts from wrapping: 5 less 7 gives 0.
    whole.upBytes -= std::min(whole.upBytes, part.upBytes);
    whole.downBytes -= std::min(whole.downBytes, part.downBytes);
    whole.seconds -= std::min(whole.seconds, part.seconds);
}

// Compares device and inode, so a new file under an old name counts as a different one. A path
// that cannot be examined is not the same file.
bool sameFile(const std::string& path, dev_t device, ino_t inode)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

// Lets flushLocked log a change of state once instead of at each attempt.
bool sameStatus(const HistoryStore::Status& a, const HistoryStore::Status& b)
{
    return a.state == b.state && a.detail == b.detail && a.startedAnew == b.startedAnew;
}

} // namespace

HistoryStore::~HistoryStore()
{
    close();
}

bool HistoryStore::open(const std::string& path, std::int64_t now, std::string* error)
{
    // Must come before the lock below: close() takes m_writeMutex itself, and a std::mutex cannot
    // be locked twice by one thread.
    close();
    std::lock_guard<std::mutex> writing(m_writeMutex);
    HistoryFileContents contents;
    std::string reason;
    if (!attach(path, now, contents, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    m_closed = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
    m_open = true;
    // Traffic and resets queued earlier are dropped, but the device list stays, so numbers handed
    // out by device() remain valid in the new file.
    m_pending.clear();
    m_queuedResets.clear();
    m_status = Status();
    install(std::move(contents), now);
    return true;
}

// Expects m_writeMutex to be held. The new lock stays in a local variable until the file has
// proved usable, so a failure leaves m_lock as it was.
bool HistoryStore::attach(const std::string& path, std::int64_t now, HistoryFileContents& contents,
                          std::string* error)
{
    // Nothing touches the file before it is locked, so that a second process
    // leaves it alone.
    FileLock lock;
    std::string reason;
    switch (lock.acquire(path, &reason)) {
    case FileLock::Result::Locked:
        break;
    case FileLock::Result::InUse:
        *error = "the history \"" + path + "\" is in use by "
            + (lock.holder() > 0 ? "process " + std::to_string(lock.holder()) : std::string("another process"));
        return false;
    case FileLock::Result::ReadOnly:
    case FileLock::Result::Failed:
        *error = "cannot open the history database \"" + path + "\": " + reason;
        return false;
    }
    if (!m_db.open(path, &reason)) {
        *error = "cannot open the history database \"" + path + "\": " + reason;
        return false;
    }
    m_filePath = path;
    m_logFiles[0].path = path + "-wal";
    m_logFiles[1].path = path + "-shm";
    // A read-only connection is refused here, before initialise tries to create tables or change
    // the journal.
    bool usable = !m_db.isReadOnly();
    if (!usable)
        reason = "the file cannot be written";
    // The order matters: read() expects the current schema, which initialise creates or updates
    // to.
    usable = usable && initialise(now, &reason) && HistoryFile::read(m_db, path, contents, &reason);
    if (!usable) {
        *error = "cannot use the history database \"" + path + "\": " + reason;
        releaseDatabase();
        return false;
    }
    m_lock = std::move(lock);
    noteLogFiles();
    return true;
}

void HistoryStore::noteLogFiles()
{
    // Called while the path leads to the locked file: what is beside it is
    // this connection's.
    for (LogFile& log : m_logFiles) {
        // Zeroed, so a failed stat leaves zeros in the entry; `known` is false then and keeps them
        // from being compared.
        struct stat info {};
        log.known = ::stat(log.path.c_str(), &info) == 0;
        log.device = info.st_dev;
        log.inode = info.st_ino;
    }
}

// Goes from looking to changing: integrity, version and foreign tables are checked before anything
// is written. Then come the schema, the journal and last the prepared statements, which need the
// tables to exist.
bool HistoryStore::initialise(std::int64_t now, std::string* error)
{
    // Another program may hold the file for a moment while it writes.
    m_db.setBusyTimeout(kBusyWaitAtCloseMs);

    // The whole check, indexes included: a few milliseconds on a year of history.
    SqliteStatement check = m_db.prepare("PRAGMA integrity_check");
    if (!check.step()) {
        *error = describeError();
        return false;
    }
    // SQLite answers with the single row "ok" or with descriptions of the damage, of which the
    // first is reported.
    if (check.textColumn(0) != "ok") {
        *error = "the file is damaged (" + check.textColumn(0) + ")";
        return false;
    }
    check = SqliteStatement();

    SqliteStatement versionQuery = m_db.prepare("PRAGMA user_version");
    if (!versionQuery.step()) {
        *error = describeError();
        return false;
    }
    const int version = static_cast<int>(versionQuery.column(0));
    // A query still open would stand in the way of the table drops and the journal change further
    // down.
    versionQuery = SqliteStatement();

    if (version > SchemaVersion) {
        *error = "it was written by a newer version of the device software (schema "
            + std::to_string(version) + ")";
        return false;
    }
    // An empty new file also has version 0. A single table or index in it means that another
    // program's data is there, and the file is left as it is.
    if (version == 0) {
        SqliteStatement tables = m_db.prepare("SELECT COUNT(*) FROM sqlite_master");
        if (!tables.step()) {
            *error = describeError();
            return false;
        }
        if (tables.column(0) != 0) {
            *error = "the file holds other data and is not a history database";
            return false;
        }
        if (!createSchema(now)) {
            *error = "cannot create the tables: " + describeError();
            return false;
        }
    }
    // Goes up one version at a time: a schema 1 file runs migrateFrom(1) and then migrateFrom(2),
    // a new file skips the loop. Each step is its own transaction, so when the second fails the
    // file remains a complete schema 2 file.
    for (int from = version == 0 ? SchemaVersion : version; from < SchemaVersion; ++from) {
        std::string reason;
        if (!migrateFrom(from, &reason)) {
            *error = "cannot update it from schema " + std::to_string(from) + ": " + reason;
            return false;
        }
    }
    if (!HistoryFile::hasTables(m_db, error))
        return false;
    // Only now that the file is known to be ours may its journal change. A
    // committed batch survives a killed process; the checkpoints that follow
    // write it into the file.
    SqliteStatement journal = m_db.prepare("PRAGMA journal_mode = WAL");
    if (!journal.step() || journal.textColumn(0) != "wal") {
        *error = "cannot keep a write-ahead log beside it: " + describeError();
        return false;
    }
    journal = SqliteStatement();
    // With a write-ahead log this saves a sync at each commit: a power cut may lose the latest
    // batches but does not damage the file.
    m_db.execute("PRAGMA synchronous = NORMAL");
    return prepareStatements(error);
}

bool HistoryStore::createSchema(std::int64_t now)
{
    // Tables, start time and version number go in together. If the process dies in between, the
    // file is still empty with version 0, and the next open creates it again.
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return false;
    bool ok = m_db.execute(HistoryFile::CreateTables)
        && m_db.execute("CREATE TABLE info(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    if (ok) {
        SqliteStatement start = m_db.prepare("INSERT INTO info(key, value) VALUES('statistics_start', ?1)");
        ok = start.reset().bind(1, now).run();
    }
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(SchemaVersion);
    ok = ok && m_db.execute(setVersion.c_str()) && m_db.execute("COMMIT");
    if (!ok)
        m_db.execute("ROLLBACK");
    return ok;
}

// Wraps one step in a transaction; the step sets the new user_version itself, so tables and
// version change together. A version without a step here, such as a negative one, fails and is
// rolled back.
bool HistoryStore::migrateFrom(int version, std::string* error)
{
    if (!m_db.execute("BEGIN IMMEDIATE")) {
        *error = describeError();
        return false;
    }
    bool ok = false;
    switch (version) {
    case 1:
        ok = migrateFrom1();
        break;
    case 2:
        ok = migrateFrom2();
        break;
    default:
        break;
    }
    ok = ok && m_db.execute("COMMIT");
    if (!ok) {
        // The reason goes with the rollback.
        *error = describeError();
        m_db.execute("ROLLBACK");
    }
    return ok;
}

// Version 1: traffic(hour_start, up_bytes, down_bytes, seconds) for the dial-up
// connection only, and info keys 'created' and 'last_reset'. Hours that hold
// what no hour can hold are left behind, counted.
bool HistoryStore::migrateFrom1()
{
    // Goes to schema 2, not to the current one; migrateFrom2 then does the rest in the next round
    // of the loop.
    if (!m_db.execute(kCreateTablesVersion2))
        return false;
    const std::string refusedQuery = std::string("SELECT COUNT(*) FROM traffic WHERE NOT (") + kValidVersion1Hour + ")";
    SqliteStatement refused = m_db.prepare(refusedQuery.c_str());
    if (!refused.step())
        return false;
    if (refused.column(0) > 0)
        logWarning(std::to_string(refused.column(0)) + " hours of the old history in \"" + m_filePath
                   + "\" hold impossible values and were not taken over");
    // Closed early because it reads `traffic`, which is dropped at the end.
    refused = SqliteStatement();
    const std::string copy = std::string("INSERT INTO hourly(connect_type, hour_start, up_bytes, down_bytes, seconds)"
                                         " SELECT 0, hour_start, up_bytes, down_bytes, seconds FROM traffic WHERE ")
        + kValidVersion1Hour;
    if (!m_db.execute(copy.c_str()))
        return false;

    // The days are summed here and not in SQL because their start is a local midnight from
    // PeriodCalendar. Hours at 22:00 and 23:00 of one day with 100 and 50 bytes make one row of
    // 150.
    SqliteStatement hours = m_db.prepare("SELECT hour_start, up_bytes, down_bytes, seconds FROM hourly");
    SqliteStatement addDay = m_db.prepare(kAddDayVersion2);
    while (hours.step()) {
        const std::int64_t hourStart = hours.column(0);
        addDay.reset().bind(1, 0).bind(2, PeriodCalendar::dayStart(hourStart))
            .bind(3, hours.column(1)).bind(4, hours.column(2)).bind(5, hours.column(3));
        if (!addDay.run())
            return false;
    }
    // Without this a read error would pass for the end of the table, and the old table would be
    // dropped with days incomplete.
    if (!hours.finished())
        return false;

    return m_db.execute("INSERT INTO resets(connect_type, reset_time)"
                        " SELECT 0, value FROM info WHERE key = 'last_reset' AND typeof(value) = 'integer'")
        && m_db.execute("UPDATE info SET key = 'statistics_start' WHERE key = 'created'")
        && m_db.execute("DELETE FROM info WHERE key = 'last_reset'")
        && m_db.execute("DROP TABLE traffic")
        && m_db.execute("PRAGMA user_version = 2");
}

bool HistoryStore::migrateFrom2()
{
    // The old tables are renamed first, since CreateTables uses the same names; then the rows move
    // over and the old tables go.
    return m_db.execute(kMigrateFrom2) && m_db.execute(HistoryFile::CreateTables) && m_db.execute(kMoveVersion2Rows);
}

// Runs for each newly opened file, since releaseDatabase empties these statements. Preparing also
// proves that the columns they name exist.
bool HistoryStore::prepareStatements(std::string* error)
{
    const struct {
        SqliteStatement* statement;
        const char* sql;
    } statements[] = {
        {&m_addHour, kAddHour},
        {&m_addDay, kAddDay},
        {&m_clearHours, "DELETE FROM hourly WHERE device = ?1 AND connect_type = ?2"},
        {&m_clearDays, "DELETE FROM daily WHERE device = ?1 AND connect_type = ?2"},
        {&m_setReset, "INSERT OR REPLACE INTO resets(device, connect_type, reset_time) VALUES(?1, ?2, ?3)"},
        {&m_upsertDevice, kUpsertDevice},
        {&m_findDevice, "SELECT id FROM devices WHERE identity = ?1"},
    };
    for (const auto& entry : statements) {
        *entry.statement = m_db.prepare(entry.sql);
        if (!entry.statement->isValid()) {
            *error = describeError();
            return false;
        }
    }
    return true;
}

// May be called repeatedly; m_closed makes the second call skip the file. m_closed belongs to
// m_writeMutex and m_open to m_mutex, hence the two blocks.
void HistoryStore::close()
{
    {
        std::lock_guard<std::mutex> writing(m_writeMutex);
        if (!m_closed) {
            // The last attempt to write gets the long wait, because what fails now stays behind in
            // memory and is logged below.
            flushLocked(kBusyWaitAtCloseMs);
            // The database goes before the lock, so another process cannot get the lock while this
            // connection still has the file open.
            releaseDatabase();
            m_lock.release();
            m_closed = true;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open && (!m_pending.empty() || !m_queuedResets.empty()))
        logWarning("the last " + std::to_string(m_pending.size()) + " hours of traffic could not be written to \""
                   + m_path + "\"");
    m_open = false;
}

void HistoryStore::releaseDatabase()
{
    // Statements go before their connection: SQLite does not fully close a database that still has
    // prepared statements.
    m_addHour = SqliteStatement();
    m_addDay = SqliteStatement();
    m_clearHours = SqliteStatement();
    m_clearDays = SqliteStatement();
    m_setReset = SqliteStatement();
    m_upsertDevice = SqliteStatement();
    m_findDevice = SqliteStatement();
    // These ids belong to the file being closed; another file may number the same devices
    // differently.
    m_fileDevices.clear();
    // A connection whose path leads elsewhere now must not remove the
    // write-ahead log of the file that is there.
    if (m_db.isOpen() && m_lock.isLocked() && m_lock.placeOf(m_filePath) != FileLock::Place::Same)
        m_db.keepLogAtClose();
    m_db.close();
}

bool HistoryStore::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

std::string HistoryStore::path() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

// Returns the device's number, an index that stays the same for the life of the store because
// devices are added at the end and not removed. `now` matters for a new device alone; an empty
// label is replaced by the key.
int HistoryStore::device(const DeviceIdentity& identity, std::int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string& label = identity.label.empty() ? identity.key : identity.label;
    const int known = m_data.find(identity.key);
    if (known >= 0) {
        DeviceIdentity& stored = m_data.devices[std::size_t(known)].identity;
        if (stored.label != label) {
            stored.label = label;
            // The changed label is reason enough for a batch, even without traffic.
            m_devicesToWrite.insert(known);
        }
        return known;
    }
    m_data.devices.push_back({{identity.key, label}, now});
    // Into the file with the next batch, so that its statistics keep their start.
    const int added = int(m_data.devices.size() - 1);
    m_devicesToWrite.insert(added);
    return added;
}

std::vector<HistoryData::Device> HistoryStore::devices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy, so the caller can read it without the lock; positions in it are the device numbers.
    return m_data.devices;
}

void HistoryStore::add(int device, int connectType, std::int64_t time, const Totals& traffic)
{
    if (traffic.isZero())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Calls mostly fall into the same hour, so its bounds are kept and the calendar is asked when
    // the time leaves them. With an hour from 7200 to 10800, time 7300 uses the kept values and
    // 10800 asks again.
    if (time < m_cachedHourStart || time >= m_cachedHourEnd) {
        m_cachedHourStart = PeriodCalendar::hourStart(time);
        m_cachedHourEnd = m_cachedHourStart + 3600;
        m_cachedDayStart = PeriodCalendar::dayStart(m_cachedHourStart);
    }
    PendingHour& hour = m_pending[{device, connectType, m_cachedHourStart}];
    // The day is stored with the hour, so that writing and the series need no calendar later.
    hour.dayStart = m_cachedDayStart;
    hour.traffic += traffic;
}

bool HistoryStore::flush(int busyWaitMs)
{
    std::lock_guard<std::mutex> writing(m_writeMutex);
    return flushLocked(busyWaitMs);
}

// Needs m_writeMutex held and m_mutex free. Returns true when there was nothing to write or the
// whole batch is in the file; after a failure everything stays queued for the next call.
bool HistoryStore::flushLocked(int busyWaitMs)
{
    Batch batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.empty() && m_queuedResets.empty() && m_devicesToWrite.empty())
            return true;
        // Copied, not moved out: until commit() the traffic stays in m_pending, where questions
        // still find it and a failed write loses nothing.
        batch.hours = m_pending;
        batch.resets = m_queuedResets;
        // Remembers how often each type had been reset when the batch was taken; commit() compares
        // this with the count after writing.
        batch.generations = m_generations;
        // Devices of all hours and resets come along, even those the file knows, because
        // writeBatch may find a replaced file that has none of them.
        for (const auto& hour : batch.hours)
            batch.devices[hour.first.device] = m_data.devices[std::size_t(hour.first.device)];
        for (const Reset& reset : batch.resets)
            batch.devices[reset.device] = m_data.devices[std::size_t(reset.device)];
        for (int device : m_devicesToWrite)
            batch.devices[device] = m_data.devices[std::size_t(device)];
    }
    if (m_closed)
        return false;
    // The file is written without the memory's lock: questions are
    // answered meanwhile, and what comes in meanwhile waits for the next batch.
    Status status = writeBatch(batch, busyWaitMs);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (status.state == HistoryState::Writing)
        commit(batch);
    // Once set, the flag stays until open() starts with a new status.
    status.startedAnew = status.startedAnew || m_status.startedAnew;
    if (!sameStatus(status, m_status)) {
        if (status.state == HistoryState::Writing)
            logWarning("the traffic history is written to \"" + m_path + "\" again");
        else
            logWarning("cannot write the traffic history to \"" + m_path + "\" ("
                       + (status.detail.empty() ? std::string("busy, read-only or full") : status.detail)
                       + "); it is kept for the next attempt");
        m_status = status;
    }
    return status.state == HistoryState::Writing;
}

// Puts the file's ids into `written` and leaves m_fileDevices alone, so a rollback leaves no id
// behind for a row that is not there.
bool HistoryStore::writeDevices(const Batch& batch, std::map<int, FileDevice>& written)
{
    // Known to the file under this name already: nothing to write.
    for (const auto& entry : batch.devices) {
        const auto known = m_fileDevices.find(entry.first);
        const DeviceIdentity& identity = entry.second.identity;
        if (known != m_fileDevices.end() && known->second.label == identity.label)
            continue;
        if (!m_upsertDevice.reset().bind(1, identity.key).bind(2, identity.label).bind(3, entry.second.created).run())
            return false;
        // The id is asked for separately, since an upsert that updates an existing row reports no
        // new row id.
        m_findDevice.reset().bind(1, identity.key);
        if (!m_findDevice.step())
            return false;
        written[entry.first] = {m_findDevice.column(0), identity.label};
        // Ends the query, which would otherwise stay active into the COMMIT.
        m_findDevice.reset();
    }
    return true;
}

// Writes the batch completely or not at all. The memory's figures are not touched here, apart from
// the reload in reattach; the caller applies the batch with commit() if the state is Writing.
HistoryStore::Status HistoryStore::writeBatch(const Batch& batch, int busyWaitMs)
{
    // Asked before each batch, because a deleted or replaced file can still be written through the
    // old connection, and the traffic would vanish with it.
    if (!m_db.isOpen() || m_lock.placeOf(m_filePath) != FileLock::Place::Same) {
        Status status = reattach(batch);
        if (status.state != HistoryState::Writing)
            return status;
    }
    // Leaves `detail` empty, for which flushLocked logs its general wording.
    if (!m_lock.isWritable()) {
        Status status;
        status.state = HistoryState::ReadOnly;
        return status;
    }
    m_db.setBusyTimeout(busyWaitMs);
    // IMMEDIATE takes the write lock now, so another writer shows up here and not halfway through
    // the batch.
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return failure();
    // Devices new to the file count only once the batch is in it.
    std::map<int, FileDevice> written;
    bool ok = writeDevices(batch, written);
    // Prefers the ids of this batch. The fallback finds an entry, because writeDevices has just
    // passed over the remaining devices as known to the file.
    const auto fileId = [&](int device) {
        const auto fresh = written.find(device);
        return fresh != written.end() ? fresh->second.id : m_fileDevices[device].id;
    };
    // Resets go before hours: reset() empties the type's pending traffic, so hours still in the
    // batch were counted after it. With 500 bytes written, a reset and then 20 bytes, the file
    // ends up at 20; the other way round it would be 0.
    for (auto it = batch.resets.begin(); ok && it != batch.resets.end(); ++it) {
        const std::int64_t device = fileId(it->device);
        ok = m_clearHours.reset().bind(1, device).bind(2, it->connectType).run()
            && m_clearDays.reset().bind(1, device).bind(2, it->connectType).run()
            && m_setReset.reset().bind(1, device).bind(2, it->connectType).bind(3, it->time).run();
    }
    // An hour and its share of the day are written in one transaction, so the two tables keep
    // agreeing.
    for (auto it = batch.hours.begin(); ok && it != batch.hours.end(); ++it) {
        const std::int64_t device = fileId(it->first.device);
        const int connectType = it->first.connectType;
        const Totals& traffic = it->second.traffic;
        ok = m_addHour.reset().bind(1, device).bind(2, connectType).bind(3, it->first.start)
                 .bind(4, toSql(traffic.upBytes)).bind(5, toSql(traffic.downBytes)).bind(6, traffic.seconds).run()
            && m_addDay.reset().bind(1, device).bind(2, connectType).bind(3, it->second.dayStart)
                   .bind(4, toSql(traffic.upBytes)).bind(5, toSql(traffic.downBytes)).bind(6, traffic.seconds).run();
    }
    if (ok && m_db.execute("COMMIT")) {
        for (const auto& entry : written)
            m_fileDevices[entry.first] = entry.second;
        // The log files may have come into being with this write; reattach needs their identity to
        // recognise them later.
        noteLogFiles();
        return Status();
    }
    // Taken before the rollback, which would replace the error.
    const Status status = failure();
    m_db.execute("ROLLBACK");
    return status;
}

// Runs under m_writeMutex with m_mutex free, as it takes that one at the end. Until the new lock
// is held nothing old is given up, so a file in use by another process just means another attempt
// with the next batch.
HistoryStore::Status HistoryStore::reattach(const Batch& batch)
{
    // The file was deleted or replaced: counting goes on in whatever is at
    // its place now, a new file if there is none. Its statistics start
    // with the traffic it is made for.
    std::int64_t start = INT64_MAX;
    // The earliest time in the batch: hours from 10:00 and 11:00 and a reset at 10:40 give 10:00.
    for (const auto& hour : batch.hours)
        start = std::min(start, hour.first.start);
    for (const Reset& reset : batch.resets)
        start = std::min(start, reset.time);

    FileLock lock;
    Status status;
    std::string reason;
    const FileLock::Result result = lock.acquire(m_filePath, &reason);
    switch (result) {
    case FileLock::Result::Locked:
        break;
    case FileLock::Result::InUse:
        status.state = HistoryState::InUse;
        // Holds nothing but the holder's process number as text.
        status.detail = std::to_string(lock.holder());
        return status;
    case FileLock::Result::ReadOnly:
    case FileLock::Result::Failed:
        status.state = result == FileLock::Result::ReadOnly ? HistoryState::ReadOnly : HistoryState::Failed;
        status.detail = reason;
        return status;
    }
    // The old connection goes without touching the names; what it left
    // beside the path pairs with no file now, and a new file there must not
    // take it for its own log.
    releaseDatabase();
    for (LogFile& log : m_logFiles) {
        // Removes a log file only if it is the very one noted earlier; one that has since been put
        // there by somebody else stays.
        if (log.known && sameFile(log.path, log.device, log.inode))
            ::unlink(log.path.c_str());
        log.known = false;
    }
    m_lock = std::move(lock);
    HistoryFileContents contents;
    if (!m_db.open(m_filePath, &reason) || !initialise(start, &reason)
        || !HistoryFile::read(m_db, m_filePath, contents, &reason)) {
        // With the database closed and the lock given back, the next batch finds m_db not open and
        // comes here again.
        releaseDatabase();
        m_lock.release();
        status.state = HistoryState::Failed;
        status.detail = reason;
        return status;
    }
    noteLogFiles();
    logWarning("the history file \"" + m_filePath + "\" was deleted or replaced; counting goes on in the file now there");
    std::lock_guard<std::mutex> memory(m_mutex);
    // The figures in memory are replaced by those of the new file, so totals of the old one
    // disappear from the answers. m_pending stays, and the batch is written next.
    install(std::move(contents), start);
    status.startedAnew = true;
    // writeBatch goes on and returns a fresh Status, so the flag has to be set here for
    // flushLocked to carry it over. As both then agree on it, the flag alone causes no log line.
    m_status.startedAnew = true;
    return status;
}

// Must be called directly after the failing call, as it reads the connection's last error. The
// system's error number is looked at too, because a full disk or an exhausted quota can reach
// SQLite as a plain I/O error.
HistoryStore::Status HistoryStore::failure() const
{
    Status status;
    const int code = m_db.lastErrorCode();
    const int system = m_db.lastSystemError();
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        status.state = HistoryState::Busy;
    else if (code == SQLITE_FULL || system == ENOSPC || system == EDQUOT)
        status.state = HistoryState::DiskFull;
    else if (code == SQLITE_READONLY || system == EROFS)
        status.state = HistoryState::ReadOnly;
    else
        status.state = HistoryState::Failed;
    status.detail = describeError();
    return status;
}

std::string HistoryStore::describeError() const
{
    // SQLite calls a full disk met while writing its shared memory a
    // "disk I/O error"; what the user needs to hear is that the disk is full.
    const int system = m_db.lastSystemError();
    if (m_db.lastErrorCode() == SQLITE_FULL || system == ENOSPC || system == EDQUOT)
        return "the disk is full";
    return m_db.lastError();
}

// Needs m_mutex held. If memory has A as 0 and B as 1 and the file holds B and C, then B stays 1,
// C becomes 2 and numberOf is {1, 2}; A gets the new start, while B and C take theirs from the
// file.
void HistoryStore::install(HistoryFileContents contents, std::int64_t startOfNewDevices)
{
    // The devices keep their numbers: the file's are matched by key, and a
    // device the file does not know starts its statistics with it.
    HistoryData data;
    data.devices = m_data.devices;
    for (HistoryData::Device& device : data.devices)
        device.created = startOfNewDevices;
    std::vector<int> numberOf(contents.data.devices.size());
    m_fileDevices.clear();
    for (std::size_t i = 0; i < contents.data.devices.size(); ++i) {
        const HistoryData::Device& inFile = contents.data.devices[i];
        int number = data.find(inFile.identity.key);
        if (number < 0) {
            number = int(data.devices.size());
            data.devices.push_back(inFile);
        } else {
            data.devices[std::size_t(number)].created = inFile.created;
        }
        numberOf[i] = number;
        // Keeps the label as the file has it: if memory has a newer one, the difference makes
        // writeDevices renew it when the device is next in a batch.
        m_fileDevices[number] = {contents.fileIds[i], inFile.identity.label};
    }
    const auto renumber = [&numberOf](const HistoryTable& from, HistoryTable& into) {
        for (const auto& entry : from)
            into[{numberOf[std::size_t(entry.first.device)], entry.first.connectType, entry.first.start}] = entry.second;
    };
    renumber(contents.data.hours, data.hours);
    renumber(contents.data.days, data.days);
    for (const auto& reset : contents.data.resets)
        data.resets[{numberOf[std::size_t(reset.first.first)], reset.first.second}] = reset.second;
    // Swapped in at the end, since the lines above still read the old device list.
    m_data = std::move(data);
}

// Needs m_mutex held and the batch in the file. Moves the written traffic from pending to stored:
// if 100 bytes were written and 30 came in meanwhile, m_data gains 100 and 30 stay pending.
void HistoryStore::commit(const Batch& batch)
{
    for (const auto& entry : batch.hours) {
        const DeviceType deviceType(entry.first.device, entry.first.connectType);
        // A reset since the batch was taken has cleared this traffic already;
        // the file follows with the reset in the next batch.
        const auto generation = m_generations.find(deviceType);
        const auto taken = batch.generations.find(deviceType);
        // A type without an entry counts as generation 0. If the batch was taken at 0 and a reset
        // made it 1, adding the traffic would bring back what the reset cleared.
        if ((generation == m_generations.end() ? 0u : generation->second)
            != (taken == batch.generations.end() ? 0u : taken->second))
            continue;
        const Totals& traffic = entry.second.traffic;
        m_data.hours[entry.first] += traffic;
        m_data.days[{entry.first.device, entry.first.connectType, entry.second.dayStart}] += traffic;
        const auto pending = m_pending.find(entry.first);
        if (pending != m_pending.end()) {
            subtract(pending->second.traffic, traffic);
            if (pending->second.traffic.isZero())
                m_pending.erase(pending);
        }
    }
    // New resets are added at the back, so the ones just written are the first in the queue; later
    // ones stay.
    m_queuedResets.erase(m_queuedResets.begin(),
                         m_queuedResets.begin() + std::ptrdiff_t(std::min(batch.resets.size(), m_queuedResets.size())));
    for (const auto& device : batch.devices) {
        // A label changed during the write differs from the one written, and the device stays
        // marked for the next batch.
        if (m_data.devices[std::size_t(device.first)].identity.label == device.second.identity.label)
            m_devicesToWrite.erase(device.first);
    }
}

bool HistoryStore::hasPending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The same three queues that flushLocked looks at, so false means that a flush would have
    // nothing to write.
    return !m_pending.empty() || !m_queuedResets.empty() || !m_devicesToWrite.empty();
}

HistoryStore::Status HistoryStore::status() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

Totals HistoryStore::totalsSince(int device, int connectType, std::int64_t since) const
{
    // Rounded as in HistoryData::totalsSince, so stored and pending hours start at the same point.
    // Both are read under one lock, so a commit() cannot move traffic between them and have it
    // counted twice or missed.
    const std::int64_t fromHour = PeriodCalendar::hourStart(since);
    std::lock_guard<std::mutex> lock(m_mutex);
    Totals totals = m_data.totalsSince(device, connectType, since);
    for (auto it = m_pending.lower_bound({device, connectType, fromHour});
         it != m_pending.end() && it->first.device == device && it->first.connectType == connectType; ++it)
        totals += it->second.traffic;
    return totals;
}

std::vector<VornControl::HistoryEntry> HistoryStore::series(int device, int connectType,
                                                            VornControl::Resolution resolution, std::int64_t from,
                                                            int count) const
{
    // Built before the lock is taken, since laying out the buckets needs none of the shared data.
    HistorySeries series(resolution, from, count);
    const bool hourly = resolution == VornControl::Resolution::Hour;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data.addTo(series, resolution, device, connectType);
    // Goes through all pending hours of the device, because the map orders by type before time;
    // series.add drops those outside the buckets.
    for (auto it = m_pending.lower_bound({device, INT_MIN, INT64_MIN}); it != m_pending.end() && it->first.device == device;
         ++it) {
        const int type = it->first.connectType;
        if (connectType == VornControl::AllConnectTypes || type == connectType
            || (connectType == VornControl::CountedConnectTypes && type != VORN_CONNECT_TYPE_WLAN))
            series.add(hourly ? it->first.start : it->second.dayStart, it->second.traffic);
    }
    return series.entries();
}

// Takes effect in the answers at once, without waiting for a write in progress, as it needs
// m_mutex alone. Returns false and changes nothing when the store is not open.
bool HistoryStore::reset(int device, int connectType, std::int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    m_data.erase(device, connectType);
    m_pending.erase(m_pending.lower_bound({device, connectType, INT64_MIN}),
                    m_pending.upper_bound({device, connectType, INT64_MAX}));
    // Tells a flush under way that its copy of this type's traffic is out of date; commit() then
    // skips it.
    ++m_generations[{device, connectType}];
    // The queued entry clears the file with the next batch; the line after it lets lastResetTime
    // answer with the new time already.
    m_queuedResets.push_back({device, connectType, now});
    m_data.resets[{device, connectType}] = now;
    return true;
}

std::int64_t HistoryStore::lastResetTime(int device, int connectType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_data.lastResetTime(device, connectType);
}

} // namespace vorn
