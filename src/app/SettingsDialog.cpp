#include "SettingsDialog.h"
#include "HostSettingsPage.h"
#include "HostText.h"
#include "PluginInterfaces.h"

#include <QChildEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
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
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        updateGeometry();
}

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
    , m_pPageList(new QListWidget(this))
    , m_pHeading(new QLabel(this))
    , m_pStack(new QStackedWidget(this))
    , m_pPageArea(new SettingsPageArea(m_pStack))
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("HostSettings_Dialog"));
    m_pPageList->setObjectName(QStringLiteral("HostSettings_PageList"));
    m_pHeading->setObjectName(QStringLiteral("HostSettings_Heading"));
    m_pStack->setObjectName(QStringLiteral("HostSettings_Pages"));
    m_pStack->addWidget(m_pPageArea);
    QFont headingFont = m_pHeading->font();
    headingFont.setBold(true);
    m_pHeading->setFont(headingFont);
    m_pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("HostSettings_ButtonOk"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("HostSettings_ButtonCancel"));

    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(m_pHeading);
    pageColumn->addWidget(m_pStack, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_pPageList);
    body->addLayout(pageColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_pButtons);

    // OK is the page's to accept; the dialog does not close on its own.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &SettingsDialog::onOk);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    connect(m_pPageList, &QListWidget::currentRowChanged, this, &SettingsDialog::onRowChosen);
    retranslate();
}

SettingsDialog::~SettingsDialog()
{
    for (QWidget* child : m_pPageArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
    }
}

void SettingsDialog::addHostPage(HostSettingsPage* page)
{
    m_hostPages.append(page);
    m_pStack->addWidget(page);
    retranslate();
}

bool SettingsDialog::openPage(ISettingUIPlugin* page)
{
    const bool pluginPage = page && !page->GetModuleName().isEmpty();
    if (!pluginPage && m_hostPages.isEmpty())
        return false;
    m_pPage = pluginPage ? page : nullptr;
    m_bAccepted = false;
    for (HostSettingsPage* hostPage : qAsConst(m_hostPages))
        hostPage->load();
    if (m_pPage)
        showPage();
    else
        retranslate();
    open();
    return true;
}

void SettingsDialog::setPreferredPage(const QString& name)
{
    m_currentPage = name;
    if (!isVisible())
        return;
    for (int row = 0; row < m_pPageList->count(); ++row) {
        if (listedPage(row)->objectName() == name)
            m_pPageList->setCurrentRow(row);
    }
}

QWidget* SettingsDialog::listedPage(int row) const
{
    if (row < 0 || row >= m_pPageList->count())
        return nullptr;
    const int hostRow = m_pPage ? row - 1 : row;
    return hostRow < 0 ? static_cast<QWidget*>(m_pPageArea) : m_hostPages.value(hostRow);
}

void SettingsDialog::showListed(int row)
{
    QWidget* page = listedPage(row);
    if (!page)
        return;
    m_pStack->setCurrentWidget(page);
    m_pHeading->setText(m_pPageList->item(row)->text());
}

void SettingsDialog::onRowChosen(int row)
{
    QWidget* page = listedPage(row);
    if (!page)
        return;
    showListed(row);
    m_currentPage = page->objectName();
    emit pageChosen(m_currentPage);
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
    QRect area(QPoint(0, 0), m_pPageArea->size().expandedTo(MinimumPageSize));
    m_pPage->ShowSettingDialog(m_pPageArea, area);
    // Room for the page, now that the area knows it; a size the user chose stays.
    resize(size().expandedTo(sizeHint()));
}

void SettingsDialog::onOk()
{
    // The host's pages first: once the plug-in's page accepts, it has left the dialog.
    for (int row = 0; row < m_pPageList->count(); ++row) {
        auto* hostPage = qobject_cast<HostSettingsPage*>(listedPage(row));
        if (hostPage && !hostPage->apply()) {
            m_pPageList->setCurrentRow(row);
            return;
        }
    }
    if (!m_pPage) {
        accept();
        return;
    }
    if (m_pPage->OnClickSettingOkButton() == 1) {
        m_bAccepted = true;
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
    QStringList names;
    if (m_pPage)
        names.append(m_pPage->GetModuleName());
    for (const HostSettingsPage* hostPage : qAsConst(m_hostPages))
        names.append(hostPage->title());
    int shown = 0;
    {
        // Rebuilding the list is no choice of the user's.
        const QSignalBlocker blocker(m_pPageList);
        m_pPageList->clear();
        m_pPageList->addItems(names);
        for (int row = 0; row < names.size(); ++row) {
            if (listedPage(row)->objectName() == m_currentPage)
                shown = row;
        }
        m_pPageList->setCurrentRow(names.isEmpty() ? -1 : shown);
    }
    if (names.isEmpty())
        m_pHeading->clear();
    else
        showListed(shown);
    // Wide enough for the longest name, never wider than a column of names should be.
    int nameWidth = 0;
    for (const QString& name : qAsConst(names))
        nameWidth = qMax(nameWidth, m_pPageList->fontMetrics().horizontalAdvance(name));
    m_pPageList->setFixedWidth(qBound(120, nameWidth + 2 * m_pPageList->frameWidth() + 16, 220));
}
