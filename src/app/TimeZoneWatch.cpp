#include "TimeZoneWatch.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <time.h>

TimeZoneWatch::TimeZoneWatch(QObject* parent, const QString& zoneFile)
    : QObject(parent)
    , m_zoneFile(QFile::encodeName(QFileInfo(zoneFile).absoluteFilePath()))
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
    // Two spellings of the same absolute path: the library reads the zone
    // again only when TZ changes.
    qputenv("TZ", (m_bOtherSpelling ? ":/." : ":") + m_zoneFile);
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
    // TZ is replaced, never removed while the devices' threads convert
    // times: replacing a variable leaves the environment's table in place.
    m_bOtherSpelling = !m_bOtherSpelling;
    pin();
}
