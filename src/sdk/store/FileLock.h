// An exclusive lock on a file for as long as one process uses it, so that no
// second process counts the same traffic into it. It is a lock of its own
// kind (flock), apart from the record locks SQLite takes for its writes, and
// it follows the file, not its name: a link or a second path to the same
// file is refused as well.
#ifndef VORN_FILELOCK_H
#define VORN_FILELOCK_H

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace vorn {

class FileLock
{
public:
    enum class Result {
        Locked,
        InUse,    // another process holds it; holder() tells which, when known
        ReadOnly, // the file, or its file system, was made read-only
        Failed    // no such file could be made or opened; see the reason
    };
    // Where the path that was locked leads now.
    enum class Place { Same, Missing, Other };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    // Opens the file for writing (creating it, private to the user) and
    // locks it. Only a regular file that may be written is locked.
    Result acquire(const std::string& path, std::string* reason);
    void release();
    bool isLocked() const { return m_fd >= 0; }
    // The process that holds the file when acquire() found it in use; 0 when unknown.
    long holder() const { return m_holder; }

    Place placeOf(const std::string& path) const;
    // False when the file was made read-only since (no write permission left).
    bool isWritable() const;

private:
    static long holderOf(dev_t device, ino_t inode);
    static long holderInProcLocks(dev_t device, ino_t inode);

    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    long m_holder = 0;
};

} // namespace vorn

#endif // VORN_FILELOCK_H
