// The device's statistics history: one SQLite file holding the traffic of
// every hour and, to keep reports cheap, of every day, per connect type, and
// the time of each connect type's last reset.
//
// The file is locked for this process alone while it is open. The history
// is also kept in memory, and every question is answered from there, so a
// caller never waits for the file. Traffic and resets are collected in
// memory and written in one transaction per flush(), so a crash loses at
// most what came in since the last flush; what cannot be written (the file
// busy, read-only, deleted, the disk full) stays collected, counts in the
// answers and is written by a later flush. Thread-safe.
#ifndef VORN_HISTORYSTORE_H
#define VORN_HISTORYSTORE_H

#include "FileLock.h"
#include "Sqlite.h"
#include "control/VornSdkControl.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

// Sums of traffic stop at the top instead of wrapping round to small numbers.
inline std::uint64_t addSaturating(std::uint64_t a, std::uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

inline std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    if (b > 0 && a > INT64_MAX - b)
        return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b)
        return INT64_MIN;
    return a + b;
}

struct Totals
{
    std::uint64_t upBytes = 0;
    std::uint64_t downBytes = 0;
    std::int64_t seconds = 0;

    Totals& operator+=(const Totals& other)
    {
        upBytes = addSaturating(upBytes, other.upBytes);
        downBytes = addSaturating(downBytes, other.downBytes);
        seconds = addSaturating(seconds, other.seconds);
        return *this;
    }
    bool isZero() const { return upBytes == 0 && downBytes == 0 && seconds == 0; }
};

class HistoryStore
{
public:
    // Version 1 kept one connection kind and no day totals.
    static constexpr int SchemaVersion = 2;
    // How long a flush waits for another program's lock on the file: briefly
    // while running, since the next flush tries again, longer for the last.
    static constexpr int kBusyWaitMs = 250;
    static constexpr int kBusyWaitAtCloseMs = 3000;

    struct Status
    {
        VornControl::HistoryState state = VornControl::HistoryState::Writing;
        std::string detail;
        bool startedAnew = false; // the file was deleted or replaced, and a new one used
    };

    HistoryStore() = default;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;
    ~HistoryStore();

    // Locks the file, opens or creates it, checks it whole and migrates an
    // older schema; `now` becomes the start of the statistics of a new file.
    // A file in use by another process, one that cannot be written, a
    // damaged or foreign one is refused with a message and left as it is.
    bool open(const std::string& path, std::int64_t now, std::string* error);
    // Writes what is collected and lets go of the file. The history stays in
    // memory and still answers.
    void close();
    bool isOpen() const;
    std::string path() const;

    // Counts traffic and connected seconds into the local hour of `time`.
    void add(int connectType, std::int64_t time, const Totals& traffic);
    // Writes what add() and reset() collected; false when it stays collected
    // (status() says why).
    bool flush(int busyWaitMs = kBusyWaitMs);
    bool hasPending() const;
    Status status() const;

    // Everything counted from the local hour that contains `since` on.
    Totals totalsSince(int connectType, std::int64_t since) const;
    // Clears the connect type's history and records `now` as its reset
    // time, at once in the answers and in the file with the next flush.
    // False when the store is not open.
    bool reset(int connectType, std::int64_t now);
    // The last reset, or the start of the statistics when there was none.
    std::int64_t lastResetTime(int connectType) const;

private:
    using Key = std::pair<int, std::int64_t>; // connect type, hour or day start
    struct PendingHour
    {
        std::int64_t dayStart = 0;
        Totals traffic;
    };
    struct Reset
    {
        int connectType = 0;
        std::int64_t time = 0;
    };
    // What one flush writes.
    struct Batch
    {
        std::map<Key, PendingHour> hours;
        std::vector<Reset> resets;
        std::map<int, unsigned> generations; // of the connect types' resets
    };
    // What a file holds.
    struct Contents
    {
        std::map<Key, Totals> hours;
        std::map<Key, Totals> days;
        std::map<int, std::int64_t> resets;
        std::int64_t statisticsStart = 0;
    };

    // The file; these run with m_writeMutex held.
    bool attach(const std::string& path, std::int64_t now, Contents& contents, std::string* error);
    bool initialise(std::int64_t now, std::string* error);
    bool createSchema(std::int64_t now);
    bool migrateFrom(int version);
    bool migrateFrom1();
    bool hasTables(std::string* error);
    bool prepareStatements(std::string* error);
    bool readContents(Contents& contents, std::string* error);
    void releaseDatabase();
    bool flushLocked(int busyWaitMs);
    Status writeBatch(const Batch& batch, int busyWaitMs);
    Status reattach(const Batch& batch);
    Status failure() const;
    std::string describeError() const;
    void noteLogFiles();

    // The memory; these run with m_mutex held.
    void install(Contents contents);
    void commit(const Batch& batch);

    mutable std::mutex m_writeMutex; // the file, taken before m_mutex
    FileLock m_lock;
    SqliteDatabase m_db;
    std::string m_filePath;
    bool m_closed = true;
    // The write-ahead log and shared memory beside the file, as last seen.
    struct LogFile
    {
        std::string path;
        bool known = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    LogFile m_logFiles[2];
    SqliteStatement m_addHour;
    SqliteStatement m_addDay;
    SqliteStatement m_clearHours;
    SqliteStatement m_clearDays;
    SqliteStatement m_setReset;

    mutable std::mutex m_mutex; // the memory; never held while the file is waited for
    std::string m_path;
    bool m_open = false;
    std::map<Key, Totals> m_storedHours;
    std::map<Key, Totals> m_storedDays;
    std::map<int, std::int64_t> m_resets;
    std::int64_t m_statisticsStart = 0;
    std::map<Key, PendingHour> m_pending;
    std::vector<Reset> m_queuedResets;
    std::map<int, unsigned> m_generations;
    Status m_status;

    // The local hour and day of the last add(), so that a tick needs no
    // time-zone arithmetic.
    std::int64_t m_cachedHourStart = 0;
    std::int64_t m_cachedHourEnd = 0;
    std::int64_t m_cachedDayStart = 0;
};

} // namespace vorn

#endif // VORN_HISTORYSTORE_H
