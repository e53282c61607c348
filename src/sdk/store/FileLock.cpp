/*
 * Holds an flock on a regular file through one open descriptor, whose lifetime is the lock's.
 * acquire() opens, checks and locks the file and remembers its device and inode, which placeOf()
 * later compares with what a path leads to. When the lock is taken already, the holder's process
 * number is looked up in /proc/locks.
 */
#include "FileLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace vorn {

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

} // namespace

// The source is left with -1, so its destructor does not close the descriptor that now carries the
// lock.
FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_device(other.m_device)
    , m_inode(other.m_inode)
    , m_holder(other.m_holder)
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    // Without this test, a self-move would release the lock it is meant to keep.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_holder = other.m_holder;
    }
    return *this;
}

FileLock::~FileLock()
{
    release();
}

FileLock::Result FileLock::acquire(const std::string& path, std::string* reason)
{
    // Any earlier lock is given up first, even if the new attempt then fails.
    release();
    m_holder = 0;
    // Without blocking: a FIFO in the file's place must not hang the start.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        // Saved at once, because the stat() below may overwrite errno.
        const int error = errno;
        struct stat existing {};
        if (error == EROFS) {
            *reason = "the file system is read-only";
            return Result::ReadOnly;
        }
        // EACCES can also come from a directory that may not be searched or written. Only when
        // stat() still finds a regular file is the file itself to blame; otherwise the result is
        // Failed.
        if (error == EACCES && ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            *reason = "the file is read-only";
            return Result::ReadOnly;
        }
        *reason = std::strerror(error);
        return Result::Failed;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the checks and the remembered inode belong to the very
    // file that gets locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *reason = "it is not a regular file";
        ::close(fd);
        return Result::Failed;
    }
    // Even where the permissions do not bind (the superuser), a file that
    // was made read-only is not written.
    if ((info.st_mode & kAnyWrite) == 0) {
        *reason = "the file is read-only";
        ::close(fd);
        return Result::ReadOnly;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            // This result leaves reason untouched; holder() carries the detail.
            m_holder = holderOf(info.st_dev, info.st_ino);
            return Result::InUse;
        }
        *reason = std::string("cannot lock it: ") + std::strerror(error);
        return Result::Failed;
    }
    m_fd = fd;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return Result::Locked;
}

void FileLock::release()
{
    // Closing drops the flock, unless a forked child still has a copy of the descriptor.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileLock::Place FileLock::placeOf(const std::string& path) const
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Place::Missing : Place::Other;
    // While the lock is held the open descriptor keeps the inode from being reused, so equal
    // numbers mean the same file, even through a link.
    return info.st_dev == m_device && info.st_ino == m_inode ? Place::Same : Place::Other;
}

bool FileLock::isWritable() const
{
    struct stat info {};
    // One write bit of any class is enough: mode 0444 gives false, 0200 gives true.
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && (info.st_mode & kAnyWrite) != 0;
}

long FileLock::holderOf(dev_t device, ino_t inode)
{
    // /proc/locks is not one snapshot: read in pieces while other processes
    // take and drop locks, it can skip a line. One large buffer makes that
    // rare, and a second look or two makes it rarer still.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (const long holder = holderInProcLocks(device, inode))
            return holder;
    }
    return 0;
}

long FileLock::holderInProcLocks(dev_t device, ino_t inode)
{
    // Lines like "1: FLOCK  ADVISORY  WRITE 4711 08:02:1311744 0 EOF".
    FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return 0;
    std::setvbuf(locks, nullptr, _IOFBF, 1 << 16);
    long holder = 0;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks)) {
        char kind[16] = {};
        long pid = 0;
        unsigned int major = 0;
        unsigned int minor = 0;
        unsigned long long number = 0;
        // Skipped fields do not count, so 5 means every wanted one was read. "08:02:1311744" gives
        // major 8 and minor 2, both hexadecimal, and decimal inode 1311744. A waiter's line has
        // "->" before the lock kind and so fails the FLOCK comparison.
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &pid, &major, &minor, &number) == 5
            && std::strcmp(kind, "FLOCK") == 0 && number == static_cast<unsigned long long>(inode)
            && major == ::major(device) && minor == ::minor(device))
            holder = pid;
    }
    std::fclose(locks);
    return holder;
}

} // namespace vorn
