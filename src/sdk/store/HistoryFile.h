// The history file's schema and how a file of it is read into memory: by the
// store that owns the file, and read-only beside it (the host's report).
//
// Schema 3:
//   devices(id, identity, label, created)   one row per device; created is
//                                           the start of its statistics
//   hourly(device, connect_type, hour_start, up_bytes, down_bytes, seconds)
//   daily(device, connect_type, day_start, up_bytes, down_bytes, seconds)
//   resets(device, connect_type, reset_time)
//   info(key, value)                        'statistics_start' of the file
// Times are seconds since 1970 UTC; an hour or a day is stored under its
// local start.
#ifndef VORN_HISTORYFILE_H
#define VORN_HISTORYFILE_H

#include "HistoryData.h"
#include "Sqlite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// What a file holds, and the file's own number of each device.
struct HistoryFileContents
{
    HistoryData data;
    std::vector<std::int64_t> fileIds; // of data.devices, in their order
};

namespace HistoryFile {

constexpr int SchemaVersion = 3;
extern const char* const CreateTables;
extern const char* const Tables[5];

// Reads a file of the current schema. Rows that no version of the store
// writes (negative figures, a device that is not in the file) are left out
// and counted in a log line naming `path`.
bool read(SqliteDatabase& db, const std::string& path, HistoryFileContents& contents, std::string* error);
// False and what is missing when a table of the schema is not there.
bool hasTables(SqliteDatabase& db, std::string* error);

} // namespace HistoryFile

// A history file as its last written batch left it, read without its lock:
// beside a store that uses it, SQLite's own locking keeps the reading
// consistent, and the file is never written.
class HistorySnapshot
{
public:
    bool open(const std::string& path, std::string* error);
    const HistoryData& data() const { return m_contents.data; }

private:
    HistoryFileContents m_contents;
};

} // namespace vorn

#endif // VORN_HISTORYFILE_H
