// What the modem tests run beside them, each on a private bus of the test's
// own and never on the machine's: the bus itself, a polkit stand-in, the
// real ModemManager daemon with our scripted AT modem, and python3-dbusmock
// stand-ins for ModemManager and NetworkManager. Every process is started
// here and stopped by its pid, also when a test fails half way.
#ifndef MODEMRIG_H
#define MODEMRIG_H

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace rig {

// dbusmock's a(ssss): a method of a mock object.
struct MockMethod
{
    QString name;
    QString inSignature;
    QString outSignature;
    QString code;
};

// ModemManager's (ub) "SignalQuality".
struct SignalQuality
{
    uint percent = 0;
    bool recent = true;
};

} // namespace rig

Q_DECLARE_METATYPE(rig::MockMethod)
Q_DECLARE_METATYPE(rig::SignalQuality)

namespace rig {

inline QDBusArgument& operator<<(QDBusArgument& argument, const MockMethod& method)
{
    argument.beginStructure();
    argument << method.name << method.inSignature << method.outSignature << method.code;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, MockMethod& method)
{
    argument.beginStructure();
    argument >> method.name >> method.inSignature >> method.outSignature >> method.code;
    argument.endStructure();
    return argument;
}

inline QDBusArgument& operator<<(QDBusArgument& argument, const SignalQuality& quality)
{
    argument.beginStructure();
    argument << quality.percent << quality.recent;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, SignalQuality& quality)
{
    argument.beginStructure();
    argument >> quality.percent >> quality.recent;
    argument.endStructure();
    return argument;
}

inline void registerTypes()
{
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    qDBusRegisterMetaType<SignalQuality>();
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
}

// A child that the kernel ends when the test process ends, also when a
// test crashes before it could stop it.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};

inline QString modemManagerProgram()
{
    const QString installed = QStringLiteral("/usr/sbin/ModemManager");
    if (QFileInfo(installed).isExecutable())
        return installed;
    return QStandardPaths::findExecutable(QStringLiteral("ModemManager"), {"/usr/sbin", "/sbin", "/usr/local/sbin"});
}

// The Python that has python3-dbusmock: Debian's, also where another
// python3 comes first in PATH.
inline QString python()
{
    static const QString found = [] {
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            ChildProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
            if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

// Names that no other test run on the machine uses at the same time.
inline QString uniqueName(const QString& stem)
{
    static int counter = 0;
    return QStringLiteral("%1-%2-%3").arg(stem).arg(::getpid()).arg(++counter);
}

// A program the test runs; stopped by its pid at the latest when this goes.
class Process
{
public:
    explicit Process(const QString& name) : m_name(name) { m_process.setProcessChannelMode(QProcess::MergedChannels); }
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(10000)) {
            qWarning("%s: cannot start %s: %s", qPrintable(m_name), qPrintable(program),
                     qPrintable(m_process.errorString()));
            return false;
        }
        return true;
    }

    // Waits until the program has written `text`.
    bool waitForOutput(const QByteArray& text, int timeoutMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains(text)) {
            if (m_process.state() != QProcess::Running || timer.elapsed() > timeoutMs) {
                collect();
                if (m_output.contains(text))
                    return true;
                qWarning("%s never wrote \"%s\"; it wrote:\n%s", qPrintable(m_name), text.constData(),
                         m_output.right(4000).constData());
                return false;
            }
            m_process.waitForReadyRead(100);
            collect();
        }
        return true;
    }

    QByteArray output()
    {
        collect();
        return m_output;
    }
    void write(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(5000);
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }

    // SIGTERM to its pid, then SIGKILL if it does not end.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const qint64 id = m_process.processId();
        if (id > 0)
            ::kill(pid_t(id), SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            if (id > 0)
                ::kill(pid_t(id), SIGKILL);
            m_process.waitForFinished(5000);
        }
        collect();
    }

private:
    void collect() { m_output += m_process.readAll(); }

    QString m_name;
    ChildProcess m_process;
    QByteArray m_output;
};

// A bus of the test's own, in a directory of its own, that stands for both
// the system and the session bus of everything the test starts.
class PrivateBus
{
public:
    bool start(const QString& directory)
    {
        const QString config = directory + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(directory)
                       .toUtf8());
        file.close();
        if (!m_daemon.start(QStringLiteral("dbus-daemon"),
                            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")},
                            QProcessEnvironment::systemEnvironment())
            || !m_daemon.waitForOutput("\n"))
            return false;
        m_address = QString::fromUtf8(m_daemon.output()).section(QLatin1Char('\n'), 0, 0).trimmed();
        m_connectionName = uniqueName(QStringLiteral("rig"));
        m_connection = QDBusConnection::connectToBus(m_address, m_connectionName);
        return m_connection.isConnected();
    }

    void stop()
    {
        if (!m_connectionName.isEmpty())
            QDBusConnection::disconnectFromBus(m_connectionName);
        m_connectionName.clear();
        m_daemon.stop();
    }
    ~PrivateBus() { stop(); }

    QString address() const { return m_address; }
    QDBusConnection& connection() { return m_connection; }

    // What the processes on this bus get: it as their system and session bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return environment;
    }

    bool hasName(const QString& name) { return m_connection.interface()->isServiceRegistered(name); }
    bool waitForName(const QString& name, bool present = true, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (hasName(name) != present) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}, int timeoutMs = 25000)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = m_connection.call(message, QDBus::Block, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning("%s.%s on %s: %s", qPrintable(interface), qPrintable(method), qPrintable(path),
                     qPrintable(reply.errorMessage()));
        return reply;
    }

private:
    Process m_daemon{QStringLiteral("dbus-daemon")};
    QString m_address;
    QString m_connectionName;
    QDBusConnection m_connection{QString()};
};

// A python3-dbusmock process: a stand-in for a service on the bus.
class MockService
{
public:
    MockService(PrivateBus& bus, const QString& name) : m_bus(bus), m_name(name), m_process(name) {}

    // Without a template: the main object at `path` with `interface`,
    // answering GetManagedObjects when `objectManager`.
    bool start(const QString& path, const QString& interface, bool objectManager)
    {
        m_path = path;
        QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system")};
        if (objectManager)
            arguments << QStringLiteral("--is-object-manager");
        arguments << m_name << path << interface;
        return launch(arguments);
    }
    bool startTemplate(const QString& name, const QString& path)
    {
        m_path = path;
        return launch({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                       QStringLiteral("--template"), name});
    }
    void stop() { m_process.stop(); }

    bool mock(const QString& path, const QString& method, const QVariantList& arguments)
    {
        return m_bus.call(m_name, path, QStringLiteral("org.freedesktop.DBus.Mock"), method, arguments).type()
            == QDBusMessage::ReplyMessage;
    }
    bool addObject(const QString& path, const QString& interface, const QVariantMap& properties,
                   const QList<MockMethod>& methods = {})
    {
        return mock(m_path, QStringLiteral("AddObject"),
                    {path, interface, properties, QVariant::fromValue(methods)});
    }
    bool addProperties(const QString& path, const QString& interface, const QVariantMap& properties)
    {
        return mock(path, QStringLiteral("AddProperties"), {interface, properties});
    }
    bool addMethod(const QString& path, const QString& interface, const MockMethod& method)
    {
        return mock(path, QStringLiteral("AddMethod"),
                    {interface, method.name, method.inSignature, method.outSignature, method.code});
    }
    // Through the object's own Properties.Set, which also announces the change.
    bool set(const QString& path, const QString& interface, const QString& property, const QVariant& value)
    {
        return m_bus.call(m_name, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                          {interface, property, QVariant::fromValue(QDBusVariant(value))})
                   .type()
            == QDBusMessage::ReplyMessage;
    }
    // How often a method of the object at `path` was called.
    int callsOf(const QString& path, const QString& method)
    {
        const QDBusMessage reply = m_bus.call(m_name, path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                              QStringLiteral("GetMethodCalls"), {method});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        const QDBusArgument calls = reply.arguments().at(0).value<QDBusArgument>();
        int count = 0;
        calls.beginArray();
        while (!calls.atEnd()) {
            calls.beginStructure();
            quint64 time = 0;
            QVariantList arguments;
            calls >> time >> arguments;
            calls.endStructure();
            ++count;
        }
        calls.endArray();
        return count;
    }

private:
    bool launch(const QStringList& arguments)
    {
        if (python().isEmpty()) {
            qWarning("python3-dbusmock is missing (tools/install-deps installs it)");
            return false;
        }
        return m_process.start(python(), arguments, m_bus.environment()) && m_bus.waitForName(m_name);
    }

    PrivateBus& m_bus;
    QString m_name;
    QString m_path;
    Process m_process;
};

// polkit as Debian's ModemManager asks it, allowing everything.
inline bool startPolkit(MockService& polkit)
{
    return polkit.startTemplate(QStringLiteral("polkitd"), QStringLiteral("/org/freedesktop/PolicyKit1/Authority"))
        && polkit.mock(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), QStringLiteral("AllowUnknown"),
                       {true});
}

// Our scripted AT modem (at_modem.py), on two abstract sockets.
class AtModem
{
public:
    explicit AtModem(const QString& script) : m_script(script) {}

    bool start(const QString& logFile)
    {
        m_log = logFile;
        m_ports.clear();
        for (int port = 0; port < 2; ++port)
            m_ports.append(QStringLiteral("abstract:") + uniqueName(QStringLiteral("netinfo-at")));
        QStringList arguments{m_script};
        for (const QString& port : m_ports)
            arguments << QStringLiteral("--socket") << port;
        arguments << QStringLiteral("--log") << logFile;
        return m_process.start(python().isEmpty() ? QStringLiteral("python3") : python(), arguments,
                               QProcessEnvironment::systemEnvironment())
            && m_process.waitForOutput("ready");
    }
    void stop() { m_process.stop(); }
    void command(const QByteArray& line) { m_process.write(line); }
    QStringList ports() const { return m_ports; }
    // What the daemon sent it, one command a line.
    QString dialogue() const
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString m_script;
    QString m_log;
    QStringList m_ports;
    Process m_process{QStringLiteral("at_modem.py")};
};

// The real ModemManager, on the private bus as its session bus, with the
// Test interface that takes virtual modems.
class ModemManagerDaemon
{
public:
    explicit ModemManagerDaemon(PrivateBus& bus) : m_bus(bus) {}

    bool start()
    {
        return m_process.start(modemManagerProgram(),
                               {QStringLiteral("--test-session"), QStringLiteral("--test-enable"),
                                QStringLiteral("--test-no-udev"), QStringLiteral("--test-no-suspend-resume"),
                                QStringLiteral("--debug")},
                               m_bus.environment())
            && m_bus.waitForName(QStringLiteral("org.freedesktop.ModemManager1"));
    }
    void stop()
    {
        m_process.stop();
        m_bus.waitForName(QStringLiteral("org.freedesktop.ModemManager1"), false);
    }
    bool isRunning() const { return m_process.isRunning(); }
    QByteArray log() { return m_process.output(); }

    // Hands the daemon a modem on these ports, under the device name `uid`.
    bool addModem(const QString& uid, const QStringList& ports)
    {
        return m_bus
                   .call(QStringLiteral("org.freedesktop.ModemManager1"), QStringLiteral("/org/freedesktop/ModemManager1"),
                         QStringLiteral("org.freedesktop.ModemManager1.Test"), QStringLiteral("SetProfile"),
                         {uid, QStringLiteral("generic"), ports})
                   .type()
            == QDBusMessage::ReplyMessage;
    }
    // While inhibited the modem is gone; released, it comes back under a new
    // path. The inhibition is held by the test's own bus connection.
    bool inhibit(const QString& uid, bool inhibited)
    {
        return m_bus
                   .call(QStringLiteral("org.freedesktop.ModemManager1"), QStringLiteral("/org/freedesktop/ModemManager1"),
                         QStringLiteral("org.freedesktop.ModemManager1"), QStringLiteral("InhibitDevice"),
                         {QStringLiteral("/virtual/") + uid, inhibited})
                   .type()
            == QDBusMessage::ReplyMessage;
    }

private:
    PrivateBus& m_bus;
    Process m_process{QStringLiteral("ModemManager")};
};

} // namespace rig

#endif // MODEMRIG_H
