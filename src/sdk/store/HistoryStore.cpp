#include "HistoryStore.h"
#include "Log.h"
#include "PeriodCalendar.h"

#include <vector>

namespace vorn {

namespace {

const char* const kCreateSchema =
    "CREATE TABLE hourly(connect_type INTEGER NOT NULL, hour_start INTEGER NOT NULL,"
    " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " PRIMARY KEY(connect_type, hour_start)) WITHOUT ROWID;"
    "CREATE TABLE daily(connect_type INTEGER NOT NULL, day_start INTEGER NOT NULL,"
    " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " PRIMARY KEY(connect_type, day_start)) WITHOUT ROWID;"
    "CREATE TABLE resets(connect_type INTEGER PRIMARY KEY, reset_time INTEGER NOT NULL);";

const char* const kAddHour =
    "INSERT INTO hourly(connect_type, hour_start, up_bytes, down_bytes, seconds) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(connect_type, hour_start) DO UPDATE SET up_bytes = MIN(up_bytes + excluded.up_bytes, 9223372036854775807),"
    " down_bytes = MIN(down_bytes + excluded.down_bytes, 9223372036854775807), seconds = MIN(seconds + excluded.seconds, 9223372036854775807)";
const char* const kAddDay =
    "INSERT INTO daily(connect_type, day_start, up_bytes, down_bytes, seconds) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(connect_type, day_start) DO UPDATE SET up_bytes = MIN(up_bytes + excluded.up_bytes, 9223372036854775807),"
    " down_bytes = MIN(down_bytes + excluded.down_bytes, 9223372036854775807), seconds = MIN(seconds + excluded.seconds, 9223372036854775807)";
const char* const kSumDays =
    "SELECT COALESCE(SUM(up_bytes), 0), COALESCE(SUM(down_bytes), 0), COALESCE(SUM(seconds), 0)"
    " FROM daily WHERE connect_type = ?1 AND day_start >= ?2";
const char* const kSumHours =
    "SELECT COALESCE(SUM(up_bytes), 0), COALESCE(SUM(down_bytes), 0), COALESCE(SUM(seconds), 0)"
    " FROM hourly WHERE connect_type = ?1 AND hour_start >= ?2 AND hour_start < ?3";

// SQLite integers are signed: byte counts stop at their top.
std::int64_t toSql(std::uint64_t value)
{
    return value > std::uint64_t(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(value);
}

} // namespace

HistoryStore::~HistoryStore()
{
    close();
}

bool HistoryStore::open(const std::string& path, std::int64_t now, std::string* error)
{
    close();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string reason;
    if (!m_db.open(path, &reason)) {
        if (error)
            *error = "cannot open the history database \"" + path + "\": " + reason;
        return false;
    }
    m_path = path;
    if (!initialise(now, &reason)) {
        if (error)
            *error = "cannot use the history database \"" + path + "\": " + reason;
        releaseDatabase();
        return false;
    }
    return true;
}

bool HistoryStore::initialise(std::int64_t now, std::string* error)
{
    // Another process may hold the file for a moment while it writes.
    SqliteStatement busy = m_db.prepare("PRAGMA busy_timeout = 2000");
    busy.run();

    SqliteStatement check = m_db.prepare("PRAGMA quick_check");
    if (!check.step()) {
        *error = m_db.lastError();
        return false;
    }
    if (check.textColumn(0) != "ok") {
        *error = "the file is damaged (" + check.textColumn(0) + ")";
        return false;
    }
    check = SqliteStatement();

    SqliteStatement versionQuery = m_db.prepare("PRAGMA user_version");
    if (!versionQuery.step()) {
        *error = m_db.lastError();
        return false;
    }
    const int version = static_cast<int>(versionQuery.column(0));
    versionQuery = SqliteStatement();

    if (version > SchemaVersion) {
        *error = "it was written by a newer version of the device software (schema "
            + std::to_string(version) + ")";
        return false;
    }
    if (version == 0) {
        SqliteStatement tables = m_db.prepare("SELECT COUNT(*) FROM sqlite_master");
        if (!tables.step()) {
            *error = m_db.lastError();
            return false;
        }
        if (tables.column(0) != 0) {
            *error = "the file holds other data and is not a history database";
            return false;
        }
        if (!createSchema(now)) {
            *error = "cannot create the tables: " + m_db.lastError();
            return false;
        }
    }
    for (int from = version == 0 ? SchemaVersion : version; from < SchemaVersion; ++from) {
        if (!migrateFrom(from)) {
            *error = "cannot update it from schema " + std::to_string(from) + ": " + m_db.lastError();
            return false;
        }
    }
    // Only now that the file is known to be ours may its journal change. A
    // committed batch survives a killed process; the checkpoints that follow
    // write it into the file.
    SqliteStatement journal = m_db.prepare("PRAGMA journal_mode = WAL");
    journal.run();
    m_db.execute("PRAGMA synchronous = NORMAL");

    if (!prepareStatements() || !loadStartAndResets()) {
        *error = m_db.lastError();
        return false;
    }
    return true;
}

bool HistoryStore::createSchema(std::int64_t now)
{
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return false;
    bool ok = m_db.execute(kCreateSchema)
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

bool HistoryStore::migrateFrom(int version)
{
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return false;
    bool ok = false;
    switch (version) {
    case 1:
        ok = migrateFrom1();
        break;
    default:
        break;
    }
    ok = ok && m_db.execute("COMMIT");
    if (!ok)
        m_db.execute("ROLLBACK");
    return ok;
}

// Version 1: traffic(hour_start, up_bytes, down_bytes, seconds) for the dial-up
// connection only, and info keys 'created' and 'last_reset'.
bool HistoryStore::migrateFrom1()
{
    if (!m_db.execute(kCreateSchema))
        return false;
    if (!m_db.execute("INSERT INTO hourly(connect_type, hour_start, up_bytes, down_bytes, seconds)"
                      " SELECT 0, hour_start, up_bytes, down_bytes, seconds FROM traffic"))
        return false;

    SqliteStatement hours = m_db.prepare("SELECT hour_start, up_bytes, down_bytes, seconds FROM hourly");
    SqliteStatement addDay = m_db.prepare(kAddDay);
    while (hours.step()) {
        const std::int64_t hourStart = hours.column(0);
        addDay.reset().bind(1, 0).bind(2, PeriodCalendar::dayStart(hourStart))
            .bind(3, hours.column(1)).bind(4, hours.column(2)).bind(5, hours.column(3));
        if (!addDay.run())
            return false;
    }
    if (!hours.finished())
        return false;

    return m_db.execute("INSERT INTO resets(connect_type, reset_time)"
                        " SELECT 0, value FROM info WHERE key = 'last_reset'")
        && m_db.execute("UPDATE info SET key = 'statistics_start' WHERE key = 'created'")
        && m_db.execute("DELETE FROM info WHERE key = 'last_reset'")
        && m_db.execute("DROP TABLE traffic")
        && m_db.execute("PRAGMA user_version = 2");
}

bool HistoryStore::prepareStatements()
{
    m_addHour = m_db.prepare(kAddHour);
    m_addDay = m_db.prepare(kAddDay);
    m_sumDays = m_db.prepare(kSumDays);
    m_sumHours = m_db.prepare(kSumHours);
    m_clearHours = m_db.prepare("DELETE FROM hourly WHERE connect_type = ?1");
    m_clearDays = m_db.prepare("DELETE FROM daily WHERE connect_type = ?1");
    m_setReset = m_db.prepare("INSERT OR REPLACE INTO resets(connect_type, reset_time) VALUES(?1, ?2)");
    return m_addHour.isValid() && m_addDay.isValid() && m_sumDays.isValid() && m_sumHours.isValid()
        && m_clearHours.isValid() && m_clearDays.isValid() && m_setReset.isValid();
}

bool HistoryStore::loadStartAndResets()
{
    SqliteStatement start = m_db.prepare("SELECT value FROM info WHERE key = 'statistics_start'");
    if (!start.isValid())
        return false;
    m_statisticsStart = start.step() ? start.column(0) : 0;

    m_resets.clear();
    SqliteStatement resets = m_db.prepare("SELECT connect_type, reset_time FROM resets");
    if (!resets.isValid())
        return false;
    while (resets.step())
        m_resets[static_cast<int>(resets.column(0))] = resets.column(1);
    return true;
}

void HistoryStore::close()
{
    flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pending.empty())
        logWarning("the last " + std::to_string(m_pending.size()) + " hours of traffic could not be written to \""
                   + m_path + "\"");
    m_pending.clear();
    releaseDatabase();
}

void HistoryStore::releaseDatabase()
{
    m_addHour = SqliteStatement();
    m_addDay = SqliteStatement();
    m_sumDays = SqliteStatement();
    m_sumHours = SqliteStatement();
    m_clearHours = SqliteStatement();
    m_clearDays = SqliteStatement();
    m_setReset = SqliteStatement();
    m_db.close();
}

bool HistoryStore::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_db.isOpen();
}

std::string HistoryStore::path() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void HistoryStore::add(int connectType, std::int64_t time, const Totals& traffic)
{
    if (traffic.upBytes == 0 && traffic.downBytes == 0 && traffic.seconds == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (time < m_cachedHourStart || time >= m_cachedHourEnd) {
        m_cachedHourStart = PeriodCalendar::hourStart(time);
        m_cachedHourEnd = m_cachedHourStart + 3600;
        m_cachedDayStart = PeriodCalendar::dayStart(m_cachedHourStart);
    }
    PendingHour& hour = m_pending[{connectType, m_cachedHourStart}];
    hour.dayStart = m_cachedDayStart;
    hour.traffic += traffic;
}

bool HistoryStore::flush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending.empty() || !m_db.isOpen())
        return m_pending.empty();
    if (!m_db.execute("BEGIN IMMEDIATE")) {
        logWarning("cannot write the traffic history to \"" + m_path + "\": " + m_db.lastError());
        return false;
    }
    if (!writePending() || !m_db.execute("COMMIT")) {
        logWarning("cannot write the traffic history to \"" + m_path + "\": " + m_db.lastError()
                   + "; it is kept for the next attempt");
        m_db.execute("ROLLBACK");
        return false;
    }
    m_pending.clear();
    return true;
}

bool HistoryStore::writePending()
{
    for (const auto& entry : m_pending) {
        const int connectType = entry.first.first;
        const Totals& traffic = entry.second.traffic;
        if (!m_addHour.reset().bind(1, connectType).bind(2, entry.first.second)
                 .bind(3, toSql(traffic.upBytes)).bind(4, toSql(traffic.downBytes)).bind(5, traffic.seconds).run())
            return false;
        if (!m_addDay.reset().bind(1, connectType).bind(2, entry.second.dayStart)
                 .bind(3, toSql(traffic.upBytes)).bind(4, toSql(traffic.downBytes)).bind(5, traffic.seconds).run())
            return false;
    }
    return true;
}

bool HistoryStore::hasPending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_pending.empty();
}

Totals HistoryStore::totalsSince(int connectType, std::int64_t since) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Totals totals = storedSince(connectType, since);
    const std::int64_t fromHour = PeriodCalendar::hourStart(since);
    for (auto it = m_pending.lower_bound({connectType, fromHour}); it != m_pending.end() && it->first.first == connectType; ++it)
        totals += it->second.traffic;
    return totals;
}

Totals HistoryStore::storedSince(int connectType, std::int64_t since) const
{
    if (!m_db.isOpen())
        return Totals();
    // Whole days from the first midnight on, the hours before it one by one.
    const std::int64_t fromHour = PeriodCalendar::hourStart(since);
    const std::int64_t fromDay = PeriodCalendar::dayStart(since);
    std::int64_t firstWholeDay = fromDay;
    Totals totals;
    if (fromHour != fromDay) {
        firstWholeDay = PeriodCalendar::nextDayStart(fromDay);
        m_sumHours.reset().bind(1, connectType).bind(2, fromHour).bind(3, firstWholeDay);
        totals += sum(m_sumHours);
    }
    m_sumDays.reset().bind(1, connectType).bind(2, firstWholeDay);
    totals += sum(m_sumDays);
    return totals;
}

Totals HistoryStore::sum(SqliteStatement& statement) const
{
    Totals totals;
    if (statement.step()) {
        totals.upBytes = static_cast<std::uint64_t>(statement.column(0));
        totals.downBytes = static_cast<std::uint64_t>(statement.column(1));
        totals.seconds = statement.column(2);
    } else {
        logWarning("cannot read the traffic history from \"" + m_path + "\": " + m_db.lastError());
    }
    statement.reset();
    return totals;
}

bool HistoryStore::reset(int connectType, std::int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db.isOpen() || !m_db.execute("BEGIN IMMEDIATE"))
        return false;
    const bool ok = m_clearHours.reset().bind(1, connectType).run()
        && m_clearDays.reset().bind(1, connectType).run()
        && m_setReset.reset().bind(1, connectType).bind(2, now).run()
        && m_db.execute("COMMIT");
    if (!ok) {
        logWarning("cannot reset the statistics in \"" + m_path + "\": " + m_db.lastError());
        m_db.execute("ROLLBACK");
        return false;
    }
    for (auto it = m_pending.lower_bound({connectType, INT64_MIN}); it != m_pending.end() && it->first.first == connectType;)
        it = m_pending.erase(it);
    m_resets[connectType] = now;
    return true;
}

std::int64_t HistoryStore::lastResetTime(int connectType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_resets.find(connectType);
    return found != m_resets.end() ? found->second : m_statisticsStart;
}

} // namespace vorn
