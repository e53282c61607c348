// The host application's own classes with the real plug-in library: start
// and stop, the dial-up switch, what the plug-in asks of the host, the
// settings dialog, the languages, failures at start and the writable root.
#include "HostFixture.h"
#include "HostTestTree.h"
#include "InstalledTranslation.h"
#include "SilentDevice.h"

#include "DialupStandIn.h"
#include "HistoryWindow.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "LanguageSwitcher.h"
#include "PluginHost.h"
#include "SettingsDialog.h"
#include "WarningDialogWatch.h"
#include "WritableRoot.h"

#include "Change.h"
#include "CommonUtils.h"
#include "Startup.h"
#include "control/HostCoreControl.h"
#include "NoticeBoard.h"
#include "QmFileCheck.h"
#include "control/VornSdkControl.h"
#include "vorn_sdk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtEndian>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// Fetches the service from the container by its id. Gives null when no container exists, when it
// does not know the id, or when the object is of another type, so callers need a started host.
INotifyService* notifyService()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* object = container ? container->GetPlugin(QString::fromLatin1(HostPluginId::NotifyService), 0x2011) : nullptr;
    return qobject_cast<INotifyService*>(object);
}

// Collects what the first group of the pattern captures, so the pattern needs one. With the
// quoted-key pattern, "IDS_OK" in a source gives IDS_OK without its quotes. Reads the directory
// itself and not its subdirectories, skips files that do not open, and counts a key once however
// often it appears.
QSet<QString> keysIn(const QString& directory, const QStringList& filters, const QRegularExpression& pattern)
{
    QSet<QString> keys;
    QDirIterator files(directory, filters, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext())
            keys.insert(matches.next().captured(1));
    }
    return keys;
}

// A device that records where the host says its weeks and months begin.
class PeriodRecordingDevice : public SilentDevice
{
public:
    // One entry for each call, in order, so a test sees repeated reports as well as the values.
    QList<QPoint> starts; // (week day, month day)
    bool stopped = false;

    void setPeriodStarts(int startWeekDay, int startMonthDay) override { starts.append(QPoint(startWeekDay, startMonthDay)); }
    void stop() override { stopped = true; }
};

// A settings page that records the host's calls and answers OK as told.
class ScriptedSettingsPage : public ISettingUIPlugin
{
public:
    // A member, not a heap object. A parent that is destroyed deletes its children, so the widget
    // has to lose its parent before its dialog goes; both button handlers and the dialog's
    // destructor have a part in that.
    QWidget widget;
    QString name = QStringLiteral("Limits page");
    // 1 accepts the values and releases the widget; any other answer leaves the page where it is.
    int okAnswer = 1;
    // The order of calls is the point: the tests compare the whole list.
    QStringList calls;

    int OnClickSettingOkButton() override
    {
        calls.append(QStringLiteral("ok"));
        if (okAnswer == 1)
            widget.setParent(nullptr);
        return okAnswer;
    }
    int OnClickSettingCancelButton() override
    {
        calls.append(QStringLiteral("cancel"));
        widget.setParent(nullptr);
        return 1;
    }
    // Takes the parent and the rectangle from the dialog, as it expects of a real page, and
    // reports success with 1.
    int ShowSettingDialog(QWidget* parent, QRect& rect) override
    {
        calls.append(QStringLiteral("show"));
        widget.setParent(parent);
        widget.setGeometry(rect);
        widget.show();
        return 1;
    }
    QString GetModuleName() override { return name; }
    int HideSetting() override
    {
        calls.append(QStringLiteral("hide"));
        widget.hide();
        return 1;
    }
    int IsActiveSetting() override { return 0; }
};

// The texts of the first column over all levels of the tree, not just the top rows. The iterator
// wants a non-const tree, hence the cast; nothing is changed through it.
QStringList rowTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        texts.append((*it)->text(0).trimmed());
    return texts;
}

// Finds a window that the test holds no pointer to, such as the plug-in's warning. Hidden windows
// are passed over, and null for "not yet" lets a test poll it.
QWidget* visibleWindow(const QString& objectName)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == objectName && window->isVisible())
            return window;
    }
    return nullptr;
}

// A file that cannot be opened reads as empty, so a failed check on its content prints an empty
// text.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Replaces the whole content in place. The directory has to exist already, because opening a file
// does not create one.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Goes through the SDK's own call and raw record, then decodes it, so the tests see the figures at
// the interface the SDK offers. The record starts out as zeros, so bytes the call leaves alone
// decode as zero.
VornControl::Report dayReport()
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    VORN_Statistics_GetReport(VORN_REPORT_DAY, record, VORN_CONNECT_TYPE_DIALUP);
    return VornControl::readReport(record);
}

} // namespace

// Each test starts a session in this process through the fixture, acts on it and checks window,
// plug-in and device. The device and the host core keep state outside the session, which is why
// cleanup() has work left after the session is gone. QObject has to stay the first base, as moc
// requires.
class TestHostSession : public QObject, protected HostFixture
{
    Q_OBJECT

private:
    // The common starting point; tests change single fields of the returned copy. A fixed window
    // size gives the geometry checks the same start everywhere.
    HostSessionConfig config(const QString& tree = HostTestTree::buildTree())
    {
        HostSessionConfig config = hostConfig(tree);
        config.windowSize = QSize(900, 600);
        // hostConfig() keeps the test device that init() prepared.
        return config;
    }

    // Looks an action up by object name. Needs a running session, and an unknown name gives null,
    // which most callers use without asking.
    QAction* action(const char* name) const
    {
        return m_session->window()->findChild<QAction*>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase() { prepareHost(); }
    // A failure here makes Qt Test skip the test function, so the tests can rely on a prepared
    // case.
    void init() { QVERIFY(beginCase()); }

    // Runs after a failed test too. The observer of one test refers to a local list that is gone
    // by now, and an answer nobody used would otherwise reply to a message box of the next test.
    void cleanup()
    {
        endCase();
        HostCoreControl::setSettingsObserver({});
        HostCoreControl::answerNextMessageBoxes({});
        HostCoreControl::clearMessages();
    }

    void startEmbedsThePluginAndShutdownReleasesIt()
    {
        QVERIFY(startHost(config()));
        // A QPointer turns null when its object is destroyed, which is how the end of this test
        // sees that shutdown() deleted the window.
        QPointer<HostWindow> window = m_session->window();
        QVERIFY(window && window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The plug-in is told the writable root as its library path, not the tree that the files
        // were installed in.
        QCOMPARE(CommonUtils::GetPluginLibraryPath(), m_dir->filePath(QStringLiteral("root")));
        QVERIFY2(VornControl::isCallbackRegistered(), "Init registers the plug-in with the device");

        // After shutdown() three things have to be gone: the device's callback into the plug-in,
        // the window and the container.
        m_session->shutdown();
        QVERIFY2(!VornControl::isCallbackRegistered(), "UnSDKRegisterEvent ends the device's callbacks");
        QVERIFY(!window);
        QVERIFY(!Startup::GetPluginContainer());
    }

    void dialupStateFollowsTheDevice()
    {
        QVERIFY(startHost(config()));
        // Installed after the start and still in time for the first connection, which is reported
        // only once QTRY_COMPARE below runs the event loop.
        QSignalSpy events(m_session->plugin(), &PluginHost::notified);
        auto* state = m_session->window()->findChild<QLabel*>(QStringLiteral("HostWindow_ConnectionState"));
        QVERIFY(state);
        QTRY_COMPARE(state->text(), QStringLiteral("Connected"));
        QVERIFY(!action("HostWindow_ActionConnect")->isEnabled());
        QCOMPARE(events.count(), 1);
        // Code 529 (0x211) tells the plug-in the dial-up state; the value after it is 1 for
        // connected and 0 for disconnected.
        QCOMPARE(events.at(0).at(0).toUInt(), 529u);
        QCOMPARE(events.at(0).at(1).toUInt(), 1u);
        QCOMPARE(events.at(0).at(2).toUInt(), 0u);

        action("HostWindow_ActionDisconnect")->trigger();
        QTRY_COMPARE(state->text(), QStringLiteral("Disconnected"));
        QCOMPARE(events.count(), 2);
        QCOMPARE(events.at(1).at(1).toUInt(), 0u);
        QVERIFY(action("HostWindow_ActionConnect")->isEnabled());
        QVERIFY(!action("HostWindow_ActionDisconnect")->isEnabled());

        // The same state again is no change.
        m_session->dialup()->deviceReported(false);
        QCOMPARE(events.count(), 2);

        // A device that comes up by itself, as from its own thread.
        std::thread device([] { VornControl::setDeviceConnected(true); });
        // The setter has returned, but the host may take in the change only in its event loop,
        // hence the polling check.
        device.join();
        QTRY_VERIFY(m_session->dialup()->isConnected());
        QCOMPARE(events.count(), 3);
        QCOMPARE(events.at(2).at(1).toUInt(), 1u);
    }

    // The host does not dial here: startConnected is off, and the connection comes from the first
    // line of the scenario.
    void aModemThatConnectsByItselfIsHeard()
    {
        const QString scenario = m_dir->filePath(QStringLiteral("up.scenario"));
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("connect\n1000 20000 x600\n");
        file.close();
        HostSessionConfig simulated = config();
        // Makes the session select the device described below instead of the one the fixture
        // prepared.
        simulated.selectDevice = true;
        simulated.device.kind = "sim";
        simulated.device.scenarioPath = scenario.toStdString();
        // A history below the test's directory, so that no counts from elsewhere come in.
        simulated.device.databasePath = m_dir->filePath(QStringLiteral("history.db")).toStdString();
        simulated.startConnected = false;
        QVERIFY(startHost(simulated));
        QTRY_VERIFY_WITH_TIMEOUT(m_session->dialup()->isConnected(), 10000);

        // The other direction: a disconnect from the menu has to reach the simulated modem and
        // come back as its state.
        m_session->window()->findChild<QAction*>(QStringLiteral("HostWindow_ActionDisconnect"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->dialup()->isConnected(), 10000);
    }

    // Imitates the kernel's network directory with plain files, so an interface can appear in the
    // middle of the test without any hardware.
    void anInterfaceThatAppearsLaterIsPickedUp()
    {
        const QString sysfs = m_dir->filePath(QStringLiteral("net"));
        QVERIFY(QDir().mkpath(sysfs));
        HostSessionConfig late = config();
        late.selectDevice = true;
        late.device.kind = "iface";
        late.device.interfaceName = "wwan7";
        // The device looks for wwan7 below this directory, which exists but is still empty at the
        // start.
        late.device.sysfsRoot = sysfs.toStdString();
        late.device.databasePath = m_dir->filePath(QStringLiteral("history.db")).toStdString();
        QVERIFY(startHost(late));
        auto* notice = m_session->window()->findChild<QLabel*>(QStringLiteral("HostWindow_Notice"));
        QVERIFY(notice);
        QTRY_COMPARE(notice->text(), QStringLiteral("Waiting for wwan7"));
        QVERIFY(!m_session->dialup()->isConnected());

        // The modem is plugged in three seconds later.
        QTest::qWait(3000);
        const QString device = sysfs + QStringLiteral("/wwan7");
        // Creates the interface directory along with the one for its counters. The files follow
        // one by one, so the host may look while some are still absent; the checks below therefore
        // wait for the final state.
        QVERIFY(QDir().mkpath(device + QStringLiteral("/statistics")));
        QVERIFY(writeFile(device + QStringLiteral("/ifindex"), "12\n"));
        QVERIFY(writeFile(device + QStringLiteral("/operstate"), "up\n"));
        QVERIFY(writeFile(device + QStringLiteral("/statistics/tx_bytes"), "300\n"));
        QVERIFY(writeFile(device + QStringLiteral("/statistics/rx_bytes"), "5000\n"));
        QTRY_VERIFY_WITH_TIMEOUT(m_session->dialup()->isConnected(), 5000);
        QTRY_COMPARE(notice->text(), QString());
        // Its counters began when it appeared: all of it is traffic of this start.
        QTRY_COMPARE(dayReport().downData, quint64(5000));
        QCOMPARE(dayReport().upData, quint64(300));
    }

    // Takes the write permission away from a history in use, gives it back and then compares the
    // file with what was counted. No second may be lost or counted twice on the way.
    void aHistoryThatCannotBeWrittenIsShownAndKept()
    {
        const QString scenario = m_dir->filePath(QStringLiteral("up.scenario"));
        QVERIFY(writeFile(scenario, "connect\n1000 2000 x600\n"));
        const QString history = m_dir->filePath(QStringLiteral("history.db"));
        HostSessionConfig simulated = config();
        simulated.selectDevice = true;
        simulated.device.kind = "sim";
        simulated.device.scenarioPath = scenario.toStdString();
        simulated.device.databasePath = history.toStdString();
        QVERIFY(startHost(simulated));
        auto* notice = m_session->window()->findChild<QLabel*>(QStringLiteral("HostWindow_Notice"));
        QVERIFY(notice);
        // Waits for the first counted second, so there is something to store when the file becomes
        // read-only.
        QTRY_VERIFY(dayReport().connectTime >= 1);

        QVERIFY(QFile::setPermissions(history, QFile::ReadOwner));
        QTRY_VERIFY_WITH_TIMEOUT(notice->text().contains(QStringLiteral("read-only")), 10000);
        QVERIFY2(notice->text().contains(QStringLiteral("kept")), qPrintable(notice->text()));
        QVERIFY(QFile::setPermissions(history, QFile::ReadOwner | QFile::WriteOwner));
        // The notice goes away by itself once writing works again; nobody has to confirm it.
        QTRY_COMPARE_WITH_TIMEOUT(notice->text(), QString(), 10000);

        // Everything counted is in the file once the host has quit.
        m_session->shutdown();
        // Read after shutdown(), so the figure no longer grows between this line and the
        // comparison with the file.
        const VornControl::Report counted = dayReport();
        m_session.reset();
        VornControl::BackendOptions again;
        again.kind = "sim";
        again.databasePath = history.toStdString();
        again.scenarioPath = m_dir->filePath(QStringLiteral("none.scenario")).toStdString();
        // An empty scenario neither connects nor counts, so the figures below can come only from
        // the stored history.
        QVERIFY(writeFile(QString::fromStdString(again.scenarioPath), ""));
        std::string error;
        QVERIFY2(VornControl::selectBackend(again, &error), error.c_str());
        QCOMPARE(dayReport().connectTime, counted.connectTime);
        QCOMPARE(dayReport().downData, counted.downData);
        // Ties bytes to seconds: 12 connected seconds, for example, have to show 24000 bytes.
        // Seconds from the read-only stretch that were dropped or repeated on one side only would
        // break this.
        QCOMPARE(dayReport().downData, quint64(2000) * quint64(counted.connectTime));
    }

    void noticesNameEachProblemInTheLanguage_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("startedAnew");
        QTest::addColumn<QString>("english");
        using VornControl::HistoryState;
        QTest::newRow("busy") << int(HistoryState::Busy) << QString() << false << "Another program holds the history file";
        QTest::newRow("read-only") << int(HistoryState::ReadOnly) << QString() << false << "is read-only";
        QTest::newRow("disk full") << int(HistoryState::DiskFull) << QString() << false << "The disk is full";
        QTest::newRow("in use") << int(HistoryState::InUse) << "4711" << false << "in use by process 4711";
        QTest::newRow("failed") << int(HistoryState::Failed) << "No such file or directory" << false
                                << "cannot be written (No such file or directory)";
        // The state is Writing, as in the next row; the flag alone makes the difference between
        // this notice and none.
        QTest::newRow("deleted") << int(HistoryState::Writing) << QString() << true << "was deleted or replaced";
        QTest::newRow("all well") << int(HistoryState::Writing) << QString() << false << "";
    }

    // Hands made-up notices straight to the board, so no disk has to be full and no file locked to
    // see each text.
    void noticesNameEachProblemInTheLanguage()
    {
        QFETCH(int, state);
        QFETCH(QString, detail);
        QFETCH(bool, startedAnew);
        QFETCH(QString, english);
        QVERIFY(startHost(config()));
        VornControl::DeviceNotices notices;
        notices.history = VornControl::HistoryState(state);
        notices.historyDetail = detail.toStdString();
        notices.historyStartedAnew = startedAnew;
        m_session->notices()->setDeviceNotices(notices);
        auto* notice = m_session->window()->findChild<QLabel*>(QStringLiteral("HostWindow_Notice"));
        // An empty expectation needs its own check, because every text contains the empty one.
        QVERIFY(english.isEmpty() ? notice->text().isEmpty() : notice->text().contains(english));

        notices.waitingFor = "wwan0";
        m_session->notices()->setDeviceNotices(notices);
        // The device waited for comes first, even when there is a history problem to report as
        // well.
        QVERIFY(notice->text().startsWith(QStringLiteral("Waiting for wwan0")));
        const QString before = notice->text();
        m_session->chooseLanguage(QStringLiteral("de"));
        // The notice on show is put together again in the new language, not just the next one.
        QVERIFY(notice->text().startsWith(QStringLiteral("Warte auf wwan0")));
        QCOMPARE(notice->text().isEmpty(), before.isEmpty());
        if (!detail.isEmpty())
            QVERIFY(notice->text().contains(detail));
        // The language applies to the whole application and is remembered, so each test that
        // changes it goes back to English.
        m_session->chooseLanguage(QStringLiteral("en"));
    }

    void periodStartsOfTheSettingsReachTheDevice()
    {
        // The unique_ptr below passes ownership to VornControl; this pointer is only for looking,
        // and holds until the backend is replaced.
        auto* recorder = new PeriodRecordingDevice;
        VornControl::setBackend(std::unique_ptr<vorn::Backend>(recorder));
        // Setting the backend may already report period starts; only what the session sends counts
        // here.
        recorder->starts.clear();
        QVERIFY(startHost(config()));
        QCOMPARE(recorder->starts, QList<QPoint>({QPoint(0, 0)}));

        // What the plug-in's settings store hands to the host when it saves.
        CommonUtils::SetSettings(QStringLiteral("uselimit"), QStringLiteral("startmonthdate"), QStringLiteral("14"));
        // Each of the two keys sends both values, the changed one together with the stored other
        // one: first (0, 14), then (1, 14). A key of another group sends nothing, which is why the
        // list below has three entries and not four.
        CommonUtils::SetSettings(QStringLiteral("uselimit"), QStringLiteral("startweekdate"), QStringLiteral("1"));
        CommonUtils::SetSettings(QStringLiteral("host"), QStringLiteral("other"), QStringLiteral("5"));
        QCOMPARE(recorder->starts, QList<QPoint>({QPoint(0, 0), QPoint(0, 14), QPoint(1, 14)}));

        // The next start tells the device the stored values at once.
        m_session.reset();
        VornControl::resetAll();
        // The first recorder may be gone after resetAll(), so the pointer moves to a new one
        // before anything reads it again.
        recorder = new PeriodRecordingDevice;
        VornControl::setBackend(std::unique_ptr<vorn::Backend>(recorder));
        recorder->starts.clear();
        QVERIFY(startHost(config()));
        QCOMPARE(recorder->starts, QList<QPoint>({QPoint(1, 14)}));
        m_session.reset();
        // The recorder belongs to VornControl and not to the session, so it can still be read
        // after the session is gone.
        QVERIFY2(recorder->stopped, "the host shuts the device down on quit");
    }

    // Sends codes the way the plug-in does, through the notification service, and watches what the
    // host makes of them.
    void codesFromThePluginReachTheHost()
    {
        QVERIFY(startHost(config()));
        INotifyService* service = notifyService();
        QVERIFY2(service, "the container hands out the notification service");
        QSignalSpy events(m_session->plugin(), &PluginHost::notified);

        // The first value of code 0x106 becomes the window's minimum width.
        service->NotifyPlugin(QString::fromLatin1(HostPluginId::HostWindow), 0x106, 480, 0);
        QTRY_COMPARE(m_session->window()->minimumWidth(), 480);

        service->NotifyPlugin(QString::fromLatin1(HostPluginId::LimitSettings), 0x260, 0, 0);
        // Opening the dialog asks the plug-in for its page. Doing so inside the plug-in's own call
        // would enter it a second time, so the host waits until that call has returned.
        QVERIFY2(!m_session->settingsDialog()->isVisible(), "the dialog opens after the plug-in's call returned");
        QTRY_VERIFY(m_session->settingsDialog()->isVisible());
        m_session->settingsDialog()->reject();

        // The disconnect below would prove nothing on a line that is still down, so the connection
        // has to be there first.
        QTRY_VERIFY(m_session->dialup()->isConnected());
        service->NotifyPlugin(QString::fromLatin1(HostPluginId::Dialup), 0x212, 0, 0);
        QTRY_VERIFY(!m_session->dialup()->isConnected());
        QVERIFY(!events.isEmpty());
        // The plug-in hears the result of its own request like any other change of state: code 529
        // with 0.
        QCOMPARE(events.last().at(0).toUInt(), 529u);
        QCOMPARE(events.last().at(1).toUInt(), 0u);

        // Delivered and only logged.
        QCOMPARE(service->NotifyPluginEx(QString::fromLatin1(HostPluginId::UsageReceiver), 0x1101, 0, 0), 0);
    }

    // What the host reads off the plug-in's warning dialog: which warning,
    // an extra threshold's percentage, and the period's figures under it.
    void warningDialogTextsAreRead_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("figures");
        QTest::newRow("the limit, with figures")
            << "You have reached your data volume limit.\n1.37 MB of 1.00 MB used since 1 Dec"
            << int(LimitWarning::DataReached) << 0 << "1.37 MB of 1.00 MB used since 1 Dec";
        QTest::newRow("an extra threshold") << "You have used 50% of your data volume limit.\n512.00 KB of 1.00 MB used since 1 Dec"
                                            << int(LimitWarning::DataNear) << 50 << "512.00 KB of 1.00 MB used since 1 Dec";
        // Without a second line the figures stay empty, and no percentage means 0.
        QTest::newRow("the time limit, no figures") << "You have reached your connection time limit."
                                                    << int(LimitWarning::TimeReached) << 0 << "";
        QTest::newRow("another text") << "You have used much." << int(LimitWarning::Unknown) << 0 << "";
    }

    // Takes a label apart and, where it has figures, puts it together again: the notification's
    // body has to be the same two lines.
    void warningDialogTextsAreRead()
    {
        QFETCH(QString, label);
        QFETCH(int, kind);
        QFETCH(int, percent);
        QFETCH(QString, figures);
        LimitWarning warning;
        {
            // The texts are recognised by the installed translation, which is in place only while
            // this block runs.
            const InstalledTranslation english(QStringLiteral("en"));
            QVERIFY(english.isLoaded());
            warning = WarningDialogWatch::warningOf(label);
        }
        QCOMPARE(int(warning.kind), kind);
        QCOMPARE(warning.percent, percent);
        // The warning text is the label's first line alone; the line under it belongs to the
        // figures.
        QCOMPARE(warning.text, label.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(warning.figures, figures);
        // The notification says both.
        if (!figures.isEmpty())
            QCOMPARE(DesktopTexts::limitWarning(warning).body, label);
    }

    // From the window's menu and from the plug-in's Statistics branch: one
    // history window, in front.
    void historyWindowOpensFromTheMenuAndThePlugin()
    {
        QVERIFY(startHost(config()));
        QVERIFY2(Startup::GetPluginContainer()->HasPlugin(QString::fromLatin1(HostPluginId::HostWindow)),
                 "the plug-in sees the host window that shows the history");
        // The window is made on first use, so a session that has not shown it has none.
        QVERIFY(!m_session->historyWindow());
        action("HostWindow_ActionHistory")->trigger();
        QPointer<HistoryWindow> history = m_session->historyWindow();
        QVERIFY(history && history->isVisible());
        history->close();
        notifyService()->NotifyPlugin(QString::fromLatin1(HostPluginId::HostWindow), 0x261, 0, 0);
        QTRY_VERIFY(history->isVisible());
        // Closing only hides the window: the plug-in's request brings back the same object instead
        // of a second one.
        QCOMPARE(m_session->historyWindow(), history.data());
        m_session->shutdown();
        QVERIFY(!history);
    }

    // Puts known figures into the device and waits for them as text in the plug-in's tree, which
    // covers the way from the SDK's callback to the view.
    void treeShowsTheDevicesFigures()
    {
        QVERIFY(startHost(config()));
        PluginArea* area = m_session->window()->pluginArea();
        QWidget* view = area->findChild<QWidget*>(QStringLiteral("NetInfoUIPlugin_WidgetParent"));
        auto* tree = area->findChild<QTreeWidget*>(QStringLiteral("NetInfoUIPlugin_WidgetTree"));
        QVERIFY(view && tree);
        QTRY_COMPARE(view->geometry(), area->rect());
        // The plug-in's view has to follow the host's area, not just fill it once at the start.
        m_session->window()->resize(1000, 700);
        QTRY_COMPARE(view->geometry(), area->rect());
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Dial-up Transfer"));

        // The figures are chosen to come out even with units of 1024: 1536 bytes are 1.50 KB,
        // 5368709120 bytes are 5.00 GB, and 3725 seconds are 1 hour, 2 minutes and 5 seconds. All
        // expected texts differ, so a value in the wrong place cannot pass for another.
        VornControl::Report live;
        live.upSpeed = 2048;
        live.downSpeed = 3 * 1048576;
        live.upData = 1536;
        live.downData = Q_UINT64_C(5368709120);
        live.connectTime = 3725;
        VornControl::setReport(VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_DIALUP, live);
        VornControl::Report day;
        day.upData = 10 * 1048576;
        day.downData = 40 * 1048576;
        VornControl::setReport(VORN_REPORT_DAY, VORN_CONNECT_TYPE_DIALUP, day);
        VornControl::Report year;
        year.upData = Q_UINT64_C(2147483648);
        year.downData = Q_UINT64_C(12884901888);
        VornControl::setReport(VORN_REPORT_YEAR, VORN_CONNECT_TYPE_DIALUP, year);

        // Events come from the device's own thread, as a modem's do.
        VornControl::startEventThread(5, 0, true, VORN_CONNECT_TYPE_DIALUP);
        // When this returns the thread has fired all its events, but the rows may change only in
        // the event loop, so the checks below poll.
        VornControl::waitForEventThread();
        QCOMPARE(VornControl::eventsFiredByThread(), 5);
        const QStringList expected = {"Duration: 01:02:05", "Speed: 2.00 KB/s", "Volume: 1.50 KB", "Speed: 3.00 MB/s",
                                      "Volume: 5.00 GB",    "Uploaded: 10.00 MB", "Downloaded: 40.00 MB",
                                      "Uploaded: 2.00 GB",  "Downloaded: 12.00 GB"};
        // On a failure the message shows the row that was expected next to all rows of the tree.
        for (const QString& row : expected)
            QTRY_VERIFY2(rowTexts(tree).contains(row), qPrintable(row + " in " + rowTexts(tree).join(" | ")));
    }

    // 3700 seconds are just past the hour of 3600. The check is the log line: the test fails when
    // the announced message does not arrive.
    void anHourOfUseInTheYearReachesTheHost()
    {
        QVERIFY(startHost(config()));
        QTRY_VERIFY(m_session->dialup()->isConnected());
        VornControl::Report year;
        year.connectTime = 3700;
        VornControl::setReport(VORN_REPORT_YEAR, VORN_CONNECT_TYPE_DIALUP, year);
        QTest::ignoreMessage(QtInfoMsg, "one hour of use in this year");
        // Several events with the same figures, as a running connection sends them.
        for (int i = 0; i < 3; ++i)
            VornControl::fireStatisticsEvent(true, VORN_CONNECT_TYPE_DIALUP);
        QCoreApplication::processEvents();
    }

    // The graph asks for a minimum width through the plug-in's notification, and the window has to
    // obey it even as the text changes.
    void windowKeepsTheWidthTheGraphAsksFor()
    {
        QVERIFY(startHost(config()));
        QVERIFY(m_session->window()->pluginArea()->findChild<QWidget*>(QStringLiteral("NetInfoUIPlugin_WidgetGraph")));
        QTRY_VERIFY(m_session->window()->minimumWidth() > 225);
        const int english = m_session->window()->minimumWidth();

        // The German legend is wider: the graph asks for more on the language change.
        m_session->chooseLanguage(QStringLiteral("de"));
        QTRY_VERIFY(m_session->window()->minimumWidth() > english);
        // The English width is now below the minimum, so Qt stops the resize at the minimum
        // instead.
        m_session->window()->resize(english, 600);
        QCOMPARE(m_session->window()->width(), m_session->window()->minimumWidth());
        m_session->chooseLanguage(QStringLiteral("en"));
    }

    // Goes the whole way of a setting: from the widgets of the plug-in's page through OK into the
    // settings file and on to the device, then checks that a refused value changes nothing.
    void settingsDialogSavesALimitToTheFile()
    {
        auto* recorder = new PeriodRecordingDevice;
        VornControl::setBackend(std::unique_ptr<vorn::Backend>(recorder));
        QVERIFY(startHost(config()));
        QAction* settings = action("HostWindow_ActionSettings");
        QVERIFY(settings->isEnabled());
        SettingsDialog* dialog = m_session->settingsDialog();
        settings->trigger();
        QVERIFY(dialog->isVisible());
        auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("HostSettings_PageList"));
        QCOMPARE(pages->item(0)->text(), QStringLiteral("Usage limits"));
        // Searched below the page area, so finding it also proves that the page was placed in the
        // dialog.
        QWidget* page = dialog->pageArea()->findChild<QWidget*>(QStringLiteral("NetInfoSettingDlg_WidgetNetInfoSetting"));
        QVERIFY2(page, "the plug-in's page lives in the dialog");
        QTRY_COMPARE(page->geometry(), dialog->pageArea()->rect());

        auto* limitOn = page->findChild<QCheckBox*>(QStringLiteral("NetInfoSettingDlg_checkBoxDataVolume"));
        auto* limit = page->findChild<QLineEdit*>(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
        auto* weekly = page->findChild<QRadioButton*>(QStringLiteral("NetInfoSettingDlg_radioWeekly"));
        auto* weekStart = page->findChild<QComboBox*>(QStringLiteral("NetInfoSettingDlg_comboBoxWeekly"));
        QVERIFY(limitOn && limit && weekly && weekStart);
        // A click toggles, so a box that is already ticked must be left alone. A click also emits
        // the signals that setChecked() would leave out.
        if (!limitOn->isChecked())
            limitOn->click();
        limit->clear();
        QTest::keyClicks(limit, QStringLiteral("500"));
        weekly->click();
        // The index chosen here is the week day that the device is told below, as QPoint(3, 0).
        weekStart->setCurrentIndex(3);
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonOk"));
        ok->click();
        QVERIFY(!dialog->isVisible());

        const QString file = m_session->root() + QStringLiteral("/DataUsageLimit.ini");
        // The line breaks on both sides match a whole line, so 5000 would not pass for 500.
        QVERIFY2(fileText(file).contains(QStringLiteral("\nSizeVolume=500\n")), qPrintable(fileText(file)));
        QVERIFY(fileText(file).contains(QStringLiteral("\nchkVolume=true\n")));
        QVERIFY(fileText(file).contains(QStringLiteral("\nradioWeekly=true\n")));
        QVERIFY2(!recorder->starts.isEmpty() && recorder->starts.last() == QPoint(3, 0),
                 "the week's first day reaches the device");

        // An empty limit is refused with the plug-in's message; the dialog stays.
        settings->trigger();
        // Looked up again, because the page may have been built anew since the dialog was closed.
        limit = dialog->pageArea()->findChild<QLineEdit*>(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
        QVERIFY(limit);
        QCOMPARE(limit->text(), QStringLiteral("500"));
        limit->clear();
        // The answer has to be queued before the click, since the box is asked for inside it.
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});
        ok->click();
        QVERIFY(dialog->isVisible());
        // One message and no more: the refusal must not ask twice.
        QCOMPARE(HostCoreControl::messages().size(), 1);
        QCOMPARE(HostCoreControl::messages().at(0).text, QStringLiteral("Please enter a data volume limit."));
        dialog->findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonCancel"))->click();
        QVERIFY(!dialog->isVisible());
        // Neither the refused OK nor the cancel has touched the stored limit.
        QVERIFY(fileText(file).contains(QStringLiteral("\nSizeVolume=500\n")));
    }

    // From a limit set in the dialog to a warning on screen and the disconnect it offers.
    void warningAppearsWhenTheVolumeCrossesTheLimit()
    {
        QVERIFY(startHost(config()));
        QTRY_VERIFY(m_session->dialup()->isConnected());

        // A monthly data limit of 100 MB, set as a user sets it.
        m_session->openSettings();
        SettingsDialog* dialog = m_session->settingsDialog();
        QWidget* page = dialog->pageArea()->findChild<QWidget*>(QStringLiteral("NetInfoSettingDlg_WidgetNetInfoSetting"));
        QVERIFY(page);
        auto* limitOn = page->findChild<QCheckBox*>(QStringLiteral("NetInfoSettingDlg_checkBoxDataVolume"));
        auto* limit = page->findChild<QLineEdit*>(QStringLiteral("NetInfoSettingDlg_lineEditDataVolume"));
        auto* warnAfter = page->findChild<QCheckBox*>(QStringLiteral("NetInfoSettingDlg_checkBoxWarnExceed"));
        QVERIFY(limitOn && limit && warnAfter);
        if (!limitOn->isChecked())
            limitOn->click();
        if (!warnAfter->isChecked())
            warnAfter->click();
        limit->clear();
        QTest::keyClicks(limit, QStringLiteral("100"));
        dialog->findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonOk"))->click();
        QVERIFY(!dialog->isVisible());

        VornControl::Report month;
        // 20 MB up and 130 MB down make the 150.00 MB of the warning, well past the limit of 100
        // MB.
        month.upData = 20 * 1048576;
        month.downData = 130 * 1048576;
        VornControl::setReport(VORN_REPORT_MONTH, VORN_CONNECT_TYPE_DIALUP, month);
        // Setting a report only places the figures; the event makes the plug-in read them.
        VornControl::fireStatisticsEvent(true, VORN_CONNECT_TYPE_DIALUP);

        QPointer<QWidget> warning;
        // The assignment inside the check keeps the window that ended the wait. It is a QPointer
        // because the plug-in owns the dialog and may delete it.
        QTRY_VERIFY((warning = visibleWindow(QStringLiteral("WarnDlg_ExtendedDlg"))));
        auto* text = warning->findChild<QLabel*>(QStringLiteral("WarnDlg_LabelWarn"));
        QVERIFY(text);
        // The warning, and the period's figures under it.
        const QStringList lines = text->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("You have reached your data volume limit."));
        // The date at the end depends on the day the test runs, so only the part before it is
        // compared.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("150.00 MB of 100.00 MB used since ")), qPrintable(lines.at(1)));

        // Ticked, OK asks the host to disconnect; the device goes down and the warning with it.
        auto* disconnect = warning->findChild<QCheckBox*>(QStringLiteral("WarnDlg_CheckBox"));
        QVERIFY(disconnect && disconnect->isEnabled());
        disconnect->click();
        warning->findChild<QPushButton*>(QStringLiteral("WarnDlg_ButtonOk"))->click();
        QTRY_VERIFY(!m_session->dialup()->isConnected());
        QVERIFY(!warning->isVisible());
    }

    void limitPanelButtonsReachTheHost()
    {
        QVERIFY(startHost(config()));
        PluginArea* area = m_session->window()->pluginArea();
        auto* setLimit = area->findChild<QPushButton*>(QStringLiteral("NetInfoUIPlugin_ButtonSetLimit"));
        auto* reset = area->findChild<QPushButton*>(QStringLiteral("NetInfoUIPlugin_ButtonResetCounter"));
        QVERIFY(setLimit && reset);
        QTRY_VERIFY(setLimit->isVisible());

        // The button sends the plug-in's request for the settings, which the host answers after
        // the click, hence the polling check.
        setLimit->click();
        QTRY_VERIFY(m_session->settingsDialog()->isVisible());
        QVERIFY(m_session->settingsDialog()->pageArea()->findChild<QWidget*>(
            QStringLiteral("NetInfoSettingDlg_WidgetNetInfoSetting")));
        m_session->settingsDialog()->reject();

        // The reset asks through the host's message box, whose buttons the host translates.
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});
        reset->click();
        QCOMPARE(HostCoreControl::messages().size(), 1);
        QCOMPARE(HostCoreControl::messages().at(0).title, QStringLiteral("Confirm"));
        // The box gets the keys of its button texts, which shows that the plug-in leaves their
        // translation to the host.
        QCOMPARE(HostCoreControl::messages().at(0).buttons, QStringList({"IDS_YES", "IDS_NO"}));
        // The confirmed reset has arrived at the device, for the dial-up connection.
        QCOMPARE(VornControl::lastResetConnectType(), int(VORN_CONNECT_TYPE_DIALUP));
    }

    // Follows one switch to Arabic through the view, the window and the settings page, then
    // another switch while that page is on show.
    void arabicMirrorsTheViewAndItsPage()
    {
        QVERIFY(startHost(config()));
        auto* tree = m_session->window()->pluginArea()->findChild<QTreeWidget*>(QStringLiteral("NetInfoUIPlugin_WidgetTree"));
        QVERIFY(tree);
        QVERIFY(!tree->isRightToLeft());

        m_session->chooseLanguage(QStringLiteral("ar"));
        // Checked without waiting: the switch is complete when chooseLanguage() returns.
        QVERIFY(tree->isRightToLeft());
        QVERIFY(m_session->window()->isRightToLeft());
        QCOMPARE(tree->topLevelItem(0)->text(0),
                 QStringLiteral("الاتصال الهاتفي: "
                                "النقل"));
        QVERIFY(rowTexts(tree).contains(QStringLiteral("المدة: 00:00:00")));

        m_session->openSettings();
        SettingsDialog* dialog = m_session->settingsDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isRightToLeft());
        auto* period = dialog->pageArea()->findChild<QGroupBox*>(QStringLiteral("NetInfoSettingDlg_GroupBoxSetPeriod"));
        QVERIFY(period);
        QCOMPARE(period->title(), QStringLiteral("فترة العد"));

        // A language change while the dialog is open shows the rebuilt page.
        m_session->chooseLanguage(QStringLiteral("de"));
        // The pointer from before belongs to the old page and must not be used again, so the box
        // is looked up anew.
        period = dialog->pageArea()->findChild<QGroupBox*>(QStringLiteral("NetInfoSettingDlg_GroupBoxSetPeriod"));
        QVERIFY2(period && period->isVisible(), "the page of the new language is in the dialog");
        QCOMPARE(period->title(), QStringLiteral("Zählzeitraum"));
        QVERIFY(!dialog->isRightToLeft());
        dialog->reject();
        m_session->chooseLanguage(QStringLiteral("en"));
    }

    // Drives the dialog with a page whose answers the test controls, to pin which calls the page
    // gets and in which order.
    void settingsDialogFollowsThePagesAnswers()
    {
        // Declared before the dialog and therefore destroyed after it, so the dialog can still
        // call the page while it goes.
        ScriptedSettingsPage page;
        SettingsDialog dialog;
        QVERIFY(dialog.openPage(&page));
        QVERIFY(dialog.isVisible());
        QCOMPARE(page.calls, QStringList({"show"}));
        QCOMPARE(page.widget.parentWidget(), dialog.pageArea());
        auto* pages = dialog.findChild<QListWidget*>(QStringLiteral("HostSettings_PageList"));
        QVERIFY(pages && pages->count() == 1);
        QCOMPARE(pages->item(0)->text(), QStringLiteral("Limits page"));
        dialog.resize(dialog.size() + QSize(40, 30));
        QTRY_COMPARE(page.widget.size(), dialog.pageArea()->size());

        // The page refuses its values: the dialog stays.
        QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonOk"));
        // Anything but 1 counts as a refusal here. The dialog stays and the page is not told to
        // hide.
        page.okAnswer = 0;
        ok->click();
        QVERIFY(dialog.isVisible());
        page.okAnswer = 1;
        ok->click();
        QVERIFY(!dialog.isVisible());
        // The refused OK leaves just its "ok" in the list; "hide" comes once, after the accepted
        // one.
        QCOMPARE(page.calls, QStringList({"show", "ok", "ok", "hide"}));

        page.calls.clear();
        QVERIFY(dialog.openPage(&page));
        dialog.findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonCancel"))->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.openPage(&page));
        dialog.close();
        // The Cancel button and closing the window take the same way through the page, so no way
        // out skips its cancel.
        QCOMPARE(page.calls, QStringList({"show", "cancel", "hide", "show", "cancel", "hide"}));

        // A page without a name is no page; one still shown goes back to its plug-in.
        page.name.clear();
        QVERIFY(!dialog.openPage(&page));
        page.name = QStringLiteral("Limits page");
        auto* owner = new SettingsDialog;
        QVERIFY(owner->openPage(&page));
        // Deleted while the page is still on show. Without giving the widget back, the dialog
        // would delete a member of the page on the stack along with its other children.
        delete owner;
        QVERIFY(!page.widget.parentWidget());
    }

    void languageSwitchTranslatesMirrorsAndIsKept_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("pluginText");
        QTest::addColumn<QString>("buttonText");
        QTest::newRow("German") << "de" << Qt::LeftToRight << QStringLiteral("Netzwerkinformationen")
                                << QStringLiteral("Hochladen") << QStringLiteral("Ja");
        QTest::newRow("Arabic") << "ar" << Qt::RightToLeft
                                << QStringLiteral("\u0645\u0639\u0644\u0648\u0645\u0627\u062a \u0627\u0644\u0634\u0628\u0643\u0629")
                                << QStringLiteral("\u0627\u0644\u0631\u0641\u0639") << QStringLiteral("\u0646\u0639\u0645");
    }

    // One switch has to reach the layout direction, the window, the plug-in's texts and the host
    // core's buttons, and then survive a restart of the session.
    void languageSwitchTranslatesMirrorsAndIsKept()
    {
        QFETCH(QString, code);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, windowTitle);
        QFETCH(QString, pluginText);
        QFETCH(QString, buttonText);

        QVERIFY(startHost(config()));
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(m_session->window()->windowTitle(), QStringLiteral("Network Information"));
        QSignalSpy events(m_session->plugin(), &PluginHost::notified);

        action(qPrintable("HostWindow_ActionLanguage_" + code))->trigger();
        QCOMPARE(QApplication::layoutDirection(), direction);
        QCOMPARE(events.count(), 1);
        // The plug-in is told of a new language with code 320 (0x140), once for each switch.
        QCOMPARE(events.at(0).at(0).toUInt(), 320u);
        QTRY_COMPARE(m_session->window()->windowTitle(), windowTitle);
        // The same translation file is asked in two contexts, the plug-in's and the host core's.
        QCOMPARE(Change::tr(QStringLiteral("IDS_TREE_UPLOAD"), QStringLiteral("NetInfoUIExPlugin")), pluginText);
        QCOMPARE(Change::tr(QStringLiteral("IDS_YES"), QStringLiteral("HostCore")), buttonText);
        QVERIFY(action(qPrintable("HostWindow_ActionLanguage_" + code))->isChecked());

        // The next start without a choice speaks the language chosen last.
        m_session.reset();
        HostSessionConfig again = config();
        // An empty language stands for "not chosen on the command line", so the stored choice
        // decides.
        again.language.clear();
        QVERIFY(startHost(again));
        QCOMPARE(m_session->languages()->current(), code);
        QCOMPARE(QApplication::layoutDirection(), direction);
        // Back to English, which is also stored, so that the next start without a choice does not
        // speak this row's language.
        m_session->chooseLanguage(QStringLiteral("en"));
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    }

    // The same failures as in the process test, seen from inside: the error text and the code that
    // start() hands back, without a process around it.
    void startFailuresGiveAMessageAndAnExitCode_data()
    {
        QTest::addColumn<int>("plugin");
        QTest::addColumn<bool>("unwritableRoot");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data directory") << int(HostTestTree::Plugin::NoDataDir) << false << QString()
                                           << int(ExitData) << "data directory";
        QTest::newRow("no library") << int(HostTestTree::Plugin::NoLibrary) << false << QString() << int(ExitPlugin)
                                    << "is missing";
        QTest::newRow("broken library") << int(HostTestTree::Plugin::Garbage) << false << QString() << int(ExitPlugin)
                                        << "cannot be loaded";
        QTest::newRow("not a host plug-in") << int(HostTestTree::Plugin::NotAHostPlugin) << false << QString()
                                            << int(ExitPlugin) << "not a plug-in of this host";
        QTest::newRow("unwritable root") << int(HostTestTree::Plugin::Real) << true << QString() << int(ExitData)
                                         << "Cannot create";
        QTest::newRow("unknown device") << int(HostTestTree::Plugin::Real) << false << "no-such-device"
                                        << int(ExitDevice) << "no-such-device";
    }

    void startFailuresGiveAMessageAndAnExitCode()
    {
        QFETCH(int, plugin);
        QFETCH(bool, unwritableRoot);
        QFETCH(QString, device);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        const QString tree = m_dir->filePath(QStringLiteral("tree"));
        QVERIFY(HostTestTree::make(tree, HostTestTree::Plugin(plugin)));
        HostSessionConfig broken = config(tree);
        if (unwritableRoot) {
            QFile blocker(m_dir->filePath(QStringLiteral("file")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // A path below a regular file cannot be created whatever the permissions are, so the
            // row does not depend on the user who runs the tests.
            broken.root = blocker.fileName() + QStringLiteral("/root");
        }
        if (!device.isEmpty()) {
            broken.selectDevice = true;
            broken.device.kind = device.toStdString();
        }

        // A session of its own instead of startHost(), because the test needs the error and the
        // code of a start that fails.
        HostSession session(broken);
        QString error;
        // Starts with a value that no row expects, so a code that start() forgets to set is
        // noticed.
        int code = -1;
        QVERIFY(!session.start(&error, &code));
        QCOMPARE(code, exitCode);
        QVERIFY2(error.contains(message), qPrintable(error));
        // A failed start leaves no window behind.
        QVERIFY(!session.window());
    }

    void aTranslationThatCannotBeUsedLeavesTheLanguageAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << "is missing";
        QTest::newRow("index pointing past the end") << "index" << "cannot be used: message 0 of the index is damaged";
        QTest::newRow("cut short") << "cut" << "cannot be used: a block runs past the end of the file";
        QTest::newRow("not a translation") << "garbage" << "cannot be used: it is not a compiled translation";
    }

    // Damages the German and Arabic files of a tree of its own, starts in German and then tries
    // Arabic. Both times the host has to stay with English and say so.
    void aTranslationThatCannotBeUsedLeavesTheLanguageAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        const QString tree = m_dir->filePath(QStringLiteral("tree"));
        QVERIFY(HostTestTree::make(tree, HostTestTree::Plugin::Real));
        // QFile::remove() takes away files and links but no directories, so what goes here is a
        // link and its target stays. A real directory takes its place, so the damaged files land
        // in this tree and not among the built ones.
        QVERIFY(QFile::remove(tree + "/translations"));
        QVERIFY(QDir().mkpath(tree + "/translations"));
        const QString built = HostTestTree::buildTree() + "/translations/";
        // English stays whole, since it is the language the host is expected to remain in.
        QVERIFY(QFile::copy(built + "netinfo_en.qm", tree + "/translations/netinfo_en.qm"));
        for (const char* code : {"de", "ar"}) {
            QFile source(built + "netinfo_" + code + ".qm");
            QVERIFY(source.open(QIODevice::ReadOnly));
            QByteArray qm = source.readAll();
            if (damage == "missing")
                continue;
            if (damage == "index") {
                // Every entry of the message index points far past the file.
                const int hashes = qm.indexOf(QByteArray("\x42", 1), 16);
                QVERIFY(hashes > 0);
                const quint32 length = qFromBigEndian<quint32>(qm.constData() + hashes + 1);
                // An entry is eight bytes, a hash and then the message's offset. With the tag at
                // 16, the length takes 17 to 20, the first entry begins at 21 and its offset at
                // 25, which is hashes + 5 + 0 + 4.
                for (quint32 entry = 0; entry < length; entry += 8)
                    qToBigEndian<quint32>(0x7ffffff0u, qm.data() + hashes + 5 + entry + 4);
            } else if (damage == "cut") {
                // One byte is enough: the last block then claims more than the file holds.
                qm.chop(1);
            } else {
                qm = "[uselimit]\nradioDaily=true\n";
            }
            QVERIFY(writeFile(tree + "/translations/netinfo_" + code + ".qm", qm));
        }

        HostSessionConfig german = config(tree);
        german.language = QStringLiteral("de");
        // Announced before the start because the warning comes during it. The test also fails if
        // it does not come, and the message of the row is escaped so that it is taken literally.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("netinfo_de.qm .*" + QRegularExpression::escape(message)));
        QVERIFY(startHost(german));
        QCOMPARE(m_session->languages()->current(), QStringLiteral("en"));
        QCOMPARE(m_session->window()->windowTitle(), QStringLiteral("Network Information"));
        auto* notice = m_session->window()->findChild<QLabel*>(QStringLiteral("HostWindow_Notice"));
        // The notice calls a language by its own name, Deutsch here and the Arabic one below,
        // while the rest is in the language that stayed.
        QCOMPARE(notice->text(), QStringLiteral("The Deutsch translation cannot be used; it is damaged or missing."));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("netinfo_ar.qm .*" + QRegularExpression::escape(message)));
        action("HostWindow_ActionLanguage_ar")->trigger();
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        // The menu has ticked Arabic on the click; the refusal has to move the tick back to the
        // language in use.
        QVERIFY(action("HostWindow_ActionLanguage_en")->isChecked());
        QVERIFY(!action("HostWindow_ActionLanguage_ar")->isChecked());
        QVERIFY(notice->text().contains(QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629")));
    }

    void damagedTranslationsAreRefusedOrReadSafely()
    {
        // Twenty bytes changed at random, again and again: what the check
        // lets through must be safe to look every text up in.
        QFile source(HostTestTree::buildTree() + "/translations/netinfo_de.qm");
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        const QSet<QString> keys = keysIn(QStringLiteral(NETINFO_SOURCE_DIR) + "/src", {"*.cpp", "*.h"},
                                          QRegularExpression(QStringLiteral("\"(ID[SC]_[A-Za-z0-9_]+)\"")));
        // A fixed seed gives the same damage on every run, so a failure can be repeated.
        QRandomGenerator random(14);
        int accepted = 0;
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = original;
            for (int i = 0; i < 20; ++i)
                damaged[random.bounded(damaged.size())] = char(random.bounded(256));
            QString problem;
            // A refusal has to come with a reason, since that is what the user's log shows.
            if (!QmFileCheck::isSound(damaged, &problem)) {
                QVERIFY(!problem.isEmpty());
                continue;
            }
            ++accepted;
            QTranslator translator;
            // QTranslator does not copy this data. The byte array is declared before the
            // translator in the same round and so outlives it.
            if (!translator.load(reinterpret_cast<const uchar*>(damaged.constData()), damaged.size()))
                continue;
            for (const QString& key : keys) {
                for (const char* context : {"NetInfoHost", "NetInfoUIExPlugin", "HostCore"})
                    translator.translate(context, qPrintable(key));
            }
        }
        qInfo("%d of 400 damaged translations passed the check", accepted);
        // Guards against a check that lets everything pass; the last lines guard against one that
        // refuses a sound file.
        QVERIFY2(accepted < 400, "the check refuses some of them");
        QString problem;
        QVERIFY2(QmFileCheck::isSound(original, &problem), qPrintable(problem));
    }

    // Loads a plug-in variant whose calls report failure and goes through dialog, disconnect,
    // language and resize. The host has to carry on with each of them.
    void survivesAPluginThatFailsEveryCall()
    {
        const QString tree = m_dir->filePath(QStringLiteral("tree"));
        QVERIFY(HostTestTree::make(tree, HostTestTree::Plugin::Failing));
        QVERIFY(startHost(config(tree)));
        QTRY_VERIFY(m_session->dialup()->isConnected());
        QSignalSpy events(m_session->plugin(), &PluginHost::notified);

        // An answer that is no settings page is no page: the dialog lists the host's own only.
        m_session->openSettings();
        SettingsDialog* dialog = m_session->settingsDialog();
        QVERIFY(dialog->isVisible());
        auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("HostSettings_PageList"));
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->item(0)->text(), QStringLiteral("Desktop"));
        QCOMPARE(pages->item(1)->text(), QStringLiteral("Mobile broadband"));
        dialog->reject();
        action("HostWindow_ActionDisconnect")->trigger();
        m_session->chooseLanguage(QStringLiteral("de"));
        m_session->window()->resize(640, 480);
        QCoreApplication::processEvents();
        // The disconnect was triggered first, yet the language event comes first in the list: the
        // plug-in hears of a language at once, and of the dial-up state only when the device's
        // report has come through the event loop.
        QTRY_COMPARE(events.count(), 2);
        QCOMPARE(events.at(0).at(0).toUInt(), 320u);
        // The fourth value of the signal is the plug-in's answer, -1 for its failures here.
        QCOMPARE(events.at(0).at(3).toInt(), -1);
        QCOMPARE(events.at(1).at(0).toUInt(), 529u);
        QCOMPARE(events.at(1).at(3).toInt(), -1);

        // The plug-in leaves a widget of its own behind; it goes before its code does.
        QVERIFY(!m_session->window()->pluginArea()->findChildren<QWidget*>().isEmpty());
        // Getting through this call is the check, since widget and library have to go in the right
        // order.
        m_session->shutdown();
    }

    // Covers the first setup, a repeated one over changed content, and a root that is the tree
    // itself.
    void writableRootLeadsToTheInstalledFiles()
    {
        const QString tree = m_dir->filePath(QStringLiteral("tree"));
        QVERIFY(QDir().mkpath(tree + "/plugins/NetInfoUIExPlugin"));
        QVERIFY(QDir().mkpath(tree + "/skin/default/images"));
        // Neither "user" nor "root" exists yet, so prepare() has to create the whole path.
        const QString root = m_dir->filePath(QStringLiteral("user/root"));
        QString error;

        QVERIFY2(WritableRoot::prepare(root, tree, &error), qPrintable(error));
        for (const char* name : {"plugins", "skin"}) {
            const QFileInfo link(root + "/" + name);
            QVERIFY(link.isSymLink());
            QCOMPARE(link.canonicalFilePath(), QFileInfo(tree + "/" + name).canonicalFilePath());
        }

        // A link from an installation elsewhere is renewed; a directory of the user's own stays.
        QVERIFY(QFile::remove(root + "/skin"));
        // Points at a place that exists but is not the tree's skin directory, as after a move of
        // the installation.
        QVERIFY(QFile::link(m_dir->path(), root + "/skin"));
        QVERIFY(QFile::remove(root + "/plugins"));
        QVERIFY(QDir().mkpath(root + "/plugins/mine"));
        QVERIFY2(WritableRoot::prepare(root, tree, &error), qPrintable(error));
        QCOMPARE(QFileInfo(root + "/skin").canonicalFilePath(), QFileInfo(tree + "/skin").canonicalFilePath());
        QVERIFY(!QFileInfo(root + "/plugins").isSymLink());
        QVERIFY(QFileInfo::exists(root + "/plugins/mine"));

        // A build tree is its own root; an installed one never is.
        QCOMPARE(WritableRoot::defaultRoot(HostTestTree::buildTree()), HostTestTree::buildTree());
        QCOMPARE(WritableRoot::defaultRoot(tree), QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
        // With the tree as its own root there is nothing to link; replacing its directories with
        // links to themselves would cut off the files.
        QVERIFY(WritableRoot::prepare(tree, tree, &error));
        QVERIFY(!QFileInfo(tree + "/plugins").isSymLink());
    }

    void translationsCoverEveryResourceKey_data()
    {
        QTest::addColumn<QString>("code");
        // A row for each language the host offers, so a new language is checked without a change
        // here.
        for (const LanguageSwitcher::Language& language : LanguageSwitcher::languages())
            QTest::newRow(qPrintable(language.code)) << language.code;
    }

    // Gathers the keys from the sources and the plug-in's data, then looks each one up in the
    // context that will ask for it.
    void translationsCoverEveryResourceKey()
    {
        QFETCH(QString, code);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("netinfo_") + code, HostTestTree::buildTree() + "/translations"));

        const QString source = QStringLiteral(NETINFO_SOURCE_DIR);
        const QRegularExpression quotedKey(QStringLiteral("\"(ID[SC]_[A-Za-z0-9_]+)\""));
        QSet<QString> pluginKeys = keysIn(source + "/src/NetInfoUIExPlugin", {"*.cpp", "*.h"}, quotedKey);
        pluginKeys += keysIn(source + "/plugins/NetInfoUIExPlugin", {"*.xml"},
                             QRegularExpression(QStringLiteral("langResID=\"(ID[SC]_[A-Za-z0-9_]+)\"")));
        // The host's own keys; the others it names are the plug-in's, which it recognises.
        QSet<QString> hostKeys;
        // The prefix decides: IDS_HOST_WINDOW_TITLE goes to the host's keys, IDS_UNIT_KB found in
        // the same files would go to the plug-in's.
        for (const QString& key : keysIn(source + "/src/app", {"*.cpp", "*.h"}, quotedKey))
            (key.startsWith(QLatin1String("IDS_HOST_")) ? hostKeys : pluginKeys).insert(key);
        // Two known keys prove that the search found something; with a wrong directory or pattern
        // both sets would be empty and nothing could be missing.
        QVERIFY(pluginKeys.contains(QStringLiteral("IDS_UNIT_KB")));
        QVERIFY(hostKeys.contains(QStringLiteral("IDS_HOST_WINDOW_TITLE")));

        const QList<QPair<const char*, QSet<QString>>> contexts = {
            {"NetInfoUIExPlugin", pluginKeys},
            {"NetInfoHost", hostKeys},
            {"HostCore", {QStringLiteral("IDS_OK"), QStringLiteral("IDS_YES"), QStringLiteral("IDS_NO")}},
        };
        QStringList missing;
        for (const auto& context : contexts) {
            for (const QString& key : context.second) {
                const QString text = translator.translate(context.first, qPrintable(key));
                // An entry that merely repeats its key counts as missing too, since the user would
                // see the key.
                if (text.isEmpty() || text == key)
                    missing.append(QStringLiteral("%1/%2").arg(QLatin1String(context.first), key));
            }
        }
        // The order of a QSet can change from run to run; sorted, the list in the message stays
        // comparable.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void settingsObserverHearsEveryStoredValue()
    {
        // Keeps the values of this test in a file of its own.
        HostCoreControl::setSettingsFile(m_dir->filePath(QStringLiteral("host.ini")));
        QStringList heard;
        HostCoreControl::setSettingsObserver([&heard](const QString& group, const QString& key, const QString& value) {
            // Stored before the observer hears of it.
            QCOMPARE(HostCoreControl::settingsValue(group, key), value);
            heard.append(group + "/" + key + "=" + value);
        });
        // The observer is called inside SetSettings(), so the list is complete without a turn of
        // the event loop.
        CommonUtils::SetSettings(QStringLiteral("uselimit"), QStringLiteral("startweekdate"), QStringLiteral("3"));
        CommonUtils::SetSettings(QStringLiteral("uselimit"), QStringLiteral("startmonthdate"), QString());
        // An empty value is reported like any other and not taken for a removal.
        QCOMPARE(heard, QStringList({"uselimit/startweekdate=3", "uselimit/startmonthdate="}));
    }
};

QTEST_MAIN(TestHostSession)
#include "tst_hostsession.moc"
