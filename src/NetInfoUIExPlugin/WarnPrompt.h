// The usage-limit warning: a small non-modal dialog with the warning text and
// a check box that, ticked before OK, asks for the dial-up connection to be
// disconnected. The dialog is built on the first warning and reused.
#ifndef WARNPROMPT_H
#define WARNPROMPT_H

#include <QObject>
#include <QString>

class ExtendDialog;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

class WarnPrompt : public QObject
{
    Q_OBJECT

public:
    explicit WarnPrompt(QObject* parent = nullptr);
    ~WarnPrompt() override;

    static QString tr(const QString& key);

    // Shows `text`; the disconnect option is usable only with
    // `enableDisconnect`, and unticked without it. An open dialog keeps its
    // place and takes the text.
    void ShowWarnDlg(QWidget* parent, const QString& text, bool enableDisconnect);
    // Hides the dialog if there is one and drops a tick given in it: the
    // view calls it when the dial-up connection is gone.
    void CloseDlg();
    // Re-translates the dialog, with `text` as the warning.
    void SettingLanguage(const QString& text);

signals:
    void DisConnectDialup();

private slots:
    void onOkButtonClicked();
    void onCheckBoxClicked(bool bCheckd);

private:
    Q_DISABLE_COPY(WarnPrompt)

    // `parent` is not used: the dialog stands on its own.
    void createWarnDlg(QWidget* parent);

    ExtendDialog* m_pDialog = nullptr;
    QWidget* m_pWarnWidget = nullptr;
    QLabel* m_pWarnLabel = nullptr;
    QCheckBox* m_pCheckBox = nullptr;
    QPushButton* m_pOkButton = nullptr;
    bool m_bDisconnect = false;
    bool m_bEnableDisconnect = false;
};

#endif // WARNPROMPT_H
