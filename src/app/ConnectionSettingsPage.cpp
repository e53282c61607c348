/*
 * Edits one stored value, the access point name, in a form with a single field. load() fills the
 * field from the host's settings and apply() writes it back under the same group and key, so both
 * must use the two constants below. Label and hint come from retranslate(), which runs once at
 * construction and again on a language change.
 */
#include "ConnectionSettingsPage.h"
#include "HostText.h"

#include "CommonUtils.h"
#include "control/HostCoreControl.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

const char* const ConnectionSettingsPage::Group = "modem";
const char* const ConnectionSettingsPage::ApnKey = "apn";

ConnectionSettingsPage::ConnectionSettingsPage(QWidget* parent)
    : HostSettingsPage(parent)
    , m_pApnLabel(new QLabel(this))
    , m_pApn(new QLineEdit(this))
{
    setObjectName(QStringLiteral("HostSettings_Connection"));
    m_pApn->setObjectName(QStringLiteral("HostSettings_Apn"));
    // Access point names are dot-separated labels of letters, digits and
    // hyphens; some operators use underscores too.
    m_pApn->setMaxLength(100);
    // The pattern admits the empty string, so the name can be cleared; its upper bound repeats the
    // field's maximum length, and the two should change together.
    m_pApn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9._-]{0,100}")), m_pApn));
    m_pApnLabel->setBuddy(m_pApn);
    auto* layout = new QFormLayout(this);
    layout->addRow(m_pApnLabel, m_pApn);
    retranslate();
}

QString ConnectionSettingsPage::title() const
{
    return HostText::tr("IDS_HOST_SETTINGS_MODEM");
}

void ConnectionSettingsPage::load()
{
    m_pApn->setText(HostCoreControl::settingsValue(QString::fromLatin1(Group), QString::fromLatin1(ApnKey)));
}

bool ConnectionSettingsPage::apply()
{
    const QString apn = m_pApn->text().trimmed();
    // Comparing with the stored value first avoids a write to the settings when nothing changed.
    // An emptied field is stored as an empty string.
    if (apn != HostCoreControl::settingsValue(QString::fromLatin1(Group), QString::fromLatin1(ApnKey)))
        CommonUtils::SetSettings(QString::fromLatin1(Group), QString::fromLatin1(ApnKey), apn);
    return true;
}

void ConnectionSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    HostSettingsPage::changeEvent(event);
}

void ConnectionSettingsPage::retranslate()
{
    m_pApnLabel->setText(HostText::tr("IDS_HOST_SETTINGS_APN"));
    m_pApn->setPlaceholderText(HostText::tr("IDS_HOST_SETTINGS_APN_HINT"));
}
