/*
 * Runs SQL through SQLite's C interface and frees the handles it gets from it. A connection is
 * opened first, hands out prepared statements, and each statement then cycles through reset, bind
 * and step or run. Failures come back as return values, not exceptions; a statement keeps its last
 * result code, while error text and errno are asked of the connection. Calls on an empty statement
 * or closed connection do nothing or return a fallback value.
 */
#include "Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace vorn {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
{
    m_lastResult = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    if (m_lastResult != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_lastResult(other.m_lastResult)
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_lastResult = other.m_lastResult;
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::reset()
{
    // SQLite's reset alone keeps the old bindings; clearing them makes a parameter that isn't
    // bound again NULL instead of the previous row's value.
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index, static_cast<sqlite3_int64>(value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before the
    // statement runs.
    if (m_statement)
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::step()
{
    if (!m_statement) {
        m_lastResult = SQLITE_MISUSE;
        return false;
    }
    m_lastResult = sqlite3_step(m_statement);
    return m_lastResult == SQLITE_ROW;
}

bool SqliteStatement::run()
{
    // Rows are discarded; the loop ends at SQLITE_DONE or at an error.
    while (step()) {
    }
    const bool done = m_lastResult == SQLITE_DONE;
    // Resetting at once ends the statement's hold on its locks. The outcome was taken before, and
    // m_lastResult stays as it was, so finished() still answers for this run.
    if (m_statement)
        sqlite3_reset(m_statement);
    return done;
}

bool SqliteStatement::finished() const
{
    // Tells the two reasons for a false step() apart: end of rows or an error.
    return m_lastResult == SQLITE_DONE;
}

std::int64_t SqliteStatement::column(int index) const
{
    return m_statement ? static_cast<std::int64_t>(sqlite3_column_int64(m_statement, index)) : 0;
}

bool SqliteStatement::isIntegerColumn(int index) const
{
    return m_statement && sqlite3_column_type(m_statement, index) == SQLITE_INTEGER;
}

std::string SqliteStatement::textColumn(int index) const
{
    if (!m_statement)
        return std::string();
    const unsigned char* text = sqlite3_column_text(m_statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

namespace {

bool openWith(sqlite3*& db, const std::string& path, int flags, std::string* error)
{
    // NOMUTEX drops SQLite's own locking of the connection, so callers must keep two threads from
    // using it or its statements at once.
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        return true;
    }
    // A failed open usually still yields a handle; its message must be copied before the handle is
    // closed.
    if (error)
        *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
}

} // namespace

bool SqliteDatabase::open(const std::string& path, std::string* error)
{
    close();
    return openWith(m_db, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

bool SqliteDatabase::openReadOnly(const std::string& path, std::string* error)
{
    close();
    return openWith(m_db, path, SQLITE_OPEN_READONLY, error);
}

void SqliteDatabase::close()
{
    if (m_db) {
        // With close_v2, statements still alive keep the connection going until the last is
        // finalized, so either may be destroyed first.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteDatabase::execute(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::prepare(const char* sql)
{
    return m_db ? SqliteStatement(m_db, sql) : SqliteStatement();
}

std::string SqliteDatabase::lastError() const
{
    return m_db ? sqlite3_errmsg(m_db) : "the database is not open";
}

int SqliteDatabase::lastErrorCode() const
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xff = 5, SQLITE_BUSY.
    return m_db ? sqlite3_errcode(m_db) & 0xff : SQLITE_MISUSE;
}

int SqliteDatabase::lastSystemError() const
{
    return m_db ? sqlite3_system_errno(m_db) : 0;
}

void SqliteDatabase::setBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

bool SqliteDatabase::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqliteDatabase::keepLogAtClose()
{
    // Must be set before close(), since the last connection to close normally deletes the log.
    int persist = 1;
    if (m_db)
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

} // namespace vorn
