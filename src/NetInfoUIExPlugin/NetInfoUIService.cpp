#include "NetInfoUIService.h"
#include "Change.h"
#include "GraphWidget.h"
#include "NetInfoLog.h"
#include "NetInfoSettingUIPlugin.h"
#include "NetInfoUILogic.h"
#include "WarnPrompt.h"

#include <QTreeWidget>
#include <QWidget>

#include <new>

CNetInfoUIService* CNetInfoUIService::m_pInstance = nullptr;

namespace {
const char* const TranslationContext = "NetInfoUIExPlugin";
}

CNetInfoUIService::CNetInfoUIService()
{
    NETINFO_CALLED("CNetInfoUIService");
}

CNetInfoUIService::~CNetInfoUIService()
{
    // Every widget belongs to the root widget, which OnDestroy has deleted.
    m_pMainWidget = nullptr;
    m_pSplitter = nullptr;
    m_pLeftWidget = nullptr;
    m_pTreeWidget = nullptr;
    m_pLogic = nullptr;
    m_pSettingPlugin = nullptr;
    NETINFO_CALLED("~CNetInfoUIService");
}

CNetInfoUIService* CNetInfoUIService::instance()
{
    if (!m_pInstance)
        m_pInstance = new (std::nothrow) CNetInfoUIService();
    return m_pInstance;
}

void CNetInfoUIService::Destroy()
{
    if (!m_pInstance)
        return;
    m_pInstance->OnDestroy();
    delete m_pInstance;
    m_pInstance = nullptr;
}

QString CNetInfoUIService::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

void CNetInfoUIService::OnDestroy()
{
    deleteDetachedRows();
    deleteDetachedPanel();
    delete m_pWarnPrompt;
    m_pWarnPrompt = nullptr;
    // A graph that the splitter never took belongs to nobody else.
    if (m_pGraphWidget && !m_pGraphWidget->parent())
        delete m_pGraphWidget;
    m_pGraphWidget = nullptr;
    delete m_pMainWidget;
    m_pMainWidget = nullptr;
    m_pSplitter = nullptr;
    m_pLeftWidget = nullptr;
    m_pTreeWidget = nullptr;
    m_pItemDelegate = nullptr;
    m_pNotesItem = m_pNotesSpacerItem = nullptr;
    m_pActionResetAll = m_pActionExpandAll = m_pActionCollapseAll = nullptr;
    m_pLeftLayout = nullptr;
    m_pMainLayout = nullptr;
    // The page goes with its store; the logic it asks goes after it.
    NetInfoSettingUIPlugin::ReleaseInstance();
    m_pSettingPlugin = nullptr;
    NetInfoUILogic::Destroy();
    m_pLogic = nullptr;
}

void CNetInfoUIService::unSDKRegisterEvent()
{
    NETINFO_CALLED("unSDKRegisterEvent");
    if (m_pLogic)
        m_pLogic->UnregSDK();
    NETINFO_CALLED("unSDKRegisterEvent");
}

void CNetInfoUIService::translateLabelStrings()
{
    m_strSpeed = tr(QStringLiteral("IDS_TREE_SPEED"));
    m_strData = tr(QStringLiteral("IDS_TREE_DATA"));
    m_strTimeTransfer = tr(QStringLiteral("IDS_TREE_TIME_TRANSFER"));
    m_strUploadedData = tr(QStringLiteral("IDS_TREE_UPLOADED_DATA"));
    m_strDownloadedData = tr(QStringLiteral("IDS_TREE_DOWNLOADED_DATA"));
}

int CNetInfoUIService::Init()
{
    NETINFO_CALLED("Init");
    createVolumeLimitSkeleton();
    m_pLogic = NetInfoUILogic::Instance();
    m_pSettingPlugin = NetInfoSettingUIPlugin::GetInstance();
    if (m_pSettingPlugin)
        connect(this, &CNetInfoUIService::getXMLUnit, m_pSettingPlugin, &NetInfoSettingUIPlugin::ongetXMLUnit);
    translateLabelStrings();
    if (m_pLogic && m_pSettingPlugin)
        initLogic();
    if (m_pSettingPlugin) {
        connect(m_pSettingPlugin, &NetInfoSettingUIPlugin::netInfoSettingsChanged, this,
                &CNetInfoUIService::onNetInfoSettingsChanged);
    }

    // The tree is the parent of the context-menu actions.
    createMainWidget();
    createRightClickActions();
    return 1;
}

void CNetInfoUIService::initLogic()
{
    m_pLogic->Init();
    m_pLogic->GetFluxUnitData(m_vecFluxUnits);
    m_pLogic->GetSpeedUnitData(m_vecSpeedUnits);
    InitFluxData();
    m_bDataVolumeLimit = m_pLogic->IsFunctionEnable(QStringLiteral("DATAVOLUMELIMIT"));
    m_bTimeVolumeLimit = m_pLogic->IsFunctionEnable(QStringLiteral("TIMEVOLUMELIMIT"));
    InitParam();
    // Automatic: the SDK raises the signal on its own thread, and the view's
    // slot then runs queued in the GUI thread.
    connect(m_pLogic, &NetInfoUILogic::statisticsChanged, this, &CNetInfoUIService::onStatisticsChanged);
}

int CNetInfoUIService::ShowWindow(QWidget* parent, QRect& rect)
{
    NETINFO_ENTERED();
    m_rcWindow = rect;

    if (updateStoredStatistics() == 0)
        NETINFO_LOG(QStringLiteral("Daily,Monthly ,yearly stats updated"));
    else
        NETINFO_WARN(QStringLiteral("Failed to get the Daily,Monthly ,yearly stats "));

    if (m_pMainWidget) {
        m_pMainWidget->setParent(parent);
        m_pMainWidget->resize(rect.width(), rect.height());
        m_pMainWidget->move(rect.topLeft());
        m_pMainWidget->setContentsMargins(4, 0, 4, 0);
        m_pMainWidget->setAttribute(Qt::WA_MouseTracking);
        m_pMainWidget->show();
    }
    if (m_pLogic && m_pTreeWidget && (m_bDataVolumeLimit || m_bTimeVolumeLimit)) {
        m_pTreeWidget->setColumnWidth(0, m_nTreeColumnWidth);
        m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (m_pTreeWidget)
        m_pTreeWidget->setFocus(Qt::OtherFocusReason);

    NETINFO_EXIT();
    return 1;
}

void CNetInfoUIService::FitSize(QRect& rect)
{
    NETINFO_ENTERED();
    if (m_pMainWidget && m_pTreeWidget) {
        m_pMainWidget->resize(rect.width(), rect.height());
        m_pMainWidget->move(rect.topLeft());
        applyTreeColumnWidth(m_nTreeColumnWidth);
    }
    NETINFO_EXIT();
}

void CNetInfoUIService::Hide()
{
    if (m_pMainWidget)
        m_pMainWidget->hide();
}

int CNetInfoUIService::DoModal()
{
    return 0;
}

int CNetInfoUIService::Notify(unsigned int event, unsigned int wParam, unsigned int lParam)
{
    NETINFO_LOG(QStringLiteral("called"));
    switch (event) {
    case EventLanguageChanged:
        onLanguageChanged();
        break;
    case EventDialupState:
        onDialupStateChanged(wParam, lParam);
        break;
    case EventRefitTree:
        enableScroll();
        break;
    default:
        break;
    }
    return 0;
}

void CNetInfoUIService::onLanguageChanged()
{
    translateLabelStrings();
    updateStoredStatistics();
    updateStatisticsStrings();
    updateTransferStrings();
    updateDataVolumeStrings();
    updateRightClickItems();
    if (m_pNotesItem)
        m_pNotesItem->setText(0, QStringLiteral("     ") + tr(QStringLiteral("IDS_NOTES")));
    if (m_pSettingPlugin)
        m_pSettingPlugin->SetLanguage();

    // A shorter translation may narrow the column again.
    m_nTreeColumnWidth = 280;
    enableScroll();
    if (m_pTreeWidget) {
        m_pTreeWidget->setColumnWidth(0, m_nTreeColumnWidth);
        m_pTreeWidget->setMinimumWidth(1);
    }
    if (m_pWarnPrompt)
        m_pWarnPrompt->SettingLanguage(tr(m_strWarnKey));
    if (m_pGraphWidget) {
        m_pGraphWidget->setSpeedUnit(speedUnitText());
        m_pGraphWidget->setGraphMinmumWidth(225);
    }
    // The page shows the unit behind its data-volume field, so the unit goes
    // first; then the page is rebuilt in the new language.
    InitFluxData();
    if (m_pSettingPlugin)
        m_pSettingPlugin->InitNetInfoSetting();
}

bool CNetInfoUIService::isConnectedState(unsigned int state)
{
    return state == 1 || state == 8;
}

void CNetInfoUIService::onDialupStateChanged(unsigned int state, unsigned int flag)
{
    m_bConnected = isConnectedState(state);
    // A new connection counts the data warnings afresh; a warning about a
    // connection that is gone disappears.
    if (state != m_nDialupState && m_bConnected)
        rearmDataWarnings();
    if (!m_bConnected && m_pWarnPrompt)
        m_pWarnPrompt->CloseDlg();
    m_nDialupState = state;
    // Only a state the user caused (flag other than 1) arms or disarms the
    // one-hour usage notification.
    if (flag != 1) {
        if (state == 1)
            m_bUsageNotifyArmed = true;
        else if (state == 0)
            m_bUsageNotifyArmed = false;
    }
}

int CNetInfoUIService::ShowSettingDialog(QWidget* parent, QRect& rect)
{
    if (m_pSettingPlugin) {
        m_pSettingPlugin->ShowNetInfoSettingDlg(parent, rect);
        m_bSettingActive = true;
    }
    return 1;
}

void CNetInfoUIService::detachSettingPage()
{
    // The page outlives the host's settings dialog, which may be destroyed
    // once OK or Cancel has been handled.
    if (m_pSettingPlugin && m_pSettingPlugin->m_pWidgetNetInfoSetting)
        m_pSettingPlugin->m_pWidgetNetInfoSetting->setParent(nullptr);
}

int CNetInfoUIService::OnClickSettingOkButton()
{
    if (m_pSettingPlugin && !m_pSettingPlugin->SaveNetInfoSettings()) {
        m_bSettingActive = true; // the page stays for the user to correct
        return 0;
    }
    m_bSettingActive = false;
    detachSettingPage();
    return 1;
}

int CNetInfoUIService::OnClickSettingCancelButton()
{
    if (m_pSettingPlugin) {
        m_pSettingPlugin->CancelNetInfoSetting();
        m_bSettingActive = false;
        detachSettingPage();
    }
    return 1;
}

int CNetInfoUIService::HideSetting()
{
    if (m_pSettingPlugin)
        return m_pSettingPlugin->HideNetInfoSetting() ? 1 : 0;
    return 1;
}

QString CNetInfoUIService::GetModuleName()
{
    if (m_pLogic && (m_bDataVolumeLimit || m_bTimeVolumeLimit))
        return tr(QStringLiteral("IDS_SETTING_NAME"));
    return QString();
}

int CNetInfoUIService::IsActiveSetting()
{
    return m_bSettingActive ? 1 : 0;
}
