// The log lines of the plug-in, the SDK and the host: which are on without
// any rules, that a line that is off builds no text, that the rules turn the
// debug lines on with their texts, and that the SDK's lines reach the host's
// category through the sink the host installs.
#include "HostLogging.h"
#include "HostOptions.h"
#include "NetInfoLog.h"
#include "control/VornSdkControl.h"

#include <QtTest>

#include <string>

namespace {

// Holds copies, because the strings in a QMessageLogContext need not outlive the handler call.
struct Line
{
    QtMsgType type;
    QString category;
    QString text;
};

// A Qt message handler is a plain function without user data, so it reaches the running test's
// list through this pointer. While it is null, messages are dropped.
QList<Line>* g_lines = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_lines)
        g_lines->append({type, QString::fromLatin1(context.category), text});
}

// Shows whether a log macro evaluated its argument, which the captured lines alone could not tell.
int g_textsBuilt = 0;

QString countedText()
{
    ++g_textsBuilt;
    return QStringLiteral("the text");
}

// Its name is part of the expected line in rulesTurnTheDebugLinesOnWithTheirTexts(); renaming it
// means changing the pattern there.
void logFromAFunction()
{
    NETINFO_LOG(countedText());
}

} // namespace

// QtTest runs init() before and cleanup() after each test function. Handler, filter rules and host
// logging are process-wide, so whatever a test changes must be undone there or it leaks into the
// next one.
class TestLogging : public QObject
{
    Q_OBJECT

private:
    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;

private slots:
    void init()
    {
        m_lines.clear();
        g_lines = &m_lines;
        g_textsBuilt = 0;
        // Installed last, once the list it fills is ready.
        m_previous = qInstallMessageHandler(collect);
    }

    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        g_lines = nullptr;
        // Empty rules drop those a test has set, so the next one sees the defaults again.
        QLoggingCategory::setFilterRules(QString());
        // Runs after tests that never called start() as well, not only as its counterpart.
        HostLogging::stop();
    }

    void defaultsAreWarningsOnly()
    {
        for (const QLoggingCategory* category : {&lcNetInfoPlugin(), &lcSdk()}) {
            QVERIFY2(!category->isDebugEnabled(), category->categoryName());
            QVERIFY2(!category->isInfoEnabled(), category->categoryName());
            QVERIFY2(category->isWarningEnabled(), category->categoryName());
        }
    }

    void aLineThatIsOffBuildsNoText()
    {
        logFromAFunction();
        // Zero means the macro checks the category before it evaluates its argument; an ordinary
        // function call would have built the text first.
        QCOMPARE(g_textsBuilt, 0);
        QVERIFY(m_lines.isEmpty());
    }

    void rulesTurnTheDebugLinesOnWithTheirTexts()
    {
        // The last part of the key is the message type, so the pattern covers the debug lines of
        // both netinfo.plugin and netinfo.sdk.
        QLoggingCategory::setFilterRules(QStringLiteral("netinfo.*.debug=true"));
        logFromAFunction();
        QCOMPARE(g_textsBuilt, 1);
        QCOMPARE(m_lines.size(), 1);
        QCOMPARE(m_lines.at(0).type, QtDebugMsg);
        QCOMPARE(m_lines.at(0).category, QStringLiteral("netinfo.plugin"));
        // "hh:mm:ss:zzz: file: function: text", the file below the source root.
        const QRegularExpression shape(
            QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d: tests/logging/tst_logging.cpp: logFromAFunction: the text$"));
        // The handler receives the message without Qt's message pattern applied, so time, file and
        // function must be in the text itself.
        QVERIFY2(shape.match(m_lines.at(0).text).hasMatch(), qPrintable(m_lines.at(0).text));
    }

    void warningsNeedNoRules()
    {
        NETINFO_ARG_NULL();
        QCOMPARE(m_lines.size(), 1);
        QCOMPARE(m_lines.at(0).type, QtWarningMsg);
        QVERIFY(m_lines.at(0).text.startsWith(QStringLiteral("Arg is NULL: ")));
    }

    void sdkLinesReachTheHostCategory()
    {
        // The simulated modem warns about a scenario line it skips.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile scenario(dir.filePath(QStringLiteral("bad.scenario")));
        QVERIFY(scenario.open(QIODevice::WriteOnly));
        // The first line is valid and the second is not, hence the "bad.scenario:2: " expected
        // below.
        scenario.write("connect\nnot a line of traffic\n");
        scenario.close();
        VornControl::BackendOptions options;
        options.kind = "sim";
        options.scenarioPath = scenario.fileName().toStdString();
        options.databasePath = dir.filePath(QStringLiteral("history.db")).toStdString();

        // Comes before selectBackend(), since the sink must be in place when the scenario is read.
        // Without verbose the debug lines stay off and the warning is the only line.
        HostLogging::start(false);
        std::string error;
        QVERIFY2(VornControl::selectBackend(options, &error), error.c_str());
        VornControl::resetAll();
        QCOMPARE(m_lines.size(), 1);
        QCOMPARE(m_lines.at(0).category, QStringLiteral("netinfo.sdk"));
        QCOMPARE(m_lines.at(0).type, QtWarningMsg);
        QVERIFY2(m_lines.at(0).text.contains(QStringLiteral("bad.scenario:2: ")), qPrintable(m_lines.at(0).text));
        QVERIFY(m_lines.at(0).text.endsWith(QStringLiteral("; line skipped")));
    }

    void verboseTurnsOnTheDebugLines()
    {
        HostOptions options;
        QString error;
        QVERIFY(parseHostOptions({QStringLiteral("netinfo-host"), QStringLiteral("--verbose")}, &options, &error));
        QVERIFY(options.verbose);
        HostLogging::start(options.verbose);
        QVERIFY(lcNetInfoPlugin().isDebugEnabled());
        QVERIFY(lcSdk().isDebugEnabled());
        logFromAFunction();
        // Exactly one line also shows that start() logs nothing of its own here.
        QCOMPARE(m_lines.size(), 1);
    }
};

int main(int argc, char** argv)
{
    // The defaults are under test: no rules from the environment.
    qunsetenv("QT_LOGGING_RULES");
    // Qt reads the variable while the application object is built, so it has to be gone by now;
    // QTEST_MAIN would leave no place to remove it.
    QCoreApplication app(argc, argv);
    TestLogging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
