// Choosing the device: options filled from the environment, the default
// history file, and the messages for devices that cannot start.
#include "BackendFixture.h"
#include "backends/BackendFactory.h"

#include <QtTest>

using VornControl::BackendOptions;

namespace {

// These are the NETINFO_ variables that the tests below set. A test that starts to use another one
// must add it here, or its value stays in the process environment and reaches the tests that run
// after it.
const char* const kVariables[] = {"NETINFO_DEVICE", "NETINFO_IFACE", "NETINFO_SYSFS", "NETINFO_DB",
                                  "NETINFO_SCENARIO", "NETINFO_MODEM"};

void clearVariables()
{
    for (const char* name : kVariables)
        qunsetenv(name);
}

} // namespace

class TestBackendFactory : public QObject
{
    Q_OBJECT

private:
    // One directory serves all tests and data rows of the class, so files made by one of them are
    // still there for the next. It goes when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this before each test function and also before each data row, so a row sees
    // just the variables it sets itself.
    void init() { clearVariables(); }
    void cleanupTestCase() { clearVariables(); }

    void optionsComeFromTheEnvironmentThenTheDefaults_data()
    {
        QTest::addColumn<QString>("givenKind");
        QTest::addColumn<QString>("givenInterface");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("sysfsRoot");

        QTest::newRow("nothing set") << "" << "" << QStringList() << "sim" << "" << "/sys/class/net";
        // An interface name alone is enough to choose the kind: with no kind from either source,
        // "ppp0" turns the default "sim" into "iface".
        QTest::newRow("only an interface in the environment")
            << "" << "" << QStringList({"NETINFO_IFACE=ppp0"}) << "iface" << "ppp0" << "/sys/class/net";
        QTest::newRow("only an interface given") << "" << "usb0" << QStringList() << "iface" << "usb0" << "/sys/class/net";
        QTest::newRow("device and root from the environment")
            << "" << "" << QStringList({"NETINFO_DEVICE=iface", "NETINFO_IFACE=wwan0", "NETINFO_SYSFS=/tmp/net"})
            << "iface" << "wwan0" << "/tmp/net";
        // Each option falls back on its own. The kind is given as "sim" and wins over "iface", but
        // the interface was left empty, so "wwan0" still comes from the environment.
        QTest::newRow("given options beat the environment")
            << "sim" << "" << QStringList({"NETINFO_DEVICE=iface", "NETINFO_IFACE=wwan0"}) << "sim" << "wwan0"
            << "/sys/class/net";
        QTest::newRow("the test device stays selectable")
            << "" << "" << QStringList({"NETINFO_DEVICE=test"}) << "test" << "" << "/sys/class/net";
    }

    void optionsComeFromTheEnvironmentThenTheDefaults()
    {
        QFETCH(QString, givenKind);
        QFETCH(QString, givenInterface);
        QFETCH(QStringList, environment);
        QFETCH(QString, kind);
        QFETCH(QString, interfaceName);
        QFETCH(QString, sysfsRoot);
        // The name is the part before the first '=' and the value is all that follows it, so a
        // value may hold further '=' signs.
        for (const QString& variable : environment)
            qputenv(variable.section('=', 0, 0).toUtf8().constData(), variable.section('=', 1).toUtf8());

        // sysfsRoot has no given value in these cases, so its column checks the environment and
        // the built-in default alone.
        BackendOptions given;
        given.kind = givenKind.toStdString();
        given.interfaceName = givenInterface.toStdString();
        const BackendOptions options = vorn::resolveBackendOptions(given);
        QCOMPARE(QString::fromStdString(options.kind), kind);
        QCOMPARE(QString::fromStdString(options.interfaceName), interfaceName);
        QCOMPARE(QString::fromStdString(options.sysfsRoot), sysfsRoot);
    }

    void databaseScenarioAndModemComeFromTheEnvironment()
    {
        qputenv("NETINFO_DB", "/data/h.db");
        qputenv("NETINFO_SCENARIO", "/data/demo.scenario");
        qputenv("NETINFO_MODEM", "490154203237518");
        BackendOptions given;
        QCOMPARE(vorn::resolveBackendOptions(given).databasePath, std::string("/data/h.db"));
        QCOMPARE(vorn::resolveBackendOptions(given).scenarioPath, std::string("/data/demo.scenario"));
        QCOMPARE(vorn::resolveBackendOptions(given).modem, std::string("490154203237518"));
        // Now the same variables are still set, but the options have values of their own, and
        // those must come back unchanged.
        given.databasePath = "/other.db";
        given.modem = "/org/freedesktop/ModemManager1/Modem/3";
        QCOMPARE(vorn::resolveBackendOptions(given).databasePath, std::string("/other.db"));
        QCOMPARE(vorn::resolveBackendOptions(given).modem, std::string("/org/freedesktop/ModemManager1/Modem/3"));
    }

    void defaultDatabaseLivesInTheUsersDataDirectory()
    {
        // qgetenv returns a null array for a variable that is not set and an empty one for a
        // variable set to nothing. The end of the test needs that difference to put the
        // environment back as it was.
        const QByteArray home = qgetenv("HOME");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", "/home/someone");
        qputenv("XDG_DATA_HOME", "/srv/data");
        // An absolute XDG_DATA_HOME wins over HOME, and "netinfo/history.db" is appended to it
        // directly, without ".local/share".
        QCOMPARE(vorn::defaultDatabasePath(), std::string("/srv/data/netinfo/history.db"));
        qputenv("XDG_DATA_HOME", "relative/data"); // not absolute: ignored
        QCOMPARE(vorn::defaultDatabasePath(), std::string("/home/someone/.local/share/netinfo/history.db"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("HOME");
        // With neither variable there is no place to derive a path from, and the answer is an
        // empty string instead of a relative path.
        QCOMPARE(vorn::defaultDatabasePath(), std::string());
        qputenv("HOME", home);
        if (!dataHome.isNull())
            qputenv("XDG_DATA_HOME", dataHome);
    }

    void defaultDatabaseDirectoryIsCreated()
    {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Neither "share" nor "share/netinfo" exists yet, so creating the backend has to make both
        // levels.
        qputenv("XDG_DATA_HOME", m_dir.filePath("share").toUtf8());
        BackendOptions options;
        // databasePath stays empty, which is what makes createBackend take the default path.
        options.kind = "sim";
        std::string error;
        auto backend = vorn::createBackend(options, vorn::BackendTiming(), &error);
        QVERIFY2(backend, error.c_str());
        QVERIFY(QFile::exists(m_dir.filePath("share/netinfo/history.db")));
        // The history directory must not be readable for the group or for others. The mask keeps
        // those two bits, and the comparison is with the empty set of permissions.
        QCOMPARE(QFile(m_dir.filePath("share/netinfo")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    }

    void devicesThatCannotStartSayWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("scenario");
        // The message column holds a fragment that the error text must contain, not the full text.
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown device") << "modem3" << "" << "h.db" << "" << "unknown device \"modem3\"";
        QTest::newRow("no interface named") << "iface" << "" << "h.db" << "" << "needs the name of a network interface";
        // The name holds slashes and dots, and joined to the sysfs root as a path it would lead
        // out of it.
        QTest::newRow("a path for a name") << "iface" << "../../etc" << "h.db" << "" << "not a valid network interface name";
        // Linux allows 15 characters in an interface name, since its 16 bytes include the closing
        // zero. This name has 16 characters, the first length that is too long.
        QTest::newRow("name too long") << "iface" << "abcdefghijklmnop" << "h.db" << "" << "not a valid network interface name";
        QTest::newRow("history in a missing directory") << "sim" << "" << "no/dir/h.db" << "" << "cannot open the history database";
        // "eth7" exists in the fake sysfs, so the database is all that stands in the way here.
        QTest::newRow("history of an interface in a missing directory") << "iface" << "eth7" << "no/dir/h.db" << ""
                                                                        << "cannot open the history database";
        QTest::newRow("history of a modem in a missing directory") << "mm" << "" << "no/dir/h.db" << ""
                                                                   << "cannot open the history database";
        QTest::newRow("scenario missing") << "sim" << "" << "h.db" << "none.scenario" << "cannot read the scenario file";
    }

    void devicesThatCannotStartSayWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, interfaceName);
        QFETCH(QString, database);
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        fixture::FakeSysfs sysfs(m_dir.filePath("net"));
        sysfs.addInterface("eth7");

        BackendOptions options;
        options.kind = kind.toStdString();
        options.interfaceName = interfaceName.toStdString();
        options.sysfsRoot = sysfs.root().toStdString();
        options.databasePath = m_dir.filePath(database).toStdString();
        // filePath() of an empty name gives the directory itself, which would count as a scenario,
        // so the option is left empty instead.
        if (!scenario.isEmpty())
            options.scenarioPath = m_dir.filePath(scenario).toStdString();
        std::string error;
        QVERIFY(!vorn::createBackend(options, vorn::BackendTiming(), &error));
        QVERIFY2(QString::fromStdString(error).contains(message), error.c_str());
    }

    void interfaceStartsWhetherItIsThereOrNot_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("waitingFor");
        QTest::newRow("there") << "eth7" << "";
        // An absent interface is no error at creation: the backend starts and names the interface
        // it waits for in its notices.
        QTest::newRow("not there yet") << "wwan3" << "wwan3";
    }

    void interfaceStartsWhetherItIsThereOrNot()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, waitingFor);
        fixture::FakeSysfs sysfs(m_dir.filePath("net"));
        sysfs.addInterface("eth7");
        BackendOptions options;
        options.kind = "iface";
        options.interfaceName = interfaceName.toStdString();
        options.sysfsRoot = sysfs.root().toStdString();
        options.databasePath = m_dir.filePath("iface.db").toStdString();
        vorn::BackendTiming timing;
        // The test makes its one step by calling tick() below, so no interval is asked for.
        timing.tickInterval = std::chrono::milliseconds(0);
        std::string error;
        auto backend = vorn::createBackend(options, timing, &error);
        QVERIFY2(backend, error.c_str());
        // tick() and notices() are reached through RecordingBackend. The cast gives null for a
        // backend of another type, which the next line turns into a failure.
        auto* device = dynamic_cast<vorn::RecordingBackend*>(backend.get());
        QVERIFY(device);
        device->tick();
        QCOMPARE(QString::fromStdString(device->notices().waitingFor), waitingFor);
    }
};

QTEST_GUILESS_MAIN(TestBackendFactory)
#include "tst_backendfactory.moc"
