/*
 * Defines the tables of the history file and turns their rows into a HistoryData. Devices are read
 * first, because the rows of the other tables name a device by the file's id, which has to be
 * translated into an index in memory. HistorySnapshot wraps this for reading beside a running
 * store: it opens the file read-only, checks its schema version and tables, and reads everything
 * within one transaction.
 */
#include "HistoryFile.h"
#include "Log.h"

#include <algorithm>
#include <climits>
#include <map>

namespace vorn {

namespace HistoryFile {

// The info table is not created here: a file brought up from schema 2 has one already, so the
// store adds it by itself when it makes a new file.
const char* const CreateTables =
    "CREATE TABLE devices(id INTEGER PRIMARY KEY, identity TEXT NOT NULL UNIQUE, label TEXT NOT NULL,"
    " created INTEGER NOT NULL);"
    "CREATE TABLE hourly(device INTEGER NOT NULL, connect_type INTEGER NOT NULL, hour_start INTEGER NOT NULL,"
    " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " PRIMARY KEY(device, connect_type, hour_start)) WITHOUT ROWID;"
    "CREATE TABLE daily(device INTEGER NOT NULL, connect_type INTEGER NOT NULL, day_start INTEGER NOT NULL,"
    " up_bytes INTEGER NOT NULL, down_bytes INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " PRIMARY KEY(device, connect_type, day_start)) WITHOUT ROWID;"
    "CREATE TABLE resets(device INTEGER NOT NULL, connect_type INTEGER NOT NULL, reset_time INTEGER NOT NULL,"
    " PRIMARY KEY(device, connect_type)) WITHOUT ROWID;";

const char* const Tables[5] = {"devices", "hourly", "daily", "resets", "info"};

// Looks at names, not at columns. `error` must not be null, here and in read().
bool hasTables(SqliteDatabase& db, std::string* error)
{
    std::vector<std::string> present;
    SqliteStatement tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.step())
        present.push_back(tables.textColumn(0));
    // step() returns false at the end of the rows and on an error alike; finished() tells the two
    // apart.
    if (!tables.finished()) {
        *error = db.lastError();
        return false;
    }
    for (const char* name : Tables) {
        if (std::find(present.begin(), present.end(), name) == present.end()) {
            *error = std::string("the table \"") + name + "\" is missing";
            return false;
        }
    }
    return true;
}

// The contents are complete after true; after false they hold whatever was read up to the error.
bool read(SqliteDatabase& db, const std::string& path, HistoryFileContents& contents, std::string* error)
{
    contents = HistoryFileContents();
    std::map<std::int64_t, int> deviceOf; // the file's id, the index in memory
    SqliteStatement devices = db.prepare("SELECT id, identity, label, created FROM devices ORDER BY id");
    while (devices.step()) {
        HistoryData::Device device;
        device.identity.key = devices.textColumn(1);
        device.identity.label = devices.textColumn(2);
        device.created = devices.column(3);
        // File ids may have gaps: ids 1 and 5 become indices 0 and 1, and fileIds keeps 1 and 5 in
        // the same order for the way back.
        deviceOf[devices.column(0)] = int(contents.data.devices.size());
        contents.data.devices.push_back(device);
        contents.fileIds.push_back(devices.column(0));
    }
    if (!devices.finished()) {
        *error = db.lastError();
        return false;
    }

    // Rows that no version of this store writes (negative figures from a
    // damaged or edited file) are left out, counted.
    int impossible = 0;
    const auto readTable = [&](const char* sql, HistoryTable& into) {
        SqliteStatement rows = db.prepare(sql);
        while (rows.step()) {
            const auto device = deviceOf.find(rows.column(0));
            // The type must fit an int, or the cast below would change it into another type. All
            // six columns must be integers, as SQLite stores other kinds of value in an INTEGER
            // column too; the three figures must not be negative, since bytes become unsigned.
            bool valid = device != deviceOf.end() && rows.column(1) >= INT_MIN && rows.column(1) <= INT_MAX;
            for (int column = 0; column < 6; ++column)
                valid = valid && rows.isIntegerColumn(column) && (column < 3 || rows.column(column) >= 0);
            if (!valid) {
                ++impossible;
                continue;
            }
            Totals traffic;
            traffic.upBytes = static_cast<std::uint64_t>(rows.column(3));
            traffic.downBytes = static_cast<std::uint64_t>(rows.column(4));
            traffic.seconds = rows.column(5);
            // Assigning loses nothing: the table's primary key allows one row per device, type and
            // start.
            into[{device->second, static_cast<int>(rows.column(1)), rows.column(2)}] = traffic;
        }
        return rows.finished();
    };
    if (!readTable("SELECT device, connect_type, hour_start, up_bytes, down_bytes, seconds FROM hourly",
                   contents.data.hours)
        || !readTable("SELECT device, connect_type, day_start, up_bytes, down_bytes, seconds FROM daily",
                      contents.data.days)) {
        *error = db.lastError();
        return false;
    }

    SqliteStatement resets = db.prepare("SELECT device, connect_type, reset_time FROM resets");
    while (resets.step()) {
        const auto device = deviceOf.find(resets.column(0));
        if (device == deviceOf.end() || !resets.isIntegerColumn(2) || resets.column(1) < INT_MIN
            || resets.column(1) > INT_MAX) {
            // Added to the same count as the hours and days, so that one log line covers the file.
            ++impossible;
            continue;
        }
        contents.data.resets[{device->second, static_cast<int>(resets.column(1))}] = resets.column(2);
    }
    if (!resets.finished()) {
        *error = db.lastError();
        return false;
    }
    if (impossible > 0)
        logWarning(std::to_string(impossible) + " rows of \"" + path + "\" hold impossible values and are not counted");
    return true;
}

} // namespace HistoryFile

bool HistorySnapshot::open(const std::string& path, std::string* error)
{
    SqliteDatabase db;
    std::string reason;
    // Returns false so that a caller can report and leave in one statement; unlike the functions
    // above, open() accepts a null `error`.
    const auto refuse = [&](const std::string& why) {
        if (error)
            *error = "cannot read the history \"" + path + "\": " + why;
        return false;
    };
    if (!db.openReadOnly(path, &reason))
        return refuse(reason);
    // A writer holds the file only for the moment of a batch.
    db.setBusyTimeout(3000);
    // One read transaction: every table as of the same batch.
    if (!db.execute("BEGIN"))
        return refuse(db.lastError());
    SqliteStatement version = db.prepare("PRAGMA user_version");
    if (!version.step())
        return refuse(db.lastError());
    const std::int64_t schema = version.column(0);
    version = SqliteStatement();
    // Zero is what SQLite reports for a database whose user_version was never set.
    if (schema == 0)
        return refuse("it is not a history database");
    if (schema > HistoryFile::SchemaVersion)
        return refuse("it was written by a newer version of the device software (schema " + std::to_string(schema)
                      + ")");
    // An update would have to write, which this read-only connection cannot do.
    if (schema < HistoryFile::SchemaVersion)
        return refuse("it is of an older version; start netinfo-host once to update it");
    if (!HistoryFile::hasTables(db, &reason) || !HistoryFile::read(db, path, m_contents, &reason))
        return refuse(reason);
    // The contents are in memory by now; this just ends the read.
    db.execute("COMMIT");
    return true;
}

} // namespace vorn
