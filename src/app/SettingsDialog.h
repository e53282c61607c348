// The host's settings dialog. It lists the plug-in's page by its module name
// and lends the page an area to live in while the dialog is open, and lists
// the host's own pages after it; OK closes only when every page accepts its
// values.
#ifndef SETTINGSDIALOG_H
#define SETTINGSDIALOG_H

#include <QDialog>

#include <QList>

class HostSettingsPage;
class ISettingUIPlugin;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QStackedWidget;

// Holds a page that is not in a layout: every child fills the area.
class SettingsPageArea : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPageArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
};

class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    // Hands a page still shown back to its plug-in: the host never deletes it.
    ~SettingsDialog() override;

    // The dialog owns the page; it is listed after the plug-in's.
    void addHostPage(HostSettingsPage* page);
    bool hasHostPages() const { return !m_hostPages.isEmpty(); }
    // Opens the dialog with the plug-in's page, if it offers one, and the
    // host's pages; false when there is no page to show.
    bool openPage(ISettingUIPlugin* page);
    // The plug-in rebuilds its page on a language change: show the new one.
    void refreshPage();
    QWidget* pageArea() const;

    // Pages by their object names; the plug-in's is that of its area.
    QString currentPage() const { return m_currentPage; }
    // The page the dialog opens on, where it has that page.
    void setPreferredPage(const QString& name);

signals:
    // The user turned to another page.
    void pageChosen(const QString& name);

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void onOk();
    void showPage();
    void retranslate();
    void showListed(int row);
    void onRowChosen(int row);
    QWidget* listedPage(int row) const;

    ISettingUIPlugin* m_pPage = nullptr;
    bool m_bAccepted = false;
    QListWidget* m_pPageList = nullptr;
    QLabel* m_pHeading = nullptr;
    QStackedWidget* m_pStack = nullptr;
    SettingsPageArea* m_pPageArea = nullptr;
    QList<HostSettingsPage*> m_hostPages;
    QString m_currentPage;
    QDialogButtonBox* m_pButtons = nullptr;
};

#endif // SETTINGSDIALOG_H
