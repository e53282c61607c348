// The device's statistics history: one SQLite file holding the traffic of
// every hour and, to keep reports cheap, of every day, per connect type, and
// the time of each connect type's last reset. Traffic is collected in memory
// and written in one transaction per flush(), so a crash loses at most what
// came in since the last flush. Thread-safe.
#ifndef VORN_HISTORYSTORE_H
#define VORN_HISTORYSTORE_H

#include "Sqlite.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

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
};

class HistoryStore
{
public:
    // Version 1 kept one connection kind and no day totals.
    static constexpr int SchemaVersion = 2;

    HistoryStore() = default;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;
    ~HistoryStore();

    // Opens or creates the file and migrates an older schema; `now` becomes
    // the start of the statistics of a new file.
    bool open(const std::string& path, std::int64_t now, std::string* error);
    // Flushes and closes.
    void close();
    bool isOpen() const;
    std::string path() const;

    // Counts traffic and connected seconds into the local hour of `time`.
    void add(int connectType, std::int64_t time, const Totals& traffic);
    // Writes what add() collected; on failure it stays collected.
    bool flush();
    bool hasPending() const;

    // Everything counted from the local hour that contains `since` on.
    Totals totalsSince(int connectType, std::int64_t since) const;
    // Clears the connect type's history and records `now` as its reset time.
    bool reset(int connectType, std::int64_t now);
    // The last reset, or the start of the statistics when there was none.
    std::int64_t lastResetTime(int connectType) const;

private:
    struct PendingHour
    {
        std::int64_t dayStart = 0;
        Totals traffic;
    };
    using HourKey = std::pair<int, std::int64_t>; // connect type, hour start

    bool initialise(std::int64_t now, std::string* error);
    bool createSchema(std::int64_t now);
    bool migrateFrom(int version);
    bool migrateFrom1();
    bool prepareStatements();
    void releaseDatabase();
    bool loadStartAndResets();
    bool writePending();
    Totals storedSince(int connectType, std::int64_t since) const;
    Totals sum(SqliteStatement& statement) const;

    mutable std::mutex m_mutex;
    std::string m_path;
    SqliteDatabase m_db;
    mutable SqliteStatement m_addHour;
    mutable SqliteStatement m_addDay;
    mutable SqliteStatement m_sumDays;
    mutable SqliteStatement m_sumHours;
    mutable SqliteStatement m_clearHours;
    mutable SqliteStatement m_clearDays;
    mutable SqliteStatement m_setReset;

    std::map<HourKey, PendingHour> m_pending;
    std::map<int, std::int64_t> m_resets;
    std::int64_t m_statisticsStart = 0;

    // The local hour and day of the last add(), so that a tick needs no
    // time-zone arithmetic.
    std::int64_t m_cachedHourStart = 0;
    std::int64_t m_cachedHourEnd = 0;
    std::int64_t m_cachedDayStart = 0;
};

} // namespace vorn

#endif // VORN_HISTORYSTORE_H
