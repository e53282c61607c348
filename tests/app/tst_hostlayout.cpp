// What the host keeps for the next start and for the next login: the window,
// the plug-in's splitter and tree branches and the settings page seen last
// (host.ini), a window that must not end up off every screen, and the
// autostart entry that the Desktop page writes and removes.
#include "HostFixture.h"
#include "HostTestTree.h"

#include "AutostartEntry.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "LayoutKeeper.h"
#include "SettingsDialog.h"

#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QCheckBox>
#include <QDataStream>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// A window geometry as QWidget::saveGeometry writes it (format 3.0), for a
// screen of the given number and width, which need not exist here.
QByteArray savedGeometry(const QRect& frame, int screen, int screenWidth)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version and the fixed-width casts decide how many bytes each field takes. They
    // must match what QWidget::restoreGeometry reads, or it refuses the bytes and the window would
    // never be placed from them.
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame << qint32(screen) << quint8(0)
        << quint8(0) << qint32(screenWidth) << frame;
    return bytes;
}

// A file that is missing or cannot be opened reads as empty text, so a check on its content fails
// instead of needing a separate test for existence.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each case runs between beginCase and endCase of the fixture and works on the host in m_session.
// Resetting m_session and calling startHost again plays the next start, with host.ini carrying the
// state across. QObject has to stay the first base, as moc requires.
class TestHostLayout : public QObject, protected HostFixture
{
    Q_OBJECT

private:
    // Started and on the screen, where the window has its real geometry.
    bool startHost()
    {
        // The qualified name is needed because this method hides the fixture's. If the start
        // fails, the window is not asked for at all.
        return HostFixture::startHost(hostConfig()) && QTest::qWaitForWindowExposed(m_session->window());
    }

    // Searches below the current host window and gives null when nothing has that name and type.
    // After a restart widgets must be looked up again, since the old pointers went with the old
    // session.
    template <typename T>
    T* pluginWidget(const char* name) const
    {
        return m_session->window()->findChild<T*>(QString::fromLatin1(name));
    }

    SettingsDialog* openSettings()
    {
        m_session->openSettings();
        return m_session->settingsDialog();
    }

private slots:
    void initTestCase() { prepareHost(); }
    void init() { QVERIFY(beginCase()); }
    void cleanup() { endCase(); }

    void layoutIsKeptFromOneStartToTheNext()
    {
        QVERIFY(startHost());
        HostWindow* window = m_session->window();
        // Lies wholly inside the 800 x 600 screen (right edge 760, lower edge 530), so fitting to
        // the screen has no reason to move it at the next start.
        window->setGeometry(60, 50, 700, 480);
        auto* splitter = pluginWidget<QSplitter>("NetInfoUIPlugin_SplitterPane");
        auto* tree = pluginWidget<QTreeWidget>("NetInfoUIPlugin_WidgetTree");
        QVERIFY(splitter && tree);
        QTRY_COMPARE(splitter->sizes().size(), 2);
        splitter->setSizes({250, 400});
        // Reads the sizes back because QSplitter adapts the requested ones to the width it really
        // has. What must return is this result, not 250 and 400.
        const QList<int> sizes = splitter->sizes();
        QTreeWidgetItem* transfer = tree->topLevelItem(0);
        QTreeWidgetItem* upload = transfer->child(1);
        QVERIFY(upload->childCount() > 0 && transfer->isExpanded() && upload->isExpanded());
        // Closes one inner and one outer branch and leaves their neighbours open. The checks after
        // the restart can then tell branches restored one by one from a tree that is all open or
        // all closed.
        upload->setExpanded(false);
        tree->topLevelItem(1)->setExpanded(false);
        SettingsDialog* dialog = openSettings();
        auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("HostSettings_PageList"));
        QCOMPARE(pages->count(), 3);
        pages->setCurrentRow(1);
        // The dialog is cancelled on purpose: the page seen last has to be kept even when no
        // setting was accepted.
        dialog->reject();

        // Ends the first host. The window, splitter, tree and dialog pointers from above are not
        // used again until they have been fetched anew.
        m_session.reset();
        QVERIFY(startHost());
        window = m_session->window();
        QCOMPARE(window->geometry(), QRect(60, 50, 700, 480));
        QCOMPARE(pluginWidget<QSplitter>("NetInfoUIPlugin_SplitterPane")->sizes(), sizes);
        tree = pluginWidget<QTreeWidget>("NetInfoUIPlugin_WidgetTree");
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QVERIFY(!tree->topLevelItem(0)->child(1)->isExpanded());
        QVERIFY(tree->topLevelItem(0)->child(2)->isExpanded());
        QVERIFY(!tree->topLevelItem(1)->isExpanded());
        dialog = openSettings();
        QCOMPARE(dialog->findChild<QStackedWidget*>(QStringLiteral("HostSettings_Pages"))->currentWidget()->objectName(),
                 QStringLiteral("HostSettings_DesktopPage"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("HostSettings_Heading"))->text(), QStringLiteral("Desktop"));
        dialog->reject();
    }

    void restoredWindowLiesOnAScreen_data()
    {
        QTest::addColumn<QByteArray>("geometry");
        QTest::addColumn<QSize>("size"); // invalid: the window's frame fills the screen
        // The one screen of the offscreen platform is 800 x 600.
        QTest::newRow("its screen is gone") << savedGeometry(QRect(1000, 100, 600, 400), 1, 800) << QSize(600, 400);
        // Would reach to 1100 x 750 on a screen of 800 x 600. It fits when moved, so the size must
        // stay.
        QTest::newRow("partly off the screen") << savedGeometry(QRect(500, 350, 600, 400), 0, 800) << QSize(600, 400);
        QTest::newRow("larger than the screen") << savedGeometry(QRect(-50, 0, 1000, 900), 0, 800) << QSize();
    }

    void restoredWindowLiesOnAScreen()
    {
        QFETCH(QByteArray, geometry);
        QFETCH(QSize, size);
        // The host has not run yet in this case, so its directory must be made before host.ini can
        // be written there.
        QVERIFY(QDir().mkpath(root()));
        {
            // Goes out of scope before startHost, which puts the geometry on disk in time for the
            // host to read it.
            QSettings hostSettings(root() + QStringLiteral("/host.ini"), QSettings::IniFormat);
            hostSettings.setValue(QStringLiteral("layout/window"), QString::fromLatin1(geometry.toBase64()));
        }
        QVERIFY(startHost());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        HostWindow* window = m_session->window();
        // Fitted again once the window's frame is known.
        QTRY_VERIFY2(screen.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())));
        // size() leaves out the window frame, while the case of the window that is too large
        // measures with the frame, because it is the frame that must fill the screen.
        if (size.isValid())
            QCOMPARE(window->size(), size);
        else
            QCOMPARE(window->frameGeometry().size(), screen.size());
    }

    void fitToScreensPicksTheScreenItCoversMost_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        // A wide screen with a smaller one to its right.
        QTest::newRow("on the second screen") << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
        // Of its 800 columns 220 lie on the first screen and 580 on the second, so it goes to the
        // second and moves right just far enough to start at 1920.
        QTest::newRow("mostly on the second") << QRect(1700, 100, 800, 600) << QRect(1920, 100, 800, 600);
        // Touches neither screen and falls back to the first, pushed into its lower right corner:
        // 1920 - 800 = 1120 and 1080 - 600 = 480.
        QTest::newRow("off every screen") << QRect(5000, 5000, 800, 600) << QRect(1120, 480, 800, 600);
        QTest::newRow("larger than its screen") << QRect(100, 100, 2500, 1500) << QRect(0, 0, 1920, 1080);
    }

    // Passes the screens in as rectangles, so two of them can be tried although the test platform
    // has one.
    void fitToScreensPicksTheScreenItCoversMost()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, fitted);
        const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(LayoutKeeper::fitToScreens(frame, screens), fitted);
    }

    void desktopPageWritesAndRemovesTheAutostartEntry()
    {
        // The real location: $XDG_CONFIG_HOME/autostart.
        QStandardPaths::setTestModeEnabled(false);
        const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        const QString configHome = m_dir->filePath(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        // Set up before the first check, because a failing check returns from the function at once
        // and later cases need test mode and the old variable back. A variable that was not set is
        // removed again rather than set to nothing.
        auto restore = qScopeGuard([&] {
            if (oldConfigHome.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfigHome);
            QStandardPaths::setTestModeEnabled(true);
        });
        const QString entry = configHome + QStringLiteral("/autostart/netinfo-host.desktop");
        QCOMPARE(AutostartEntry::filePath(), entry);

        QVERIFY(startHost());
        SettingsDialog* dialog = openSettings();
        auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("HostSettings_PageList"));
        pages->setCurrentRow(1);
        auto* autostart = dialog->findChild<QCheckBox*>(QStringLiteral("HostSettings_CheckAutostart"));
        QVERIFY(autostart && autostart->isVisible());
        QCOMPARE(autostart->text(), QStringLiteral("Start at login, hidden in the tray"));
        QVERIFY(!autostart->isChecked());
        autostart->click();
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("HostSettings_ButtonOk"));
        ok->click();
        QVERIFY(!dialog->isVisible());
        const QString text = fileText(entry);
        QVERIFY2(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")), qPrintable(text));
        // The line breaks at both ends make this match the complete line, so an extra argument
        // would fail it. The entry has to carry the root directory, or the host started at login
        // would use another one.
        const QString exec = QStringLiteral("\nExec=%1/bin/netinfo-host --root %2 --hidden\n")
                                 .arg(QDir(HostTestTree::buildTree()).absolutePath(), root());
        QVERIFY2(text.contains(exec), qPrintable(text));

        // The next opening shows it ticked; unticked, the entry goes.
        dialog = openSettings();
        // The check box and the OK button are still those found at the first opening, so this
        // relies on the session showing the same dialog again with its state read afresh.
        QVERIFY(autostart->isChecked());
        autostart->click();
        ok->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(!QFileInfo::exists(entry));

        // A directory that cannot be made: the page says so and the dialog stays.
        QVERIFY(QDir(configHome + QStringLiteral("/autostart")).removeRecursively());
        // An ordinary file takes the place of the autostart directory. Unlike missing permissions,
        // this stops the directory from being made for an administrator too.
        QFile blocker(configHome + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        dialog = openSettings();
        autostart->click();
        ok->click();
        QVERIFY(dialog->isVisible());
        auto* problem = dialog->findChild<QLabel*>(QStringLiteral("HostSettings_LabelProblem"));
        QVERIFY(problem->isVisible());
        QVERIFY2(problem->text().startsWith(QStringLiteral("The start at login could not be changed: Cannot create")),
                 qPrintable(problem->text()));
        dialog->reject();
    }

    // Quoting happens in two layers: a backslash goes before special characters inside the quotes,
    // and the desktop file format then doubles each backslash.
    void execArgumentsAreQuotedForTheDesktop_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain path") << "/opt/netinfo/bin/netinfo-host" << "/opt/netinfo/bin/netinfo-host";
        QTest::newRow("blank") << "/home/a b/netinfo-host" << "\"/home/a b/netinfo-host\"";
        // In the file a dollar or a quote ends up with two backslashes before it.
        QTest::newRow("dollar and quote") << "/x/$HOME\"q" << "\"/x/\\\\$HOME\\\\\"q\"";
        // A single backslash becomes two by quoting and four by the doubling; the eight in this
        // literal are those four.
        QTest::newRow("backslash") << "/x/a\\b" << "\"/x/a\\\\\\\\b\"";
        // A percent sign starts a field code in an Exec line, so it is doubled; that alone does
        // not call for quotes.
        QTest::newRow("percent") << "/x/100%" << "/x/100%%";
        // Without the pair of quotes an empty argument would vanish from the command line and
        // shift those after it.
        QTest::newRow("empty") << "" << "\"\"";
    }

    void execArgumentsAreQuotedForTheDesktop()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(AutostartEntry::execArgument(argument), quoted);
    }
};

QTEST_MAIN(TestHostLayout)
#include "tst_hostlayout.moc"
