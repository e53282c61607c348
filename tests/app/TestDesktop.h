// A desktop of the test's own: an X server (Xvfb) on a display it picks
// itself, a private session bus (dbus-daemon with a configuration that can
// start no service), and, when a test asks, an XEmbed system tray (trayer)
// and a notification service (python3-dbusmock's notification_daemon
// template). Every process is started here and stopped by its pid; nothing
// of the machine's own desktop is touched.
#ifndef TESTDESKTOP_H
#define TESTDESKTOP_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestDesktop {

// One process of the fixture's; stopped by its pid, at the latest when the
// object goes. Works before and without a Qt application object.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Its standard output comes through a pipe, its errors go to `errorFile`.
    // The kernel ends it when the test process ends, also when a test
    // crashes or is killed before it could stop it.
    bool start(const QStringList& command, const QString& errorFile)
    {
        stop();
        // Everything the child needs is made before it forks: after the fork
        // it only redirects and executes.
        QList<QByteArray> arguments;
        for (const QString& argument : command)
            arguments.append(argument.toLocal8Bit());
        QVector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.append(argument.data());
        argv.append(nullptr);
        const int errors = open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                0600);
        if (errors < 0)
            return false;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(errors);
            return false;
        }
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127); // the test ended while this one started
            dup2(out[1], STDOUT_FILENO);
            dup2(errors, STDERR_FILENO);
            execvp(argv.at(0), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(errors);
        if (pid < 0) {
            close(out[0]);
            return false;
        }
        m_pid = pid;
        m_output = out[0];
        return true;
    }

    bool isRunning()
    {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }

    // The first line of its output, or an empty one after the time.
    QByteArray readLine(int timeoutMs)
    {
        QByteArray line;
        char c = 0;
        while (m_output >= 0) {
            pollfd fd = {m_output, POLLIN, 0};
            if (poll(&fd, 1, timeoutMs) <= 0 || read(m_output, &c, 1) != 1)
                return QByteArray();
            if (c == '\n')
                return line;
            line.append(c);
        }
        return line;
    }

    void stop()
    {
        if (m_output >= 0) {
            close(m_output);
            m_output = -1;
        }
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            const timespec pause = {0, 100 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

class Desktop
{
public:
    // The logs of the fixture's processes, for a test that fails.
    QString logDirectory() const { return m_dir.path(); }
    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }

    bool startDisplay(QString* error)
    {
        // Xvfb takes the first free display and writes its number when it is ready.
        if (!m_xvfb.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                          log("xvfb"))) {
            *error = QStringLiteral("Xvfb cannot be started");
            return false;
        }
        const QByteArray number = m_xvfb.readLine(20000).trimmed();
        if (number.isEmpty()) {
            *error = QStringLiteral("Xvfb did not come up, see %1").arg(log("xvfb"));
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number);
        return true;
    }

    bool startBus(QString* error)
    {
        // No service directory: nothing of the machine's is started on this bus.
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write %1").arg(config);
            return false;
        }
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n  <type>session</type>\n");
        file.write("  <listen>unix:dir=" + QFile::encodeName(m_dir.path()) + "</listen>\n");
        file.write("  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
        file.close();
        if (!m_bus.start({"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"}, log("bus"))) {
            *error = QStringLiteral("dbus-daemon cannot be started");
            return false;
        }
        m_busAddress = QString::fromLatin1(m_bus.readLine(20000).trimmed());
        if (m_busAddress.isEmpty()) {
            *error = QStringLiteral("dbus-daemon did not come up, see %1").arg(log("bus"));
            return false;
        }
        return true;
    }

    // An XEmbed system tray near the top right of the screen; at this height
    // its icons are square.
    bool startTray()
    {
        return m_tray.start({"trayer", "--edge", "top", "--align", "right", "--margin", "40", "--widthtype", "pixel",
                             "--width", "120", "--height", "24", "--expand", "true", "--SetDockType", "false",
                             "--SetPartialStrut", "false", "--transparent", "false"},
                            log("tray"));
    }
    void stopTray() { m_tray.stop(); }
    bool isTrayRunning() { return m_tray.isRunning(); }

    bool startNotificationService()
    {
        // The distribution's interpreter, whatever the PATH says: the module is its.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
        return m_notifications.start({python, "-m", "dbusmock", "--template", "notification_daemon"},
                                     log("notifications"));
    }
    void stopNotificationService() { m_notifications.stop(); }

private:
    QString log(const char* name) const { return m_dir.filePath(QString::fromLatin1(name) + ".log"); }

    QTemporaryDir m_dir;
    // Stopped in the reverse order.
    ChildProcess m_xvfb;
    ChildProcess m_bus;
    ChildProcess m_tray;
    ChildProcess m_notifications;
    QString m_display;
    QString m_busAddress;
};

} // namespace TestDesktop

#endif // TESTDESKTOP_H
