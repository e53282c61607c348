// Thin owners of an SQLite connection and its prepared statements. Every
// value reaches SQL through a bound parameter.
#ifndef VORN_SQLITE_H
#define VORN_SQLITE_H

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vorn {

class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    bool isValid() const { return m_statement != nullptr; }
    // Resets the statement and binds the parameters from 1 on.
    SqliteStatement& reset();
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, const std::string& text);
    // True while a row is available; false at the end or on an error.
    bool step();
    // True when the statement ran to its end without an error.
    bool run();
    std::int64_t column(int index) const;
    bool isIntegerColumn(int index) const;
    std::string textColumn(int index) const;
    // True when the last step() reached the end of the rows.
    bool finished() const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_lastResult = 0;
};

class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    bool open(const std::string& path, std::string* error);
    // For reading only, without creating the file: SQLite's own locks keep
    // it consistent beside a connection that writes.
    bool openReadOnly(const std::string& path, std::string* error);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    // Runs fixed SQL without parameters (schema, pragmas, transactions).
    bool execute(const char* sql);
    SqliteStatement prepare(const char* sql);
    std::string lastError() const;
    // The primary result code of the last failure (SQLITE_BUSY ...) and the
    // errno behind it, 0 when there is none.
    int lastErrorCode() const;
    int lastSystemError() const;
    // How long a write waits for another program's lock before it fails busy.
    void setBusyTimeout(int milliseconds);
    bool isReadOnly() const;
    // Keeps the write-ahead log where it is at close, for a connection whose
    // path no longer leads to its file: its files must not be touched by name.
    void keepLogAtClose();

private:
    sqlite3* m_db = nullptr;
};

} // namespace vorn

#endif // VORN_SQLITE_H
