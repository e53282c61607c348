#include "TimeZoneWatch.h"

#include <QFile>

#include <sys/stat.h>

#include <time.h>

TimeZoneWatch::TimeZoneWatch(QObject* parent, const QString& zoneFile)
    : QObject(parent)
    , m_zoneFile(QFile::encodeName(zoneFile))
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    m_read = currentState();
    if (!m_read.exists)
        return; // no zone file: the library uses UTC, with nothing to check
    m_bActive = true;
    pin();
    m_timer.setInterval(CheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TimeZoneWatch::check);
    m_timer.start();
}

TimeZoneWatch::~TimeZoneWatch()
{
    if (m_bActive)
        qunsetenv("TZ");
}

bool TimeZoneWatch::FileState::operator==(const FileState& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

TimeZoneWatch::FileState TimeZoneWatch::currentState() const
{
    FileState state;
    struct stat info {};
    if (::stat(m_zoneFile.constData(), &info) != 0)
        return state;
    state.exists = true;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = info.st_size;
    state.modified = info.st_mtim;
    return state;
}

void TimeZoneWatch::pin()
{
    qputenv("TZ", ":" + m_zoneFile);
    tzset();
}

void TimeZoneWatch::check()
{
    if (!m_bActive)
        return;
    const FileState now = currentState();
    if (now == m_read)
        return;
    m_read = now;
    // A TZ of another value makes the library read the zone again; the
    // file's own name then pins the new zone as before.
    qunsetenv("TZ");
    tzset();
    pin();
}
