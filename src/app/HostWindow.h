// The host's main window: menus for the settings, the connection and the
// language, the area in which the plug-in's view lives, and a status bar.
#ifndef HOSTWINDOW_H
#define HOSTWINDOW_H

#include <QMainWindow>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

// The plug-in's view is not in a layout: the area reports its size instead.
class PluginArea : public QWidget
{
    Q_OBJECT
public:
    explicit PluginArea(QWidget* parent = nullptr);

signals:
    void resized(const QRect& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostWindow(QWidget* parent = nullptr);

    PluginArea* pluginArea() const { return m_pPluginArea; }

    void setConnected(bool connected);
    void setSettingsAvailable(bool available);
    // A line for what the user must know besides the figures; empty for none.
    void setNotice(const QString& text);
    void setCurrentLanguage(const QString& code);

signals:
    void settingsRequested();
    void historyRequested();
    void connectRequested();
    void disconnectRequested();
    void languageRequested(const QString& code);
    // The user wants the host to end: Quit, or closing the window where nothing keeps it.
    void closeRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void retranslate();

    PluginArea* m_pPluginArea = nullptr;
    QLabel* m_pConnectionLabel = nullptr;
    QLabel* m_pNoticeLabel = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pConnectionMenu = nullptr;
    QMenu* m_pLanguageMenu = nullptr;
    QMenu* m_pHelpMenu = nullptr;
    QAction* m_pSettingsAction = nullptr;
    QAction* m_pHistoryAction = nullptr;
    QAction* m_pQuitAction = nullptr;
    QAction* m_pConnectAction = nullptr;
    QAction* m_pDisconnectAction = nullptr;
    QAction* m_pAboutAction = nullptr;
    QActionGroup* m_pLanguageGroup = nullptr;
    bool m_bConnected = false;
};

#endif // HOSTWINDOW_H
