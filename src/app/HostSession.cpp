/*
 * Builds the host in stages and takes it down again. start() prepares the root, then makes the
 * device link, the language, the services, the plug-in and the window, each stage relying on the
 * ones before. From then on signals carry the work: requests of the window, the tray and the
 * plug-in meet in the same slots, and changes of language or dial-up state are passed on to the
 * window and the plug-in. The window and its dialogs are held in QPointers, which turn null when
 * these are deleted, so slots test them before use.
 */
#include "HostSession.h"
#include "ConnectionSettingsPage.h"
#include "DesktopIntegration.h"
#include "DeviceLink.h"
#include "DeviceStatusLabel.h"
#include "DialupStandIn.h"
#include "HistoryWindow.h"
#include "HostServices.h"
#include "HostWindow.h"
#include "LanguageSwitcher.h"
#include "NoticeBoard.h"
#include "PluginHost.h"
#include "SettingsDialog.h"
#include "WritableRoot.h"

#include "CommonUtils.h"
#include "control/HostCoreControl.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStatusBar>

Q_LOGGING_CATEGORY(lcHostSession, "netinfo.host", QtWarningMsg)

namespace {
const char* const LanguageGroup = "host";
const char* const LanguageKey = "language";
const QSize DefaultWindowSize(900, 600);

// A language as its own speakers call it.
QString languageName(const QString& code)
{
    for (const LanguageSwitcher::Language& language : LanguageSwitcher::languages()) {
        if (language.code == code)
            return language.nativeName;
    }
    // A code that is not in the list stands for itself, so a message still names something.
    return code;
}
}

HostSession::HostSession(const HostSessionConfig& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
{
    // Made absolute once, as the tree also goes into the autostart command, which may run from
    // another directory: "../x/" seen from /opt/app becomes /opt/x.
    m_config.tree = QDir::cleanPath(QDir(m_config.tree).absolutePath());
}

HostSession::~HostSession()
{
    shutdown();
}

QString HostSession::pluginDirectory(const QString& tree)
{
    return tree + QStringLiteral("/plugins/NetInfoUIExPlugin");
}

QString HostSession::pluginLibraryFile(const QString& tree)
{
    return pluginDirectory(tree) + QStringLiteral("/libNetInfoUIExPlugin.so");
}

QString HostSession::settingsFile(const QString& root)
{
    const QString configured = qEnvironmentVariable("NETINFO_HOST_SETTINGS");
    return configured.isEmpty() ? root + QStringLiteral("/host.ini") : configured;
}

bool HostSession::start(QString* error, int* exitCode)
{
    *exitCode = ExitOk;
    // A second call on a running host changes nothing and reports success. After a failure the
    // flag stays false, and what was made so far is left for shutdown(), which tests for the parts
    // that are missing.
    if (m_bStarted)
        return true;
    // First of all, because it sets the settings file from which setUpLanguage() reads the stored
    // language.
    if (!prepareRoot(error)) {
        *exitCode = ExitData;
        return false;
    }

    // Listening before the device is chosen: a device may come up at once.
    m_pDialup = new DialupStandIn(this);
    m_pNotices = new NoticeBoard(this);
    m_pDevice = new DeviceLink(this);
    connect(m_pDevice, &DeviceLink::noticesChanged, m_pNotices, &NoticeBoard::setDeviceNotices);
    m_pDevice->attach(m_pDialup);
    if (m_config.selectDevice && !DeviceLink::selectDevice(m_config.device, error)) {
        *exitCode = ExitDevice;
        return false;
    }

    m_pLanguages = new LanguageSwitcher(m_config.tree + QStringLiteral("/translations"), this);
    // Connected before the first switch, so onLanguageChanged() can run while there is no window,
    // plug-in or settings dialog yet.
    connect(m_pLanguages, &LanguageSwitcher::languageChanged, this, &HostSession::onLanguageChanged);
    // Before the plug-in builds its view: its icons follow the layout direction.
    setUpLanguage();

    // The constructor publishes the container, so it is in place before the plug-in library is
    // loaded.
    m_pServices = new HostServices(m_pDialup, this);
    m_pPlugin = new PluginHost(this);
    if (!m_pPlugin->load(pluginLibraryFile(m_config.tree), error)) {
        *exitCode = ExitPlugin;
        return false;
    }

    createWindow();
    // After createWindow(), which registers the host window in the container: the plug-in decides
    // by it whether to offer the history.
    m_pPlugin->init();
    PluginArea* area = m_pWindow->pluginArea();
    m_pPlugin->showIn(area, area->rect());
    connect(area, &PluginArea::resized, m_pPlugin, &PluginHost::fitSize);
    updateSettingsAvailable();

    // The plug-in hears the state at once; the device tells when it is up.
    // A real modem dials only when the user asks.
    m_pDialup->deviceReported(false);
    // Asks the device in use, not the configured kind, since "auto" can turn out to be a
    // ModemManager modem.
    if (m_config.startConnected && VornControl::deviceStatus().kind != "mm")
        m_pDialup->connectDialup();

    m_pDesktop->present(m_config.startHidden);
    m_bStarted = true;
    return true;
}

bool HostSession::prepareRoot(QString* error)
{
    const QString& tree = m_config.tree;
    if (!QFileInfo(pluginDirectory(tree)).isDir()) {
        *error = QStringLiteral("The plug-in's data directory %1 is missing.").arg(pluginDirectory(tree));
        return false;
    }
    m_root = QDir::cleanPath(QDir(m_config.root.isEmpty() ? WritableRoot::defaultRoot(tree) : m_config.root).absolutePath());
    if (!WritableRoot::prepare(m_root, tree, error))
        return false;
    HostCoreControl::setPluginLibraryPath(m_root);
    // With the variable set, the core library's own choice of file is left alone.
    if (qEnvironmentVariableIsEmpty("NETINFO_HOST_SETTINGS"))
        HostCoreControl::setSettingsFile(settingsFile(m_root));
    return true;
}

void HostSession::createWindow()
{
    m_pWindow = new HostWindow;
    m_pWindow->setCurrentLanguage(m_pLanguages->current());
    m_pWindow->statusBar()->addPermanentWidget(new DeviceStatusLabel(m_pWindow));
    m_pSettingsDialog = new SettingsDialog(m_pWindow);
    DesktopOptions desktop;
    desktop.rememberLayout = m_config.rememberLayout;
    desktop.autostartCommand = QStringList(m_config.tree + QStringLiteral("/bin/netinfo-host"));
    // Passed on only when the root was chosen explicitly; otherwise the autostarted host works out
    // its default again. The absolute m_root is used, not the text as given.
    if (!m_config.root.isEmpty())
        desktop.autostartCommand << QStringLiteral("--root") << m_root;
    m_pDesktop = new DesktopIntegration(m_pWindow, m_pDialup, m_pServices, m_pSettingsDialog, desktop, this);
    m_pSettingsDialog->addHostPage(new ConnectionSettingsPage);
    connect(m_pDesktop, &DesktopIntegration::settingsRequested, this, &HostSession::openSettings);
    connect(m_pDesktop, &DesktopIntegration::quitRequested, this, &HostSession::quitRequested);
    connect(m_pWindow, &HostWindow::closeRequested, this, &HostSession::quitRequested);
    // An explicit size wins and the stored layout is not even asked for; the default applies when
    // there is nothing to restore.
    if (m_config.windowSize.isValid())
        m_pWindow->resize(m_config.windowSize);
    else if (!m_pDesktop->restoreWindow())
        m_pWindow->resize(DefaultWindowSize);
    connect(m_pWindow, &HostWindow::settingsRequested, this, &HostSession::openSettings);
    connect(m_pWindow, &HostWindow::historyRequested, this, &HostSession::openHistory);
    connect(m_pServices, &HostServices::historyRequested, this, &HostSession::openHistory);
    // The plug-in offers the history in its Statistics branch where the host window is there to show it.
    m_pServices->offerHostWindow(m_pWindow);
    connect(m_pWindow, &HostWindow::connectRequested, m_pDialup, &DialupStandIn::connectDialup);
    connect(m_pWindow, &HostWindow::disconnectRequested, m_pDialup, &DialupStandIn::disconnectDialup);
    connect(m_pWindow, &HostWindow::languageRequested, this, &HostSession::chooseLanguage);
    connect(m_pServices, &HostServices::minimumWidthRequested, m_pWindow, &QWidget::setMinimumWidth);
    connect(m_pServices, &HostServices::settingsRequested, this, &HostSession::openSettings);
    connect(m_pServices, &HostServices::disconnectRequested, m_pDialup, &DialupStandIn::disconnectDialup);
    connect(m_pDialup, &DialupStandIn::stateChanged, this, &HostSession::onDialupStateChanged);
    // The device and the language were set up before the window existed and may already have left
    // a notice, so the present text is copied once and later changes follow by signal.
    m_pWindow->setNotice(m_pNotices->text());
    connect(m_pNotices, &NoticeBoard::textChanged, m_pWindow, &HostWindow::setNotice);
}

// Also run by the destructor, so it can run twice. The second time the desktop, dialog, window and
// services are null and skipped, while unload() and detach() are called again, unload() without a
// plug-in area.
void HostSession::shutdown()
{
    // Saved first, while the window and the settings dialog still exist.
    if (m_pDesktop)
        m_pDesktop->saveLayout();
    if (m_pSettingsDialog) {
        // The dialog can be showing the plug-in's page, so it is closed as by Cancel and deleted
        // before the plug-in is unloaded.
        if (m_pSettingsDialog->isVisible())
            m_pSettingsDialog->reject();
        delete m_pSettingsDialog;
    }
    // The window has to outlive this call, which still needs its plug-in area.
    if (m_pPlugin)
        m_pPlugin->unload(m_pWindow ? m_pWindow->pluginArea() : nullptr);
    if (m_pDevice)
        m_pDevice->detach();
    // Goes before the window and the services, to which it was given pointers.
    delete m_pDesktop;
    m_pDesktop = nullptr;
    delete m_pWindow;
    delete m_pServices;
    m_pServices = nullptr;
    m_bStarted = false;
}

void HostSession::openSettings()
{
    if (!m_pSettingsDialog || !m_pPlugin)
        return;
    if (m_pSettingsDialog->isVisible()) {
        m_pSettingsDialog->raise();
        m_pSettingsDialog->activateWindow();
        return;
    }
    if (!m_pSettingsDialog->openPage(m_pPlugin->settingsPage()))
        qCWarning(lcHostSession) << "there is no settings page to show";
}

HistoryWindow* HostSession::historyWindow() const
{
    return m_pHistoryWindow;
}

void HostSession::openHistory()
{
    if (!m_pWindow)
        return;
    // Made on first use and then kept, so reopening shows the same window; if it was deleted
    // meanwhile, the QPointer is null and a new one is made.
    if (!m_pHistoryWindow)
        m_pHistoryWindow = new HistoryWindow(m_pWindow);
    m_pHistoryWindow->show();
    m_pHistoryWindow->raise();
    m_pHistoryWindow->activateWindow();
}

void HostSession::chooseLanguage(const QString& code)
{
    QString error;
    if (!m_pLanguages || !m_pLanguages->switchTo(code, &error)) {
        qCWarning(lcHostSession).noquote() << error;
        // The window may already show the language that was picked, so its selection is put back
        // to the one still in force.
        if (m_pWindow && m_pLanguages)
            m_pWindow->setCurrentLanguage(m_pLanguages->current());
        if (m_pNotices)
            m_pNotices->setBrokenTranslation(languageName(code));
        return;
    }
    m_pNotices->setBrokenTranslation(QString());
    // Stored only after the switch worked, so a language that cannot be loaded does not become the
    // choice for the next start.
    CommonUtils::SetSettings(QString::fromLatin1(LanguageGroup), QString::fromLatin1(LanguageKey), code);
}

// The configured language comes before the stored one; a code that is unknown, from either source,
// gives way to the system's language. Nothing is stored here, so a fallback to English leaves the
// user's choice as it was.
void HostSession::setUpLanguage()
{
    QString code = m_config.language;
    if (code.isEmpty())
        code = HostCoreControl::settingsValue(QString::fromLatin1(LanguageGroup), QString::fromLatin1(LanguageKey));
    if (!LanguageSwitcher::isKnown(code))
        code = LanguageSwitcher::systemLanguage();
    QString error;
    if (m_pLanguages->switchTo(code, &error))
        return;
    qCWarning(lcHostSession).noquote() << error;
    // Set before English is tried, so that a language change from that switch also retranslates
    // this notice. If "de" fails, the notice names that language while the window runs in English.
    m_pNotices->setBrokenTranslation(languageName(code));
    if (code != QLatin1String("en") && !m_pLanguages->switchTo(QStringLiteral("en"), &error))
        qCWarning(lcHostSession).noquote() << error << "- the texts stay untranslated";
}

void HostSession::onLanguageChanged(const QString& code)
{
    if (m_pWindow)
        m_pWindow->setCurrentLanguage(code);
    if (m_pNotices)
        m_pNotices->retranslate();
    // The plug-in hears of the change before the settings page is refreshed, so the page is filled
    // again by a plug-in that knows the new language.
    if (m_pPlugin)
        m_pPlugin->notify(PluginHost::EventLanguageChanged, 0, 0);
    if (m_pSettingsDialog)
        m_pSettingsDialog->refreshPage();
    updateSettingsAvailable();
}

// The window only learns whether the connection is up, so any state other than StateConnected
// counts as down there; the plug-in gets the state itself.
void HostSession::onDialupStateChanged(unsigned int state)
{
    const bool connected = state == DialupStandIn::StateConnected;
    if (m_pWindow)
        m_pWindow->setConnected(connected);
    if (m_pPlugin)
        m_pPlugin->notify(PluginHost::EventDialupState, state, 0);
}

void HostSession::updateSettingsAvailable()
{
    if (!m_pWindow || !m_pPlugin || !m_pSettingsDialog)
        return;
    ISettingUIPlugin* page = m_pPlugin->settingsPage();
    // One source of pages is enough: a plug-in page with a non-empty module name or a page of the
    // host's own.
    m_pWindow->setSettingsAvailable((page && !page->GetModuleName().isEmpty()) || m_pSettingsDialog->hasHostPages());
}
