// The devices' statistics history: one SQLite file holding, for every device
// apart, the traffic of every hour and, to keep reports cheap, of every day,
// per connect type, and the time of each one's last reset.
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
#include "HistoryData.h"
#include "HistoryFile.h"
#include "Sqlite.h"
#include "control/VornSdkControl.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class HistoryStore
{
public:
    // Version 1 kept one connection kind and no day totals, version 2 one
    // history for all devices.
    static constexpr int SchemaVersion = HistoryFile::SchemaVersion;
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

    // The device's number for the calls below, the same for as long as the
    // store lives. A device the history does not know yet starts its
    // statistics at `now`; a known one takes the new name.
    int device(const DeviceIdentity& identity, std::int64_t now);
    std::vector<HistoryData::Device> devices() const;

    // Counts traffic and connected seconds into the local hour of `time`.
    void add(int device, int connectType, std::int64_t time, const Totals& traffic);
    // Writes what add() and reset() collected; false when it stays collected
    // (status() says why).
    bool flush(int busyWaitMs = kBusyWaitMs);
    bool hasPending() const;
    Status status() const;

    // Everything counted from the local hour that contains `since` on.
    Totals totalsSince(int device, int connectType, std::int64_t since) const;
    // `count` buckets from the one that holds `from`, of one connect type, of
    // all (VornControl::AllConnectTypes) or of those counted against the
    // limits (CountedConnectTypes), what is not written yet included.
    std::vector<VornControl::HistoryEntry> series(int device, int connectType, VornControl::Resolution resolution,
                                                  std::int64_t from, int count) const;
    // Clears the device's connect type and records `now` as its reset time,
    // at once in the answers and in the file with the next flush. False when
    // the store is not open.
    bool reset(int device, int connectType, std::int64_t now);
    // The last reset, or the start of the device's statistics when there was none.
    std::int64_t lastResetTime(int device, int connectType) const;

private:
    struct PendingHour
    {
        std::int64_t dayStart = 0;
        Totals traffic;
    };
    struct Reset
    {
        int device = 0;
        int connectType = 0;
        std::int64_t time = 0;
    };
    typedef std::pair<int, int> DeviceType; // device, connect type
    // What one flush writes.
    struct Batch
    {
        std::map<HistoryKey, PendingHour> hours;
        std::vector<Reset> resets;
        std::map<DeviceType, unsigned> generations; // of the resets
        std::map<int, HistoryData::Device> devices; // the ones the batch counts for
    };
    // A device as the file in use knows it.
    struct FileDevice
    {
        std::int64_t id = 0;
        std::string label;
    };

    // The file; these run with m_writeMutex held.
    bool attach(const std::string& path, std::int64_t now, HistoryFileContents& contents, std::string* error);
    bool initialise(std::int64_t now, std::string* error);
    bool createSchema(std::int64_t now);
    bool migrateFrom(int version, std::string* error);
    bool migrateFrom1();
    bool migrateFrom2();
    bool prepareStatements(std::string* error);
    void releaseDatabase();
    bool flushLocked(int busyWaitMs);
    Status writeBatch(const Batch& batch, int busyWaitMs);
    bool writeDevices(const Batch& batch, std::map<int, FileDevice>& written);
    Status reattach(const Batch& batch);
    Status failure() const;
    std::string describeError() const;
    void noteLogFiles();

    // The memory; these run with m_mutex held (install with both).
    void install(HistoryFileContents contents, std::int64_t startOfNewDevices);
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
    SqliteStatement m_upsertDevice;
    SqliteStatement m_findDevice;
    std::map<int, FileDevice> m_fileDevices; // by device number

    mutable std::mutex m_mutex; // the memory; never held while the file is waited for
    std::string m_path;
    bool m_open = false;
    HistoryData m_data;
    std::map<HistoryKey, PendingHour> m_pending;
    std::vector<Reset> m_queuedResets;
    std::set<int> m_devicesToWrite; // devices the file lacks, or knows by an older name
    std::map<DeviceType, unsigned> m_generations;
    Status m_status;

    // The local hour and day of the last add(), so that a tick needs no
    // time-zone arithmetic.
    std::int64_t m_cachedHourStart = 0;
    std::int64_t m_cachedHourEnd = 0;
    std::int64_t m_cachedDayStart = 0;
};

} // namespace vorn

#endif // VORN_HISTORYSTORE_H
