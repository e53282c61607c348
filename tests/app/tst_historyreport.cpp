// netinfo-host --report against a history file of known traffic: each kind
// of report in JSON and CSV, parsed back; the device it reports; the exit
// code at and over the limit the plug-in counts by; and a report beside a
// host that holds the file, without a display.
#include "HistoryReport.h"
#include "HostOptions.h"
#include "HostTestTree.h"
#include "KnownHistory.h"
#include "LocalTime.h"

#include "PeriodCalendar.h"
#include "control/VornSdkControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using usage::PeriodCalendar;

namespace {

// Runs the report mostly inside the test process: report() parses a command line and calls
// runHistoryReport with streams over strings, so that exit code, output and messages can be
// compared directly. initTestCase writes the history file once and sets m_now and m_countedToday,
// from which the later cases derive their expected figures. The limits live in a settings file
// that setLimit rewrites, so a case sets its limit before it asks for a report. The last case
// starts the built program as a process of its own on the same two files.
const char* const Modem = "mac:02:50:f2:00:00:01";

struct Run
{
    // Stays -1 when the command line was refused and no report ran. The cases expect 0, 1 or 3
    // from report(), so a refused command line cannot pass for a result.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestHistoryReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Taken once in initTestCase, while the reports read the clock themselves. The expected
    // figures hold as long as both fall in the same hour.
    qint64 m_now = 0;
    // What the known history holds for the modem, counted against limits:
    // every connect type but WLAN, in the current day period.
    quint64 m_countedToday = 0;

    QString dbPath() const { return m_dir.filePath("history.db"); }
    QString settingsPath() const { return m_dir.filePath("host.ini"); }

    // An empty limit leaves its key out, which means no limit of that kind. The settings object
    // writes the file when it goes out of scope, so a report started after this call, in this
    // process or another, finds the new values.
    void setLimit(const QString& period, const QString& dataLimit, const QString& timeLimit = QString())
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        // Drops the whole group first; otherwise a data or time limit from an earlier case would
        // still count in this one.
        settings.remove(QStringLiteral("uselimit"));
        settings.setValue(QStringLiteral("uselimit/countedperiod"), period);
        if (!dataLimit.isEmpty())
            settings.setValue(QStringLiteral("uselimit/datalimit"), dataLimit);
        if (!timeLimit.isEmpty())
            settings.setValue(QStringLiteral("uselimit/timelimit"), timeLimit);
    }

    // Puts the known history's path in front of the given arguments, so a case names just the
    // options it is about. A command line that does not parse gives a warning and a default Run.
    Run report(const QStringList& arguments)
    {
        HostOptions options;
        QString error;
        if (!parseHostOptions(QStringList("netinfo-host") << "--db" << dbPath() << arguments, &options, &error)) {
            qWarning("%s", qPrintable(error));
            return Run();
        }
        Run run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.exitCode = runHistoryReport(options, settingsPath(), out, err);
        return run;
    }

    // Text that is not JSON gives a warning and an empty object. The lookups that follow then
    // yield empty values, and the caller's comparison fails rather than the parsing.
    static QJsonObject parseJson(const QString& text)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            qWarning("%s", qPrintable(error.errorString()));
        return document.object();
    }

private slots:
    void initTestCase()
    {
        TestTime::useCentralEuropeanTime();
        QVERIFY(m_dir.isValid());
        // The figures are fixed here and every report reads the clock again:
        // a run that would cross into the next hour waits for it first.
        const qint64 started = QDateTime::currentSecsSinceEpoch();
        // Seconds left in the current hour. Started at 10:59:45 this is 15, under the 30 allowed,
        // so the test sleeps 16 seconds and goes on at 11:00:01. The same wait keeps a run from
        // crossing midnight, which would move the day figures too.
        const qint64 toNextHour = PeriodCalendar::hourStart(started) + 3600 - started;
        if (toNextHour < 30)
            QTest::qSleep(int(toNextHour + 1) * 1000);
        m_now = QDateTime::currentSecsSinceEpoch();
        const qint64 today = PeriodCalendar::dayStart(m_now);
        const qint64 hour = PeriodCalendar::hourStart(m_now);

        KnownHistory history(dbPath());
        // The simulated device gets traffic far larger than the modem's, so a report that mixed
        // the two devices would miss its expected sums at once.
        const int sim = history.addDevice("sim", "Simulated modem", today - 500 * 86400);
        const int modem = history.addDevice(Modem, "wwan0 (02:50:f2:00:00:01)", today - 500 * 86400);
        // The figures are bytes sent, bytes received and seconds connected, in that order. The
        // expected rx sums are built from the second figure, the time limit cases from the third.
        history.add(modem, hour, 4000, 60000, 660);                       // this hour
        history.add(modem, hour, 7, 70, 7, VORN_CONNECT_TYPE_WLAN);       // not counted against limits
        history.add(modem, today - 86400 + 43200, 5000, 100000, 3600);    // yesterday noon
        history.add(modem, today - 40 * 86400, 1, 10, 1);                 // before the last 30 days
        history.add(modem, today - 400 * 86400, 2, 20, 2);                // last year or before
        history.add(sim, today - 86400 + 3600, 900000, 9000000, 60);      // a demonstration, yesterday
        QVERIFY(history.isOk());
        // This hour's 4000 sent and 60000 received, 64000 in all. The 77 bytes over WLAN are left
        // out, so a count that included them would give 64077.
        m_countedToday = 4000 + 60000;
    }

    // The rows can use m_now because Qt Test runs initTestCase before it asks for the data of a
    // test. Each expected sum grows with the reach of the kind: a wider report takes in one more
    // of the older entries.
    void jsonOfEachKindParsesBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("entries");
        QTest::addColumn<qint64>("firstStart");
        QTest::addColumn<quint64>("rxBytes");
        const qint64 today = PeriodCalendar::dayStart(m_now);
        // The entries of a report hold the traffic of all connect types, so the 70 bytes over WLAN
        // belong here, unlike in m_countedToday.
        const quint64 todayRx = 60000 + 70;
        // Yesterday noon is in the last 24 hours only in the morning.
        const qint64 yesterdayNoon = today - 86400 + 43200;
        // At 10:30 the 24 hours begin at 11:00 yesterday and noon is inside them; at 12:30 they
        // begin at 13:00 and it is not.
        const quint64 lastDayRx = yesterdayNoon >= PeriodCalendar::hourStart(m_now - 23 * 3600) ? 100000 : 0;
        QTest::newRow("hours") << "hours" << 24 << qint64(PeriodCalendar::hourStart(m_now - 23 * 3600))
                               << todayRx + lastDayRx;
        // Today and the 29 days before it make 30 entries. The traffic of 40 days ago lies outside
        // and adds nothing.
        QTest::newRow("days") << "days" << 30 << qint64(PeriodCalendar::addDays(m_now, -29)) << todayRx + 100000;
        // The traffic of 40 days ago, not that of 400.
        QTest::newRow("months") << "months" << 12 << qint64(PeriodCalendar::monthStart(m_now, -11))
                                << todayRx + 100000 + 10;
        // Every year since the device came, 500 days ago.
        const qint64 firstYear = PeriodCalendar::yearStart(today - 500 * 86400);
        int years = 0;
        // The number of years depends on the date of the run. In January 2025, 500 days back is in
        // 2023, which gives three entries; in December 2025 it is in 2024, which gives two.
        for (qint64 year = firstYear; year <= m_now; year = PeriodCalendar::yearStart(year, 1))
            ++years;
        QTest::newRow("years") << "years" << years << firstYear << todayRx + 100000 + 10 + 20;
        QTest::newRow("period of a day") << "period" << 1 << today << todayRx;
    }

    // Checks the rows first, then the period object that goes with the report whatever its kind.
    // The two count differently: the rows include WLAN, the period does not.
    void jsonOfEachKindParsesBack()
    {
        QFETCH(QString, kind);
        QFETCH(int, entries);
        QFETCH(qint64, firstStart);
        QFETCH(quint64, rxBytes);
        // A day period without limits, so the exit code must be 0 and the limit in the output
        // null.
        setLimit("day", QString());
        const Run run = report({"--report", kind, "--device", Modem, "--format", "json"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QJsonObject root = parseJson(run.out);
        QCOMPARE(root.value("report").toString(), kind);
        QCOMPARE(root.value("device").toObject().value("id").toString(), QString(Modem));
        QCOMPARE(root.value("units").toObject().value("traffic").toString(), QString("bytes"));
        const QJsonArray rows = root.value("entries").toArray();
        QCOMPARE(rows.size(), entries);
        quint64 rx = 0;
        qint64 previous = 0;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QString start = row.value("start").toString();
            // ISO 8601 with the offset of that moment.
            QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$").match(start).hasMatch(),
                     qPrintable(start));
            const qint64 at = QDateTime::fromString(start, Qt::ISODate).toSecsSinceEpoch();
            // Times must rise strictly, which also rules out duplicate rows. Because the text
            // carries its offset, the two hours that both read 02:00 when summer time ends still
            // come out 3600 seconds apart.
            QVERIFY(at > previous);
            previous = at;
            QVERIFY(row.contains("tx_bytes") && row.contains("connected_seconds"));
            // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53. The
            // figures here are far below that, so the conversion back loses nothing.
            rx += quint64(row.value("rx_bytes").toDouble());
        }
        // Safe to take the first row, since the size was compared before and no case expects zero
        // entries. Together with the rising times this pins where the report begins.
        QCOMPARE(QDateTime::fromString(rows.first().toObject().value("start").toString(), Qt::ISODate).toSecsSinceEpoch(),
                 firstStart);
        QCOMPARE(rx, rxBytes);
        const QJsonObject period = root.value("period").toObject();
        QCOMPARE(period.value("kind").toString(), QString("day"));
        QCOMPARE(quint64(period.value("rx_bytes").toDouble() + period.value("tx_bytes").toDouble()), m_countedToday);
        // isNull is true for a JSON null but not for a key that is absent, so the report has to
        // write the key even when no limit is set.
        QVERIFY(period.value("data_limit_bytes").isNull());
        QCOMPARE(period.value("limit_reached").toBool(), false);
    }

    // Uses the JSON report of the same days as the reference, row by row, so the two formats have
    // to agree in order as well as in figures.
    void csvParsesBack()
    {
        setLimit("month", QString());
        const Run json = report({"--report", "days", "--device", Modem, "--format", "json"});
        const Run csv = report({"--report", "days", "--device", Modem, "--format", "csv"});
        QCOMPARE(csv.exitCode, 0);
        QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QString("device,start,rx_bytes,tx_bytes,connected_seconds"));
        const QJsonArray rows = parseJson(json.out).value("entries").toArray();
        QCOMPARE(lines.size(), rows.size());
        for (int i = 0; i < lines.size(); ++i) {
            // A plain split is enough because neither the identifier nor the times and numbers
            // contain a comma. The check for five fields would catch one that did.
            const QStringList fields = lines.at(i).split(',');
            QCOMPARE(fields.size(), 5);
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(fields.at(0), QString(Modem));
            QCOMPARE(fields.at(1), row.value("start").toString());
            QCOMPARE(fields.at(2).toULongLong(), quint64(row.value("rx_bytes").toDouble()));
            QCOMPARE(fields.at(3).toULongLong(), quint64(row.value("tx_bytes").toDouble()));
            QCOMPARE(fields.at(4).toLongLong(), qint64(row.value("connected_seconds").toDouble()));
        }
    }

    // The limit counts as reached from equality on. With 64000 bytes used, a limit of 64001 gives
    // 0, while 64000 and 63999 give 3.
    void exitCodeAtAndOverTheLimit_data()
    {
        QTest::addColumn<QString>("dataLimit");
        QTest::addColumn<QString>("timeLimit");
        QTest::addColumn<int>("exitCode");
        const quint64 used = m_countedToday;
        QTest::newRow("a byte below the data limit") << QString::number(used + 1) << QString() << 0;
        QTest::newRow("at the data limit") << QString::number(used) << QString() << 3;
        QTest::newRow("over the data limit") << QString::number(used - 1) << QString() << 3;
        QTest::newRow("no limit") << QString() << QString() << 0;
        QTest::newRow("at the time limit") << QString() << QString::number(660) << 3;
        // 661 is one second above the 660 counted. If the 7 seconds over WLAN were counted as
        // well, the use would be 667 and this row would end with 3.
        QTest::newRow("below the time limit") << QString::number(used * 2) << QString::number(661) << 0;
    }

    void exitCodeAtAndOverTheLimit()
    {
        QFETCH(QString, dataLimit);
        QFETCH(QString, timeLimit);
        QFETCH(int, exitCode);
        setLimit("day", dataLimit, timeLimit);
        const Run run = report({"--report", "period", "--device", Modem, "--format", "json"});
        QCOMPARE(run.exitCode, exitCode);
        // The flag in the output and the exit code must tell the same story, and the report is
        // still printed in full when the limit is reached.
        QCOMPARE(parseJson(run.out).value("period").toObject().value("limit_reached").toBool(), exitCode == 3);
    }

    void reportsTheDeviceAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Has two meanings: the identifier the report must name when the exit code is 0, and a
        // piece of the error message when it is 1.
        QTest::addColumn<QString>("device");
        QTest::newRow("the simulated modem by its kind") << QStringList{"--device", "sim"} << 0 << "sim";
        QTest::newRow("a device by its identifier") << QStringList{"--device", Modem} << 0 << Modem;
        // The error has to list what the history does hold, so the expected text is the modem's
        // identifier followed by the start of its name.
        QTest::newRow("a device the history does not know") << QStringList{"--device", "mac:02:00:00:00:00:09"} << 1
                                                            << "mac:02:50:f2:00:00:01 (wwan0";
        QTest::newRow("the test device keeps none") << QStringList{"--device", "test"} << 1 << "keeps no history";
        // The modem kinds are kinds, not interface names.
        QTest::newRow("a modem needs its identifier") << QStringList{"--device", "mm"} << 1 << "equipment identifier";
        QTest::newRow("so does the automatic choice") << QStringList{"--device", "auto"} << 1 << "equipment identifier";
    }

    void reportsTheDeviceAsked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, device);
        setLimit("day", QString());
        const Run run = report(QStringList{"--report", "days", "--format", "json"} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0)
            QCOMPARE(parseJson(run.out).value("device").toObject().value("id").toString(), device);
        else
            QVERIFY2(run.err.contains(device), qPrintable(run.err));
    }

    // Without a device named anywhere: the one that recorded last.
    void reportsTheDeviceThatRecordedLast()
    {
        const QByteArray device = qgetenv("NETINFO_DEVICE");
        // With neither the option nor the variable, the choice falls to the history. The modem has
        // traffic in the current hour and the simulated device last had some yesterday, so the
        // modem must win although it was added second.
        qunsetenv("NETINFO_DEVICE");
        const Run run = report({"--report", "days", "--format", "json"});
        qputenv("NETINFO_DEVICE", device);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(parseJson(run.out).value("device").toObject().value("id").toString(), QString(Modem));
    }

    // Builds its options by hand because report() names the known history as its database. A path
    // with no file behind it must give code 4 and a message naming the file, and reading must not
    // leave a new, empty database there.
    void historyThatCannotBeReadIsExit4()
    {
        HostOptions options;
        QString error;
        QVERIFY(parseHostOptions({"netinfo-host", "--report", "days", "--db", m_dir.filePath("none.db")}, &options,
                                 &error));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(runHistoryReport(options, settingsPath(), outStream, errStream), 4);
        QVERIFY2(err.contains("none.db"), qPrintable(err));
        QVERIFY(!QFile::exists(m_dir.filePath("none.db")));
    }

    void optionsOfTheReport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("an unknown kind") << QStringList{"--report", "weeks"} << "--report takes";
        QTest::newRow("an unknown format") << QStringList{"--report", "days", "--format", "xml"} << "--format takes";
        QTest::newRow("a format without a report") << QStringList{"--format", "json"} << "goes with --report";
    }

    // These command lines must already fail in parseHostOptions, with a message that names the
    // option at fault; no report is run.
    void optionsOfTheReport()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        HostOptions options;
        QString message;
        QVERIFY(!parseHostOptions(QStringList("netinfo-host") + arguments, &options, &message));
        QVERIFY2(message.contains(error), qPrintable(message));
    }

    // The host's device holds the file locked; the report reads it all the
    // same, in a process without a display.
    void reportBesideARunningHostWithoutADisplay()
    {
        VornControl::BackendOptions device;
        device.kind = "sim";
        device.databasePath = dbPath().toStdString();
        std::string error;
        QVERIFY2(VornControl::selectBackend(device, &error), error.c_str());

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removes what could lead the program to a display or choose a platform plug-in for it;
        // the rest of the environment is passed on.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        // Points the process at the settings file setLimit writes, so it sees the limit set below
        // instead of the user's own.
        environment.insert("NETINFO_HOST_SETTINGS", settingsPath());
        process.setProcessEnvironment(environment);
        // Set to exactly the use, so the expected exit code 3 shows that the process read both the
        // limit and the locked history. It has to be written before the process starts.
        setLimit("day", QString::number(m_countedToday));
        process.start(HostTestTree::buildTree() + "/bin/netinfo-host",
                      {"--report", "period", "--device", Modem, "--db", dbPath(), "--format", "json"});
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitCode(), 3);
        const QJsonObject period = parseJson(out).value("period").toObject();
        QCOMPARE(quint64(period.value("rx_bytes").toDouble() + period.value("tx_bytes").toDouble()), m_countedToday);
        VornControl::resetAll();
    }
};

// Creates a QCoreApplication, so the reports made inside this process run without a GUI
// application as well.
QTEST_GUILESS_MAIN(TestHistoryReport)
#include "tst_historyreport.moc"
