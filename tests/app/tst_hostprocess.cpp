// The host executable as a user runs it: the screenshot mode, the messages
// and exit codes of a start that fails, an installed copy that keeps its
// settings in a root of the user's own, the quit on a signal and two hosts
// on one history.
#include "HostTestTree.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <csignal>

namespace {

// Seconds, uploaded and downloaded bytes stored in a history file, read as
// another program would while the host runs.
struct Stored
{
    // All three stay at zero until a query has returned a row.
    qint64 seconds = 0;
    qint64 upBytes = 0;
    qint64 downBytes = 0;
};

// Reads on a read-only connection of its own. Without SQLITE_OPEN_CREATE a file that does not
// exist fails to open instead of being made. A failed open, a missing table and an empty table all
// give zeros, so a test can poll this until the first batch is in the file.
Stored storedIn(const QString& path)
{
    Stored stored;
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    // The chain stops at the first step that fails. An aggregate without GROUP BY yields exactly
    // one row, so one step is enough, and COALESCE turns the NULL that SUM gives over no rows into
    // 0.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT COALESCE(SUM(seconds), 0), COALESCE(SUM(up_bytes), 0),"
                                  " COALESCE(SUM(down_bytes), 0) FROM hourly", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_step(query) == SQLITE_ROW) {
        stored.seconds = sqlite3_column_int64(query, 0);
        stored.upBytes = sqlite3_column_int64(query, 1);
        stored.downBytes = sqlite3_column_int64(query, 2);
    }
    // Both calls run on every path: sqlite3_finalize accepts null, and a failed open can still
    // leave a handle that has to be closed. The statement goes first, because sqlite3_close
    // refuses a connection that still has one.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return stored;
}

// What run() brings back from a host that has ended. The defaults describe a run that had to be
// given up: not finished, exit code -1.
struct Run
{
    int exitCode = -1;
    // True only for a normal exit. After a crash it stays false and exitCode means nothing, so the
    // tests check this one first.
    bool finished = false;
    QString errors;
    QString output;
};

class TestHostProcess : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() before each test function and each data row. Letting go of a
    // QTemporaryDir deletes it with its content, so no row sees the files of another.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The user's directories live in the test's own directory.
    QProcessEnvironment environment() const
    {
        // Starts from the test's current environment, so a variable set with qputenv(), such as
        // QT_LOGGING_RULES, reaches the host too.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_dir->filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("home/data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("home/config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->filePath(QStringLiteral("runtime")));
        // Values from the shell that runs the tests must not reach the host; a test that wants a
        // root names it with --root.
        env.remove(QStringLiteral("NETINFO_ROOT"));
        env.remove(QStringLiteral("NETINFO_HOST_SETTINGS"));
        // Under the leak checker the host's stderr carries its suppression
        // summary; the tests read the host's own lines.
        if (env.contains(QStringLiteral("LSAN_OPTIONS")))
            env.insert(QStringLiteral("LSAN_OPTIONS"),
                       env.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":print_suppressions=0"));
        return env;
    }

    // Runs a program to its end and collects both channels separately. It blocks the test, so it
    // suits only hosts that quit by themselves; the tests that need a running host use
    // startCounting().
    Run run(const QString& program, const QStringList& arguments, bool withDisplay = true)
    {
        QProcess process;
        QProcessEnvironment env = environment();
        // Drops the offscreen platform that environment() has just set as well, otherwise the host
        // would still have a platform to draw on.
        if (!withDisplay) {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(QString::fromLatin1(name));
        }
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Run result;
        // Also false when the program could not be started. On a timeout the process is killed and
        // waited for, so it no longer uses the test's directory when that is deleted.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        return result;
    }

    static QString hostProgram()
    {
        return HostTestTree::buildTree() + QStringLiteral("/bin/netinfo-host");
    }

    // Lists directories as well as files, so a new empty directory shows up too. The iteration
    // order is the file system's; sorting makes two listings comparable. Only paths are compared,
    // not contents.
    static QStringList filesUnder(const QString& directory)
    {
        QStringList files;
        QDirIterator it(directory, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        return files;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("runtime"))));
        // Mode 0700, as the XDG rules ask of a runtime directory. Qt can warn on stderr about any
        // other mode, and quietUnlessAskedToTalk() fails on a single stray line.
        QFile::setPermissions(m_dir->filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void screenshotRendersAndQuits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window") << QStringList({"--size", "900x600"}) << QSize(900, 600);
        QTest::newRow("main window in Arabic") << QStringList({"--size", "800x500", "--language", "ar"})
                                               << QSize(800, 500);
        // A default QSize is invalid, which tells the test that the dialog chooses its own size
        // and only a lower bound is checked.
        QTest::newRow("settings dialog") << QStringList({"--screenshot-of", "settings", "--language", "de"})
                                         << QSize();
    }

    void screenshotRendersAndQuits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QSize, size);
        const QString file = m_dir->filePath(QStringLiteral("shot.png"));
        // The root is not created here; the host gets a path below the fresh directory and has to
        // set it up itself.
        const Run result = run(hostProgram(), arguments + QStringList({"--root", m_dir->filePath(QStringLiteral("root")),
                                                                       "--seconds", "1", "--screenshot", file}));
        QVERIFY(result.finished);
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        const QImage image(file);
        QVERIFY(!image.isNull());
        // The image has to match --size pixel for pixel, so 900x600 means an image of 900 by 600
        // and no scaling by a device pixel ratio.
        if (size.isValid())
            QCOMPARE(image.size(), size);
        else
            QVERIFY(image.width() >= 480 && image.height() >= 400);
    }

    // Nothing wrong, nothing on stderr; --verbose and the logging rules
    // bring the debug lines of the plug-in and the host.
    void quietUnlessAskedToTalk_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("talks");
        QTest::newRow("default") << QStringList() << QString() << false;
        QTest::newRow("--verbose") << QStringList({"--verbose"}) << QString() << true;
        // Qt splits this rule into the category pattern "netinfo.*" and the type "debug", so it
        // covers netinfo.plugin as well as netinfo.host.plugin.
        QTest::newRow("rules") << QStringList() << QStringLiteral("netinfo.*.debug=true") << true;
    }

    void quietUnlessAskedToTalk()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, rules);
        QFETCH(bool, talks);
        // Unset rather than left alone: a rule from the caller's shell would make the "default"
        // row talk.
        if (rules.isEmpty())
            qunsetenv("QT_LOGGING_RULES");
        else
            qputenv("QT_LOGGING_RULES", rules.toLatin1());
        const QString file = m_dir->filePath(QStringLiteral("shot.png"));
        const Run result = run(hostProgram(), arguments + QStringList({"--root", m_dir->filePath(QStringLiteral("root")),
                                                                       "--seconds", "2", "--screenshot", file}));
        // Before the first check, because a failing QVERIFY returns at once and the rule would
        // then reach the tests that follow.
        qunsetenv("QT_LOGGING_RULES");
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.errors));
        if (!talks) {
            // The offscreen platform's own notice about window size hints,
            // which a desktop platform does not write.
            QString errors = result.errors;
            errors.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
            QVERIFY2(errors.isEmpty(), qPrintable(errors));
            return;
        }
        QVERIFY2(result.errors.contains(QStringLiteral("netinfo.plugin: src/NetInfoUIExPlugin/NetInfoUIService.cpp: Init called")),
                 qPrintable(result.errors));
        QVERIFY2(result.errors.contains(QStringLiteral("netinfo.host.plugin: loaded")), qPrintable(result.errors));
    }

    // Three runs without a platform or display variable: the plain window is refused with code 6,
    // while a screenshot and the help still work and exit with 0.
    void withoutADisplayOnlyTheWindowIsRefused()
    {
        const QString root = m_dir->filePath(QStringLiteral("root"));
        Run result = run(hostProgram(), {"--root", root}, false);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 6);
        QVERIFY2(result.errors.contains(QStringLiteral("no display")), qPrintable(result.errors));

        const QString file = m_dir->filePath(QStringLiteral("shot.png"));
        result = run(hostProgram(), {"--root", root, "--seconds", "0", "--screenshot", file}, false);
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.errors));
        QVERIFY(!QImage(file).isNull());

        result = run(hostProgram(), {"--help"}, false);
        QVERIFY(result.finished && result.exitCode == 0);
        QVERIFY(result.output.contains(QStringLiteral("--screenshot <file>")));
    }

    // The codes are plain numbers, as a calling script sees them: 1 for the command line, 2 for
    // the plug-in, 3 for the data directory, 4 for the device. The session test compares with
    // named constants, so a renumbering would show only here.
    void startFailuresExitWithAMessage_data()
    {
        QTest::addColumn<int>("plugin");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const int real = int(HostTestTree::Plugin::Real);
        QTest::newRow("no data directory") << int(HostTestTree::Plugin::NoDataDir) << QStringList() << 3
                                           << "data directory";
        QTest::newRow("no library") << int(HostTestTree::Plugin::NoLibrary) << QStringList() << 2 << "is missing";
        QTest::newRow("broken library") << int(HostTestTree::Plugin::Garbage) << QStringList() << 2
                                        << "cannot be loaded";
        QTest::newRow("not a host plug-in") << int(HostTestTree::Plugin::NotAHostPlugin) << QStringList() << 2
                                            << "not a plug-in of this host";
        QTest::newRow("unknown option") << real << QStringList({"--colour", "red"}) << 1 << "colour";
        QTest::newRow("unknown language") << real << QStringList({"--language", "fr"}) << 1 << "fr";
        QTest::newRow("unknown device") << real << QStringList({"--device", "carrier-pigeon"}) << 4
                                        << "carrier-pigeon";
    }

    void startFailuresExitWithAMessage()
    {
        QFETCH(int, plugin);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString tree = m_dir->filePath(QStringLiteral("tree"));
        QVERIFY(HostTestTree::make(tree, HostTestTree::Plugin(plugin), true));

        // The program of the made tree is started, not the build tree's, so that it meets the
        // plug-in variant of the row.
        const Run result = run(tree + QStringLiteral("/bin/netinfo-host"),
                               arguments + QStringList({"--root", m_dir->filePath(QStringLiteral("root")),
                                                        "--screenshot", m_dir->filePath(QStringLiteral("shot.png"))}));
        QVERIFY2(result.finished, "the host ends without crashing");
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
        // A start that fails must not leave an image that a script could take for a result.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("shot.png"))));
    }

    // The simulated modem on a scenario of 1000 bytes up and 2000 down each
    // second, writing into `history`.
    void startCounting(QProcess& host, const QString& history)
    {
        const QString scenario = m_dir->filePath(QStringLiteral("steady.scenario"));
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 100000 seconds are more than 27 hours, so the traffic cannot run out while a test waits.
        file.write("connect\n1000 2000 x100000\n");
        file.close();
        host.setProcessEnvironment(environment());
        // The host's errors go straight to the test's own stderr and show up in its log.
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(hostProgram(), {"--root", m_dir->filePath(QStringLiteral("root")), "--device", "sim", "--scenario",
                                   scenario, "--db", history});
        QVERIFY(host.waitForStarted());
    }

    void signalsQuitTheWayTheMenuDoes_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // Proves that a quit by signal still writes the seconds counted since the last batch, and that
    // bytes and seconds stay in step.
    void signalsQuitTheWayTheMenuDoes()
    {
        QFETCH(int, signalNumber);
        const QString history = m_dir->filePath(QStringLiteral("history.db"));
        QProcess host;
        startCounting(host, history);
        // The first batch is written five seconds in; the signal comes in
        // the middle of the next one.
        QTRY_VERIFY_WITH_TIMEOUT(storedIn(history).seconds > 0, 20000);
        const Stored firstBatch = storedIn(history);
        // With the first batch seen at about 5 seconds, the signal comes at about 7.5 and the next
        // batch would be due at about 10. Whatever is stored beyond the first batch therefore
        // comes from the quit.
        QTest::qWait(2500);
        ::kill(pid_t(host.processId()), signalNumber);
        QVERIFY(host.waitForFinished(20000));
        // A process that a signal ends by default is reported as CrashExit, so NormalExit shows
        // that the host handled the signal itself.
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);

        const Stored stored = storedIn(history);
        QVERIFY2(stored.seconds > firstBatch.seconds,
                 qPrintable(QString("%1 s stored, %2 s in the first batch").arg(stored.seconds).arg(firstBatch.seconds)));
        // Seven stored seconds, for example, must carry 7000 bytes up and 14000 down. A second
        // written twice or without its bytes breaks the ratio.
        QCOMPARE(stored.upBytes, 1000 * stored.seconds);
        QCOMPARE(stored.downBytes, 2000 * stored.seconds);
    }

    void aSecondHostOnTheSameHistoryIsRefused()
    {
        const QString history = m_dir->filePath(QStringLiteral("history.db"));
        QProcess first;
        startCounting(first, history);
        QTRY_VERIFY_WITH_TIMEOUT(storedIn(history).seconds > 0, 20000);

        // A root of its own leaves the history as the file the two hosts share, so the refusal has
        // to come from there.
        const Run second = run(hostProgram(), {"--root", m_dir->filePath(QStringLiteral("root2")), "--device", "sim",
                                               "--db", history, "--seconds", "1", "--screenshot",
                                               m_dir->filePath(QStringLiteral("shot.png"))});
        QVERIFY(second.finished);
        QCOMPARE(second.exitCode, 4);
        // The message has to name the process that holds the history, here the first host.
        const QString expected = QString("is in use by process %1").arg(first.processId());
        QVERIFY2(second.errors.contains(expected), qPrintable(second.errors));

        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        // Counted once: every stored second carries its bytes once.
        const Stored stored = storedIn(history);
        QCOMPARE(stored.upBytes, 1000 * stored.seconds);
    }

    void installedCopyKeepsItsSettingsWithTheUser()
    {
        const QString prefix = m_dir->filePath(QStringLiteral("prefix"));
        QProcess install;
        // Both macros come from the build: the test installs the very build tree it belongs to,
        // below the test's directory.
        install.start(QStringLiteral(CMAKE_COMMAND),
                      {"--install", QStringLiteral(NETINFO_BINARY_DIR), "--prefix", prefix});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        const QString tree = prefix + QStringLiteral("/lib/netinfo");
        for (const char* file : {"bin/netinfo-host", "lib/libcore.so.1", "lib/libvornsdk.so.1",
                                 "plugins/NetInfoUIExPlugin/libNetInfoUIExPlugin.so",
                                 "plugins/NetInfoUIExPlugin/NetInfoUIExConfig.xml", "translations/netinfo_en.qm",
                                 "translations/netinfo_de.qm", "translations/netinfo_ar.qm"})
            QVERIFY2(QFileInfo::exists(tree + "/" + file), file);
        // Compares with the source directory instead of a fixed list, so a data file added there
        // but left out of the install rules fails here. Subdirectories are not visited.
        QDirIterator dataFiles(QStringLiteral(NETINFO_SOURCE_DIR) + "/plugins/NetInfoUIExPlugin", QDir::Files);
        while (dataFiles.hasNext())
            QVERIFY2(QFileInfo::exists(tree + "/plugins/NetInfoUIExPlugin/" + QFileInfo(dataFiles.next()).fileName()),
                     qPrintable(dataFiles.filePath()));

        // The command in bin is a link into lib/netinfo; both paths are resolved before they are
        // compared.
        const QFileInfo command(prefix + QStringLiteral("/bin/netinfo-host"));
        QVERIFY(command.isSymLink());
        QCOMPARE(command.canonicalFilePath(), QFileInfo(tree + "/bin/netinfo-host").canonicalFilePath());
        QFile desktop(prefix + QStringLiteral("/share/applications/netinfo-host.desktop"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        // The line breaks on both sides pin the whole line: an absolute path into the installed
        // tree with no arguments after it.
        QVERIFY(desktop.readAll().contains(QByteArray("\nExec=") + QFile::encodeName(tree) + "/bin/netinfo-host\n"));

        // Started through the command, the host writes only below the user's data directory.
        const QStringList installed = filesUnder(tree);
        // Started without --root, so the host picks its default root, which XDG_DATA_HOME leads
        // into the test's home/data.
        const Run result = run(command.filePath(), {"--seconds", "1", "--screenshot-of", "settings", "--screenshot",
                                                    m_dir->filePath("shot.png")});
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.errors));
        QCOMPARE(filesUnder(tree), installed);
        QVERIFY2(QFileInfo::exists(m_dir->filePath(QStringLiteral("home/data/netinfo-host/DataUsageLimit.ini"))),
                 "the plug-in's settings file is the user's");
        const QString userRoot = m_dir->filePath(QStringLiteral("home/data/netinfo-host"));
        // The user's root holds no copies of these two directories; links lead back to the
        // installed ones.
        for (const char* name : {"plugins", "skin"}) {
            const QFileInfo link(userRoot + "/" + name);
            QVERIFY2(link.isSymLink(), name);
            QCOMPARE(link.symLinkTarget(), QFileInfo(tree + "/" + name).absoluteFilePath());
        }
    }
};

} // namespace

QTEST_MAIN(TestHostProcess)
#include "tst_hostprocess.moc"
