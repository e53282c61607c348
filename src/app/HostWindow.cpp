/*
 * Builds the main window's menus and status bar and turns the user's choices into signals; apart
 * from the about box it carries out none of them. The outcome comes back through setConnected(),
 * setCurrentLanguage() and the other setters, which adjust actions and labels. Menus and actions,
 * bar the language names, are created without text: retranslate() fills them in, at construction
 * and again at each language change.
 */
#include "HostWindow.h"
#include "HostText.h"
#include "LanguageSwitcher.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

PluginArea::PluginArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HostWindow_PluginArea"));
}

void PluginArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rectangle is in the area's own coordinates, so it starts at 0,0: an area of 800 by 500
    // reports (0, 0, 800, 500) wherever it lies in the window.
    emit resized(rect());
}

HostWindow::HostWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_pPluginArea(new PluginArea(this))
    , m_pConnectionLabel(new QLabel(this))
    , m_pNoticeLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("HostWindow"));
    setCentralWidget(m_pPluginArea);
    m_pConnectionLabel->setObjectName(QStringLiteral("HostWindow_ConnectionState"));
    statusBar()->addPermanentWidget(m_pConnectionLabel);
    m_pNoticeLabel->setObjectName(QStringLiteral("HostWindow_Notice"));
    // Stretch 1 gives the notice the room left over by the permanent connection label, which Qt
    // keeps at the far end.
    statusBar()->addWidget(m_pNoticeLabel, 1);
    createMenus();
    // Needs the menus and actions from createMenus(), whose pointers are null until then.
    retranslate();
}

void HostWindow::createMenus()
{
    m_pFileMenu = menuBar()->addMenu(QString());
    m_pHistoryAction = m_pFileMenu->addAction(QString(), this, &HostWindow::historyRequested);
    m_pHistoryAction->setObjectName(QStringLiteral("HostWindow_ActionHistory"));
    m_pSettingsAction = m_pFileMenu->addAction(QString(), this, &HostWindow::settingsRequested);
    m_pSettingsAction->setObjectName(QStringLiteral("HostWindow_ActionSettings"));
    m_pFileMenu->addSeparator();
    // Quit ends the host even where closing the window only hides it.
    m_pQuitAction = m_pFileMenu->addAction(QString(), this, &HostWindow::closeRequested);
    m_pQuitAction->setObjectName(QStringLiteral("HostWindow_ActionQuit"));
    m_pQuitAction->setShortcut(QKeySequence::Quit);

    m_pConnectionMenu = menuBar()->addMenu(QString());
    m_pConnectAction = m_pConnectionMenu->addAction(QString(), this, &HostWindow::connectRequested);
    m_pConnectAction->setObjectName(QStringLiteral("HostWindow_ActionConnect"));
    m_pDisconnectAction = m_pConnectionMenu->addAction(QString(), this, &HostWindow::disconnectRequested);
    m_pDisconnectAction->setObjectName(QStringLiteral("HostWindow_ActionDisconnect"));

    // Each language is named in its own language, so nobody is lost in a foreign one.
    m_pLanguageMenu = menuBar()->addMenu(QString());
    // The group is exclusive by default, so ticking one language clears the others.
    m_pLanguageGroup = new QActionGroup(this);
    for (const LanguageSwitcher::Language& language : LanguageSwitcher::languages()) {
        QAction* action = m_pLanguageMenu->addAction(language.nativeName);
        action->setObjectName(QStringLiteral("HostWindow_ActionLanguage_") + language.code);
        action->setData(language.code);
        action->setCheckable(true);
        m_pLanguageGroup->addAction(action);
        const QString code = language.code;
        // Connected to triggered, which setChecked() does not emit: setCurrentLanguage() can move
        // the tick without asking for a switch again. The code is copied because the loop's
        // reference ends with the loop.
        connect(action, &QAction::triggered, this, [this, code] { emit languageRequested(code); });
    }

    m_pHelpMenu = menuBar()->addMenu(QString());
    m_pAboutAction = m_pHelpMenu->addAction(QString(), this, [this] {
        QMessageBox::about(this, HostText::tr("IDS_HOST_ABOUT_TITLE"), HostText::tr("IDS_HOST_ABOUT_TEXT"));
    });
}

void HostWindow::setConnected(bool connected)
{
    // Kept because retranslate() calls this again with the same state to renew the label.
    m_bConnected = connected;
    m_pConnectAction->setEnabled(!connected);
    m_pDisconnectAction->setEnabled(connected);
    m_pConnectionLabel->setText(HostText::tr(connected ? "IDS_HOST_STATE_CONNECTED" : "IDS_HOST_STATE_DISCONNECTED"));
}

void HostWindow::setNotice(const QString& text)
{
    m_pNoticeLabel->setText(text);
    m_pNoticeLabel->setToolTip(text);
}

void HostWindow::setSettingsAvailable(bool available)
{
    m_pSettingsAction->setEnabled(available);
}

void HostWindow::setCurrentLanguage(const QString& code)
{
    // Matches the code stored as each action's data; a code that is not in the menu leaves no
    // language ticked.
    for (QAction* action : m_pLanguageGroup->actions())
        action->setChecked(action->data().toString() == code);
}

void HostWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Quit emits the same signal without passing through here. At this point the window is still
    // visible; Qt hides it after the accepted event returns.
    emit closeRequested();
}

void HostWindow::retranslate()
{
    setWindowTitle(HostText::tr("IDS_HOST_WINDOW_TITLE"));
    m_pFileMenu->setTitle(HostText::tr("IDS_HOST_MENU_FILE"));
    m_pHistoryAction->setText(HostText::tr("IDS_HOST_ACTION_HISTORY"));
    m_pSettingsAction->setText(HostText::tr("IDS_HOST_ACTION_SETTINGS"));
    m_pQuitAction->setText(HostText::tr("IDS_HOST_ACTION_QUIT"));
    m_pConnectionMenu->setTitle(HostText::tr("IDS_HOST_MENU_CONNECTION"));
    m_pConnectAction->setText(HostText::tr("IDS_HOST_ACTION_CONNECT"));
    m_pDisconnectAction->setText(HostText::tr("IDS_HOST_ACTION_DISCONNECT"));
    m_pLanguageMenu->setTitle(HostText::tr("IDS_HOST_MENU_LANGUAGE"));
    m_pHelpMenu->setTitle(HostText::tr("IDS_HOST_MENU_HELP"));
    m_pAboutAction->setText(HostText::tr("IDS_HOST_ACTION_ABOUT"));
    setConnected(m_bConnected);
}
