// netinfo-host: the host window that runs the network-information plug-in.
#include "DesktopIntegration.h"
#include "HistoryReport.h"
#include "HistoryWindow.h"
#include "HostLogging.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "LanguageSwitcher.h"
#include "QuitSignals.h"
#include "Screenshot.h"
#include "SettingsDialog.h"
#include "SingleInstance.h"
#include "TimeZoneWatch.h"
#include "WritableRoot.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcInstance)
Q_DECLARE_LOGGING_CATEGORY(lcHostSession)

namespace {

// Reports once, on the debug category, when the window's first paint has
// been flushed: the start-up figure of bench/host-run.
class FirstPaintReporter : public QObject
{
public:
    explicit FirstPaintReporter(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint is flushed to the screen before the event loop runs this.
            QTimer::singleShot(0, this, [] {
                qCDebug(lcHostSession, "first paint at %lld ms since the epoch", QDateTime::currentMSecsSinceEpoch());
            });
        }
        return false;
    }
};

bool isHeadless()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// stderr always; a message box as well where a user may not see a terminal.
void reportError(const QString& message, bool showBox)
{
    std::fprintf(stderr, "netinfo-host: %s\n", qPrintable(message));
    if (showBox && !isHeadless())
        QMessageBox::critical(nullptr, QStringLiteral("netinfo-host"), message);
}

QString runnableTree()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

QString chosenRoot(const HostOptions& options)
{
    return options.root.isEmpty() ? qEnvironmentVariable("NETINFO_ROOT") : options.root;
}

// The report reads the history and the host's settings and writes nothing.
int report(const HostOptions& options)
{
    QString root = chosenRoot(options);
    if (root.isEmpty())
        root = WritableRoot::defaultRoot(runnableTree());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runHistoryReport(options, HostSession::settingsFile(root), out, err);
}

HostSessionConfig sessionConfig(const HostOptions& options)
{
    HostSessionConfig config;
    config.tree = runnableTree();
    config.root = chosenRoot(options);
    config.language = options.language;
    config.startConnected = !options.startOffline;
    config.startHidden = options.startHidden;
    if (options.windowSize.isValid())
        config.windowSize = options.windowSize;
    // Empty fields leave the choice to the environment, then to the SDK.
    config.device.kind = options.device.toStdString();
    config.device.interfaceName = options.interfaceName.toStdString();
    config.device.sysfsRoot = options.sysfsRoot.toStdString();
    config.device.databasePath = options.databasePath.toStdString();
    config.device.scenarioPath = options.scenarioPath.toStdString();
    config.device.modem = options.modem.toStdString();
    // An installed copy with no device chosen uses a real modem when
    // ModemManager has one; a build tree stays on the simulated modem.
    const bool deviceChosen = !options.device.isEmpty() || !options.interfaceName.isEmpty()
        || !qEnvironmentVariableIsEmpty("NETINFO_DEVICE") || !qEnvironmentVariableIsEmpty("NETINFO_IFACE");
    if (!deviceChosen && !WritableRoot::isBuildTree(config.tree))
        config.device.kind = "auto";
    return config;
}

// One host per session. False, with the exit code, when this start ends
// here: another host runs and has taken its arguments, or does not answer.
bool becomeTheOnlyHost(SingleInstance& instance, int* exitCode)
{
    QString error;
    switch (instance.claim(&error)) {
    case SingleInstance::Claim::First:
        return true;
    case SingleInstance::Claim::Unusable:
        reportError(error + QStringLiteral(" Running without the check for another host."), false);
        return true;
    case SingleInstance::Claim::Running:
        break;
    }
    if (instance.handOver(QCoreApplication::arguments(), &error)) {
        *exitCode = ExitOk;
        return false;
    }
    reportError(error, true);
    *exitCode = ExitInstance;
    return false;
}

// What a later start asked of the running host: its language for this run,
// and the window in front unless it came --hidden. The rest stays as it is.
void takeArguments(HostSession& session, const QStringList& arguments)
{
    HostOptions options;
    QString error;
    if (!parseHostOptions(arguments, &options, &error)) {
        qCWarning(lcInstance).noquote() << "a later start's arguments are not understood:" << error;
        return;
    }
    if (!options.language.isEmpty() && session.languages() && !session.languages()->switchTo(options.language, &error))
        qCWarning(lcInstance).noquote() << error;
    if (!options.startHidden && session.desktop())
        session.desktop()->bringWindowToFront();
}

void takeScreenshot(HostSession& session, const HostOptions& options)
{
    QWidget* target = session.window();
    if (options.screenshotOf == QLatin1String("settings")) {
        session.openSettings();
        target = session.settingsDialog() && session.settingsDialog()->isVisible() ? session.settingsDialog() : nullptr;
    } else if (options.screenshotOf == QLatin1String("history")) {
        session.openHistory();
        target = session.historyWindow();
    }
    QString error;
    if (!target) {
        reportError(QStringLiteral("The plug-in shows no settings page to render."), false);
        QCoreApplication::exit(ExitScreenshot);
    } else if (!saveScreenshot(target, options.screenshotFile, &error)) {
        reportError(error, false);
        QCoreApplication::exit(ExitScreenshot);
    } else {
        QCoreApplication::exit(ExitOk);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    HostOptions options;
    {
        // Help, the version and bad arguments need no display.
        QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("netinfo-host"));
        QString error;
        if (!parseHostOptions(QCoreApplication::arguments(), &options, &error)) {
            reportError(error + QStringLiteral("\nTry --help."), false);
            return ExitUsage;
        }
        if (options.showHelp) {
            std::fputs(qPrintable(hostOptionsHelpText()), stdout);
            return ExitOk;
        }
        if (options.showVersion) {
            std::printf("netinfo-host %s\n", NETINFO_HOST_VERSION);
            return ExitOk;
        }
        if (!options.report.isEmpty())
            return report(options);
        if (!options.language.isEmpty() && !LanguageSwitcher::isKnown(options.language)) {
            reportError(QStringLiteral("Unknown language \"%1\"; the host speaks en, de and ar.").arg(options.language),
                        false);
            return ExitUsage;
        }
    }

    // A screenshot needs no display; a window does.
    const bool screenshotMode = !options.screenshotFile.isEmpty();
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay && screenshotMode) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (noDisplay) {
        reportError(QStringLiteral("There is no display to show the window on; --screenshot FILE renders it without one."),
                    false);
        return ExitNoDisplay;
    }

    // The window draws with the raster engine only; the X11 platform would
    // otherwise load its GL integration and with it a GL library of some
    // 40 MB. A value the user set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");

    QApplication app(argc, argv);
    HostLogging::start(options.verbose);
    const TimeZoneWatch timeZone;
    QApplication::setApplicationName(QStringLiteral("netinfo-host"));
    QApplication::setApplicationVersion(QStringLiteral(NETINFO_HOST_VERSION));
    // The plug-in's warning dialog is a window of its own; closing the main window quits.
    QApplication::setQuitOnLastWindowClosed(false);

    // Headless platforms pick a large stand-in font; the plug-in's fixed
    // sizes are made for the usual desktop size.
    if (isHeadless()) {
        QFont font = QApplication::font();
        font.setPointSize(9);
        QApplication::setFont(font);
    }

    // A screenshot is a task of its own, beside any running host.
    SingleInstance instance;
    int exitCode = ExitOk;
    if (!screenshotMode && !becomeTheOnlyHost(instance, &exitCode))
        return exitCode;

    // From here on a logout, a shutdown or Ctrl+C goes the quit path below.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, &QApplication::quit);

    HostSessionConfig config = sessionConfig(options);
    if (screenshotMode) {
        config.startHidden = false;
        config.rememberLayout = false;
    }
    HostSession session(config);
    QString error;
    if (!session.start(&error, &exitCode)) {
        reportError(error, !screenshotMode);
        HostLogging::stop();
        return exitCode;
    }
    QObject::connect(&session, &HostSession::quitRequested, &app, &QApplication::quit);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &session,
                     [&session](const QStringList& arguments) { takeArguments(session, arguments); });
    if (lcHostSession().isDebugEnabled())
        new FirstPaintReporter(session.window());
    if (screenshotMode) {
        QTimer::singleShot(options.screenshotSeconds * 1000, &session,
                           [&session, &options] { takeScreenshot(session, options); });
    }
    const int result = app.exec();
    session.shutdown();
    HostLogging::stop();
    return result;
}
