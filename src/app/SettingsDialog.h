// The host's settings dialog. It lists the plug-in's page by its module name
// and lends the page an area to live in while the dialog is open; below it,
// the host's own connection settings. OK closes only when the page accepts
// its values, and only then are the host's settings kept.
#ifndef SETTINGSDIALOG_H
#define SETTINGSDIALOG_H

#include <QDialog>

class ConnectionSettingsBox;
class ISettingUIPlugin;
class QDialogButtonBox;
class QLabel;
class QListWidget;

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

    // Shows the page in the dialog; false when the plug-in has no page to show.
    bool openPage(ISettingUIPlugin* page);
    // The plug-in rebuilds its page on a language change: show the new one.
    void refreshPage();
    QWidget* pageArea() const;
    ConnectionSettingsBox* connectionSettings() const { return m_pConnection; }

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void onOk();
    void showPage();
    void retranslate();

    ISettingUIPlugin* m_pPage = nullptr;
    bool m_bAccepted = false;
    QListWidget* m_pPageList = nullptr;
    QLabel* m_pHeading = nullptr;
    SettingsPageArea* m_pPageArea = nullptr;
    ConnectionSettingsBox* m_pConnection = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};

#endif // SETTINGSDIALOG_H
