// Local time without a look at the file system per conversion. With TZ
// unset, the C library checks /etc/localtime on every local-time
// conversion (a stat each time, dozens per statistics event). The watch
// sets TZ to ":/etc/localtime", which names the same zone but lets the
// library keep what it read, and looks at the file itself once a minute: when
// the system's time zone has changed, the library reads it again. A TZ the
// user set is left alone.
#ifndef TIMEZONEWATCH_H
#define TIMEZONEWATCH_H

#include <QObject>
#include <QTimer>

#include <sys/types.h>

#include <ctime>

class TimeZoneWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int CheckIntervalMs = 60 * 1000;

    // `zoneFile` is the system's zone file; tests name another.
    explicit TimeZoneWatch(QObject* parent = nullptr, const QString& zoneFile = QStringLiteral("/etc/localtime"));
    ~TimeZoneWatch() override;

    bool isActive() const { return m_bActive; }

public slots:
    // Reads the zone again when the file is not the one read last.
    void check();

private:
    struct FileState
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified {};
        bool exists = false;
        bool operator==(const FileState& other) const;
    };
    FileState currentState() const;
    void pin();

    QByteArray m_zoneFile;
    FileState m_read;
    bool m_bActive = false;
    bool m_bOtherSpelling = false;
    QTimer m_timer;
};

#endif // TIMEZONEWATCH_H
