// The host's time-zone watch: local time is read once and kept, a new zone
// file is read at the next check, and a TZ the user set stays untouched.
#include "TimeZoneWatch.h"

#include <QtTest>

namespace {

// The offset from UTC of local time on a fixed winter day.
int winterOffsetSeconds()
{
    return QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC).toLocalTime().offsetFromUtc();
}

bool installZone(const QString& zone, const QString& target)
{
    // Renamed over the old file, as a package update or a new link does.
    const QString staged = target + QStringLiteral(".new");
    QFile::remove(staged);
    return QFile::copy(QStringLiteral("/usr/share/zoneinfo/") + zone, staged) && ::rename(qPrintable(staged), qPrintable(target)) == 0;
}

} // namespace

class TestTimeZoneWatch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo")))
            QSKIP("no zone files (tzdata)");
        qunsetenv("TZ");
    }

    void keepsTheZoneUntilTheFileChanges()
    {
        QTemporaryDir dir;
        const QString zoneFile = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(installZone(QStringLiteral("Europe/Berlin"), zoneFile));
        {
            TimeZoneWatch watch(nullptr, zoneFile);
            QVERIFY(watch.isActive());
            QCOMPARE(qgetenv("TZ"), QFile::encodeName(QLatin1Char(':') + zoneFile));
            QCOMPARE(winterOffsetSeconds(), 3600);

            QVERIFY(installZone(QStringLiteral("Asia/Tokyo"), zoneFile));
            // Between checks the zone read last holds: the file is not looked at.
            QCOMPARE(winterOffsetSeconds(), 3600);
            watch.check();
            QCOMPARE(winterOffsetSeconds(), 9 * 3600);
            watch.check(); // unchanged: nothing happens
            QCOMPARE(winterOffsetSeconds(), 9 * 3600);
            // And back: every change is read, not only the first.
            QVERIFY(installZone(QStringLiteral("Europe/Berlin"), zoneFile));
            watch.check();
            QCOMPARE(winterOffsetSeconds(), 3600);
        }
        QVERIFY(!qEnvironmentVariableIsSet("TZ"));
    }

    void leavesTheUsersZoneAlone()
    {
        qputenv("TZ", "Asia/Tokyo");
        TimeZoneWatch watch;
        QVERIFY(!watch.isActive());
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
        QCOMPARE(winterOffsetSeconds(), 9 * 3600);
        qunsetenv("TZ");
    }

    void withoutAZoneFileNothingIsPinned()
    {
        TimeZoneWatch watch(nullptr, QStringLiteral("/nonexistent/localtime"));
        QVERIFY(!watch.isActive());
        QVERIFY(!qEnvironmentVariableIsSet("TZ"));
    }
};

QTEST_GUILESS_MAIN(TestTimeZoneWatch)
#include "tst_timezonewatch.moc"
