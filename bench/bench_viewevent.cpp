// One statistics event through a fully built view: the SDK stand-in fires
// it, the logic turns it into its signal, the view rewrites the Transfer rows
// and re-reads the stored statistics; and the same with new figures and the
// repaints they cause.
//
//   bench_viewevent                  the QBENCHMARK figure (Qt Test options apply)
//   bench_viewevent --events N       fires N events between two markers on
//                                    stderr, for counting system calls, e.g.
//   strace -f -e trace=openat,newfstatat,write -o trace.txt bench_viewevent --events 1000
//   (bench/count-opens does that and counts)
#include "LanguageSwitcher.h"
#include "NetInfoUIService.h"
#include "TimeZoneWatch.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The view as the host runs it: its container, notification service and
// dial-up plug-in, the view shown in a host window, a device with traffic.
class RunningView
{
public:
    RunningView()
    {
        // What the view tells the host goes to a file of the benchmark's own.
        HostCoreControl::setSettingsFile(m_settings.filePath(QStringLiteral("host.ini")));
        m_container.registerPlugin(QString::fromLatin1(HostPluginId::NotifyService), &m_notify);
        m_container.registerPlugin(QString::fromLatin1(HostPluginId::Dialup), &m_dialup);
        HostCoreControl::setPluginContainer(&m_container);

        // The scripted test device, whatever the environment chooses.
        VornControl::resetAll();
        setFigures(0, false);

        m_service = CNetInfoUIService::instance();
        if (!m_service)
            return;
        m_service->Init();
        m_window.resize(900, 600);
        m_window.show();
        QRect rect(0, 0, 900, 600);
        m_service->ShowWindow(&m_window, rect);
        m_service->Notify(529, 1, 0);
        QCoreApplication::processEvents();
    }

    ~RunningView()
    {
        if (m_service) {
            m_service->unSDKRegisterEvent();
            CNetInfoUIService::Destroy();
        }
        HostCoreControl::setPluginContainer(nullptr);
        HostCoreControl::setSettingsFile(QString());
    }

    bool isUp() const { return m_service != nullptr; }

    // The device's figures `second` seconds on: the connection time, and
    // with `traffic` the speeds and every volume as well.
    static void setFigures(quint64 second, bool traffic)
    {
        const quint64 moved = traffic ? second : 0;
        VornControl::Report live;
        live.upSpeed = 150000 + quint32(moved % 2) * 1200;
        live.downSpeed = 2300000 + quint32(moved % 2) * 51000;
        live.upData = Q_UINT64_C(734003200) + moved * 151000;
        live.downData = Q_UINT64_C(6442450944) + moved * 2330000;
        live.connectTime = 5025 + qint64(second);
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live);
        VornControl::Report stored = live;
        stored.connectTime = 7200 + qint64(second);
        for (int type : {VORN_REPORT_DAY, VORN_REPORT_WEEK, VORN_REPORT_MONTH, VORN_REPORT_YEAR})
            VornControl::setReport(type, 0, stored);
        VornControl::setHistory(stored);
    }

    static void fire() { VornControl::fireStatisticsEvent(true, 0); }

private:
    QTemporaryDir m_settings;
    HostPluginContainer m_container;
    RecordingNotifyService m_notify;
    QObject m_dialup;
    QWidget m_window;
    CNetInfoUIService* m_service = nullptr;
};

void marker(const char* text)
{
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    Q_UNUSED(written);
}

int countedRun(int events)
{
    RunningView view;
    if (!view.isUp())
        return 1;
    RunningView::fire(); // anything loaded on first use is loaded now
    QCoreApplication::processEvents();
    marker("NETINFO-BENCH-BEGIN\n");
    for (int i = 0; i < events; ++i) {
        RunningView::fire();
        QCoreApplication::processEvents();
    }
    marker("NETINFO-BENCH-END\n");
    return 0;
}

} // namespace

class BenchViewEvent : public QObject
{
    Q_OBJECT

private slots:
    void oneEvent()
    {
        RunningView view;
        QVERIFY(view.isUp());
        QBENCHMARK {
            RunningView::fire();
        }
    }

    // A second of the shown view: the event with new figures and the
    // repaints it asks for, of the tree's rows that changed, the graph and
    // the limit bars.
    void eventWithNewFiguresPainted_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("traffic");
        QTest::newRow("en, the connection time only") << QStringLiteral("en") << false;
        QTest::newRow("en, every figure") << QStringLiteral("en") << true;
        QTest::newRow("ar, every figure") << QStringLiteral("ar") << true;
    }

    void eventWithNewFiguresPainted()
    {
        QFETCH(QString, language);
        QFETCH(bool, traffic);
        // The texts and the layout direction the host shows in that language.
        LanguageSwitcher languages(QCoreApplication::applicationDirPath() + QStringLiteral("/../translations"));
        QString error;
        QVERIFY2(languages.switchTo(language, &error), qPrintable(error));
        RunningView view;
        QVERIFY(view.isUp());
        quint64 second = 0;
        QBENCHMARK {
            RunningView::setFigures(++second, traffic);
            RunningView::fire();
            QCoreApplication::processEvents();
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TimeZoneWatch timeZone; // as the host keeps local time
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--events") == 0)
            return countedRun(std::atoi(argv[i + 1]));
    }
    BenchViewEvent bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_viewevent.moc"
