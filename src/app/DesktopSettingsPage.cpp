/*
 * Shows whether the autostart entry exists as a check box and writes or removes the entry on
 * apply(). The page keeps its own copy of the AutostartEntry and asks it for the state on load(),
 * so the box follows the disk. A failure appears in a label that stays hidden until needed.
 */
#include "DesktopSettingsPage.h"
#include "HostText.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DesktopSettingsPage::DesktopSettingsPage(const AutostartEntry& autostart, QWidget* parent)
    : HostSettingsPage(parent)
    , m_autostart(autostart)
    , m_pAutostart(new QCheckBox(this))
    , m_pProblem(new QLabel(this))
{
    setObjectName(QStringLiteral("HostSettings_DesktopPage"));
    m_pAutostart->setObjectName(QStringLiteral("HostSettings_CheckAutostart"));
    m_pProblem->setObjectName(QStringLiteral("HostSettings_LabelProblem"));
    m_pProblem->setWordWrap(true);
    m_pProblem->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_pProblem->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pAutostart);
    layout->addWidget(m_pProblem);
    layout->addStretch(1);
    retranslate();
}

QString DesktopSettingsPage::title() const
{
    return HostText::tr("IDS_HOST_SETTINGS_DESKTOP");
}

void DesktopSettingsPage::load()
{
    m_pAutostart->setChecked(m_autostart.isEnabled());
    // A message left from an earlier failed attempt no longer describes what was just loaded.
    m_pProblem->hide();
}

// Unticked with an entry switched off by Hidden=true also returns early, so that file stays in
// place. False tells the caller that the change did not take effect, and the reason remains
// visible on the page.
bool DesktopSettingsPage::apply()
{
    // Written again when ticked: the command follows the host's place.
    if (!m_pAutostart->isChecked() && !m_autostart.isEnabled())
        return true;
    QString error;
    if (m_autostart.setEnabled(m_pAutostart->isChecked(), &error)) {
        m_pProblem->hide();
        return true;
    }
    m_pProblem->setText(HostText::tr("IDS_HOST_SETTINGS_AUTOSTART_FAILED").arg(error));
    m_pProblem->show();
    return false;
}

void DesktopSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    HostSettingsPage::changeEvent(event);
}

void DesktopSettingsPage::retranslate()
{
    m_pAutostart->setText(HostText::tr("IDS_HOST_SETTINGS_AUTOSTART"));
}
