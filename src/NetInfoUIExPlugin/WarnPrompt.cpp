/*
 * Shows a warning in a dialog with an OK button and a check box that asks to disconnect. The
 * dialog is built on the first ShowWarnDlg call and kept for later ones, which only change its
 * text and the state of the box. m_bDisconnect follows the tick and m_bEnableDisconnect holds what
 * the latest caller allowed; OK emits DisConnectDialup only when both are true. OK and CloseDlg
 * both clear the tick, so one warning's choice does not carry over to the next.
 */
#include "WarnPrompt.h"
#include "Change.h"
#include "CommonUtils.h"
#include "ExtendDialog.h"
#include "NetInfoLog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

namespace {
const char* const TranslationContext = "NetInfoUIExPlugin";
const char* const TitleKey = "IDS_BOX_WARNTITLE";
const char* const DisconnectKey = "IDS_DISCONNECTDIALUP";
const char* const OkKey = "IDS_BOX_WARNIDOK";
const int DialogWidth = 430;
const int DialogHeight = 170;
// The host's dialog kind for a plain framed dialog.
const int DialogWidgetType = 1;
}

WarnPrompt::WarnPrompt(QObject* parent) : QObject(parent)
{
}

// The dialog is created with a null parent, so it has to be deleted here. If no warning was ever
// shown the pointer is null and the delete does nothing.
WarnPrompt::~WarnPrompt()
{
    // The widgets are the dialog's children.
    delete m_pDialog;
    m_pDialog = nullptr;
    m_pWarnWidget = nullptr;
    m_pWarnLabel = nullptr;
    m_pCheckBox = nullptr;
    m_pOkButton = nullptr;
}

QString WarnPrompt::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

void WarnPrompt::ShowWarnDlg(QWidget* parent, const QString& text, bool enableDisconnect)
{
    NETINFO_LOG(QStringLiteral("called"));
    // Stored before the dialog is built, because createWarnDlg reads it to enable or disable the
    // new check box.
    m_bEnableDisconnect = enableDisconnect;
    if (!m_pDialog)
        createWarnDlg(parent);
    if (!m_pDialog || !m_pWarnLabel)
        return;

    if (m_pCheckBox) {
        m_pCheckBox->setEnabled(m_bEnableDisconnect);
        // A tick left from an earlier warning means nothing without a
        // connection: a box that cannot be used shows none.
        if (!m_bEnableDisconnect) {
            m_pCheckBox->setChecked(false);
            // setChecked does not emit clicked, so onCheckBoxClicked will not run and the flag has
            // to be cleared by hand.
            m_bDisconnect = false;
        }
    }
    // Replaces the title text that createWarnDlg puts into the label as a first filling.
    m_pWarnLabel->setText(text);
    m_pDialog->setVisible(true);
}

void WarnPrompt::createWarnDlg(QWidget* parent)
{
    Q_UNUSED(parent);
    // Each allocation yields null on failure instead of throwing, and each later one is tried only
    // if the object it needs exists. A failure therefore passes down the chain and a single check
    // after the last allocation covers them all.
    m_pDialog = new (std::nothrow) ExtendDialog(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint, DialogWidgetType);
    m_pWarnWidget = m_pDialog ? new (std::nothrow) QWidget(m_pDialog) : nullptr;
    m_pWarnLabel = m_pWarnWidget ? new (std::nothrow) QLabel(m_pWarnWidget) : nullptr;
    m_pCheckBox = m_pWarnWidget ? new (std::nothrow) QCheckBox(m_pWarnWidget) : nullptr;
    if (m_pCheckBox) {
        m_pCheckBox->setChecked(false);
        m_pCheckBox->setEnabled(m_bEnableDisconnect);
    }
    m_pOkButton = m_pWarnWidget ? new (std::nothrow) QPushButton(m_pWarnWidget) : nullptr;
    auto* mainLayout = m_pWarnWidget ? new (std::nothrow) QVBoxLayout() : nullptr;
    auto* buttonLayout = mainLayout ? new (std::nothrow) QHBoxLayout() : nullptr;
    if (!m_pDialog || !m_pWarnWidget || !m_pWarnLabel || !m_pCheckBox || !m_pOkButton || !mainLayout
        || !buttonLayout) {
        // The layouts have no parent yet at this point, so they must be deleted one by one. The
        // widgets already created belong to the dialog and go with it in the destructor.
        NETINFO_ARG_NULL();
        delete buttonLayout;
        delete mainLayout;
        return;
    }

    m_pDialog->setObjectName(QStringLiteral("WarnDlg_ExtendedDlg"));
    // Dismissing a warning must never end the host, whatever else is shown.
    m_pDialog->setAttribute(Qt::WA_QuitOnClose, false);
    m_pWarnWidget->setObjectName(QStringLiteral("WarnDlg_WidgetMain"));
    m_pWarnLabel->setObjectName(QStringLiteral("WarnDlg_LabelWarn"));
    m_pCheckBox->setObjectName(QStringLiteral("WarnDlg_CheckBox"));
    m_pOkButton->setObjectName(QStringLiteral("WarnDlg_ButtonOk"));
    mainLayout->setObjectName(QStringLiteral("WarnDlg_layoutMain"));
    m_pWarnLabel->setText(tr(QString::fromLatin1(TitleKey)));
    m_pWarnLabel->setWordWrap(true);
    m_pCheckBox->setText(tr(QString::fromLatin1(DisconnectKey)));
    m_pOkButton->setText(tr(QString::fromLatin1(OkKey)));

    mainLayout->addWidget(m_pWarnLabel);
    mainLayout->addWidget(m_pCheckBox, 0);
    mainLayout->addLayout(buttonLayout);
    buttonLayout->addWidget(m_pOkButton);
    buttonLayout->setAlignment(Qt::AlignRight);
    // From here the widget owns the main layout, which took over the button layout in addLayout,
    // so neither may be deleted by hand any more.
    m_pWarnWidget->setLayout(mainLayout);
    m_pDialog->AddMainWidget(m_pWarnWidget);

    connect(m_pCheckBox, &QCheckBox::clicked, this, &WarnPrompt::onCheckBoxClicked);
    connect(m_pOkButton, &QPushButton::clicked, this, &WarnPrompt::onOkButtonClicked);

    m_pDialog->setWindowTitle(tr(QString::fromLatin1(TitleKey)));
    m_pDialog->setFixedSize(DialogWidth, DialogHeight);
    m_pDialog->show();
    CommonUtils::MoveCentre(m_pDialog);
}

void WarnPrompt::onCheckBoxClicked(bool bCheckd)
{
    m_bDisconnect = bCheckd;
    if (m_pCheckBox)
        m_pCheckBox->setChecked(bCheckd);
}

void WarnPrompt::onOkButtonClicked()
{
    // The dialog is closed before the signal goes out, and the tick is cleared only after it,
    // because the condition in between still needs the flag. A ticked, enabled box emits once; a
    // second OK without a new tick emits nothing.
    if (m_pDialog)
        m_pDialog->close();
    if (m_bDisconnect && m_bEnableDisconnect)
        emit DisConnectDialup();
    if (m_pCheckBox) {
        m_pCheckBox->setChecked(false);
        m_bDisconnect = false;
    }
}

// Closes the dialog without emitting DisConnectDialup, even if the box was ticked.
void WarnPrompt::CloseDlg()
{
    if (m_pDialog)
        m_pDialog->close();
    // The connection the tick was about is gone; a later one is not meant.
    if (m_pCheckBox)
        m_pCheckBox->setChecked(false);
    m_bDisconnect = false;
}

void WarnPrompt::SettingLanguage(const QString& text)
{
    // Before the first warning there is nothing to update, as createWarnDlg fetches the texts when
    // it runs. The caller passes the warning already translated, since only the fixed texts are
    // looked up here.
    if (!m_pWarnLabel || !m_pCheckBox || !m_pOkButton || !m_pDialog)
        return;
    m_pWarnLabel->setText(text);
    m_pCheckBox->setText(tr(QString::fromLatin1(DisconnectKey)));
    m_pOkButton->setText(tr(QString::fromLatin1(OkKey)));
    m_pDialog->setWindowTitle(tr(QString::fromLatin1(TitleKey)));
}
