/*
 * Shows a plug-in's settings page inside a host dialog and settles its values when the dialog
 * closes. openPage keeps the page and has showPage place it in the page area, which sizes its
 * children itself. OK runs onOk, which asks the page before it saves the host's own settings.
 * Accepting and rejecting both end in done, which cancels the page's changes unless m_bAccepted is
 * set, hides the page and lets go of it.
 */
#include "SettingsDialog.h"
#include "ConnectionSettingsBox.h"
#include "HostText.h"
#include "PluginInterfaces.h"

#include <QChildEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QSize MinimumPageSize(480, 400);
}

SettingsPageArea::SettingsPageArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HostSettings_PageArea"));
    setMinimumSize(MinimumPageSize);
}

QSize SettingsPageArea::sizeHint() const
{
    // Starts at the minimum and grows in each direction separately: a child that asks for 600 by
    // 300 gives 600 by 400.
    QSize hint = MinimumPageSize;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        hint = hint.expandedTo(child->sizeHint());
    return hint;
}

void SettingsPageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
}

void SettingsPageArea::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // The hint depends on the children, so the surrounding layout must be told to ask for it
    // again.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        updateGeometry();
}

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
    , m_pPageList(new QListWidget(this))
    , m_pHeading(new QLabel(this))
    , m_pPageArea(new SettingsPageArea(this))
    , m_pConnection(new ConnectionSettingsBox(this))
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("HostSettings_Dialog"));
    m_pPageList->setObjectName(QStringLiteral("HostSettings_PageList"));
    m_pHeading->setObjectName(QStringLiteral("HostSettings_Heading"));
    QFont headingFont = m_pHeading->font();
    headingFont.setBold(true);
    m_pHeading->setFont(headingFont);
    m_pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("HostSettings_ButtonOk"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("HostSettings_ButtonCancel"));

    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(m_pHeading);
    pageColumn->addWidget(m_pPageArea, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_pPageList);
    body->addLayout(pageColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_pConnection);
    layout->addWidget(m_pButtons);

    // OK is the page's to accept; the dialog does not close on its own.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &SettingsDialog::onOk);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    retranslate();
}

SettingsDialog::~SettingsDialog()
{
    // Runs before the base destructor deletes the child widgets; a page still parented to the area
    // would be deleted with it.
    for (QWidget* child : m_pPageArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
    }
}

bool SettingsDialog::openPage(ISettingUIPlugin* page)
{
    // A page with an empty module name counts as no page, and the dialog stays as it was.
    if (!page || page->GetModuleName().isEmpty())
        return false;
    m_pPage = page;
    // Reset for each opening, or an earlier OK would keep done from cancelling this time.
    m_bAccepted = false;
    m_pConnection->load();
    showPage();
    // Returns at once, without waiting for the user; the outcome arrives through onOk and done.
    open();
    return true;
}

void SettingsDialog::refreshPage()
{
    if (m_pPage && isVisible())
        showPage();
}

QWidget* SettingsDialog::pageArea() const
{
    return m_pPageArea;
}

void SettingsDialog::showPage()
{
    retranslate();
    // The page is never offered less than the minimum: an area of 600 by 300 is passed as 600 by
    // 400.
    QRect area(QPoint(0, 0), m_pPageArea->size().expandedTo(MinimumPageSize));
    m_pPage->ShowSettingDialog(m_pPageArea, area);
    // Room for the page, now that the area knows it; a size the user chose stays.
    resize(size().expandedTo(sizeHint()));
}

void SettingsDialog::onOk()
{
    // Without a page there is nothing to ask, and only the connection settings are saved.
    if (!m_pPage) {
        m_pConnection->save();
        accept();
        return;
    }
    // Any result but 1 leaves the dialog open with nothing saved. The flag is set before accept,
    // because accept calls done straight away and done would otherwise cancel the values just
    // taken.
    if (m_pPage->OnClickSettingOkButton() == 1) {
        m_bAccepted = true;
        m_pConnection->save();
        accept();
    }
}

void SettingsDialog::done(int result)
{
    if (m_pPage) {
        // Closing without OK throws the page's changes away.
        if (!m_bAccepted)
            m_pPage->OnClickSettingCancelButton();
        m_pPage->HideSetting();
        // Cleared before the base class announces the result, so a second call does not cancel or
        // hide the page again.
        m_pPage = nullptr;
    }
    QDialog::done(result);
}

void SettingsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void SettingsDialog::retranslate()
{
    setWindowTitle(HostText::tr("IDS_HOST_SETTINGS_TITLE"));
    m_pButtons->button(QDialogButtonBox::Ok)->setText(HostText::tr("IDS_HOST_OK"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(HostText::tr("IDS_HOST_CANCEL"));
    // The constructor calls this before any page is set; the heading and the list are then empty.
    const QString moduleName = m_pPage ? m_pPage->GetModuleName() : QString();
    m_pHeading->setText(moduleName);
    m_pPageList->clear();
    if (!moduleName.isEmpty()) {
        m_pPageList->addItem(moduleName);
        m_pPageList->setCurrentRow(0);
    }
    // Wide enough for the page's name, never wider than a column of names should be.
    const int nameWidth = m_pPageList->fontMetrics().horizontalAdvance(moduleName);
    // With a frame of 1, a name 150 wide gives 150 + 2 + 16 = 168; one of 90 is raised to 120 and
    // one of 300 is held at 220.
    m_pPageList->setFixedWidth(qBound(120, nameWidth + 2 * m_pPageList->frameWidth() + 16, 220));
}
