// A history file with known traffic, written the way the device's store
// lays it out (schema 3: devices, hourly and daily rows, resets, info), for
// the host's history window and report to read.
#ifndef KNOWNHISTORY_H
#define KNOWNHISTORY_H

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

// Builds an SQLite history file from the traffic a test hands it, adding each amount to an hourly
// and a daily row. The constructor creates the tables, addDevice() gives the number that add()
// needs, and begin() and commit() may enclose many rows. One flag joins the steps: after the first
// failure later calls write nothing, so a single isOk() at the end covers them all.
class KnownHistory
{
public:
    // The path must not already hold these tables: CREATE TABLE then fails and isOk() is false.
    explicit KnownHistory(const QString& path)
    {
        m_ok = sqlite3_open(path.toUtf8().constData(), &m_db) == SQLITE_OK
            && run("CREATE TABLE devices(id INTEGER PRIMARY KEY, identity TEXT NOT NULL UNIQUE, label TEXT NOT NULL,"
                   " created INTEGER NOT NULL);"
                   "CREATE TABLE hourly(device INTEGER NOT NULL, connect_type INTEGER NOT NULL,"
                   " hour_start INTEGER NOT NULL, up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL,"
                   " seconds INTEGER NOT NULL, PRIMARY KEY(device, connect_type, hour_start)) WITHOUT ROWID;"
                   "CREATE TABLE daily(device INTEGER NOT NULL, connect_type INTEGER NOT NULL,"
                   " day_start INTEGER NOT NULL, up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL,"
                   " seconds INTEGER NOT NULL, PRIMARY KEY(device, connect_type, day_start)) WITHOUT ROWID;"
                   "CREATE TABLE resets(device INTEGER NOT NULL, connect_type INTEGER NOT NULL,"
                   " reset_time INTEGER NOT NULL, PRIMARY KEY(device, connect_type)) WITHOUT ROWID;"
                   "CREATE TABLE info(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                   "INSERT INTO info VALUES('statistics_start', 0);"
                   "PRAGMA user_version = 3;");
    }
    // Closing with a transaction still open rolls it back, so rows added after begin() are lost
    // without commit().
    ~KnownHistory() { sqlite3_close(m_db); }
    bool isOk() const { return m_ok; }
    // Many rows in one transaction.
    void begin() { m_ok = m_ok && run(QStringLiteral("BEGIN")); }
    void commit() { m_ok = m_ok && run(QStringLiteral("COMMIT")); }

    // The device's number in the file.
    int addDevice(const QString& identity, const QString& label, qint64 created)
    {
        m_ok = m_ok
            && run(QStringLiteral("INSERT INTO devices(identity, label, created) VALUES('%1', '%2', %3)")
                       .arg(identity, label)
                       .arg(created));
        // The id column is an INTEGER PRIMARY KEY and so is the rowid; the first device gets 1. A
        // repeated identity breaks the UNIQUE rule, and the number returned is then not that of a
        // new device, so check isOk().
        return int(sqlite3_last_insert_rowid(m_db));
    }

    // Traffic in the local hour that holds `time`, and in its day.
    void add(int device, qint64 time, quint64 up, quint64 down, qint64 seconds, int connectType = 0)
    {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(time);
        // Traffic at 14:35 local time goes to the hourly row of 14:00 and the daily row of 00:00,
        // both stored as epoch seconds.
        const qint64 hour = QDateTime(local.date(), QTime(local.time().hour(), 0)).toSecsSinceEpoch();
        const qint64 day = QDateTime(local.date(), QTime(0, 0)).toSecsSinceEpoch();
        m_ok = m_ok && addRow("hourly", "hour_start", device, connectType, hour, up, down, seconds)
            && addRow("daily", "day_start", device, connectType, day, up, down, seconds);
    }

private:
    // Adds to a row that exists: 100 and then 50 bytes up in the same hour give one row with 150.
    // Another connection type gets its own row.
    bool addRow(const char* table, const char* key, int device, int connectType, qint64 start, quint64 up,
                quint64 down, qint64 seconds)
    {
        return run(QStringLiteral("INSERT INTO %1(device, connect_type, %2, up_bytes, down_bytes, seconds)"
                                  " VALUES(%3, %4, %5, %6, %7, %8) ON CONFLICT(device, connect_type, %2) DO UPDATE"
                                  " SET up_bytes = up_bytes + excluded.up_bytes,"
                                  " down_bytes = down_bytes + excluded.down_bytes, seconds = seconds + excluded.seconds")
                       .arg(QLatin1String(table), QLatin1String(key))
                       .arg(device)
                       .arg(connectType)
                       .arg(start)
                       .arg(up)
                       .arg(down)
                       .arg(seconds));
    }

    // Runs several statements separated by semicolons and stops at the first that fails.
    bool run(const QString& sql)
    {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3* m_db = nullptr;
    bool m_ok = false;
};

#endif // KNOWNHISTORY_H
