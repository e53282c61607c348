#include "NetInfoUIService.h"
#include "Change.h"
#include "NetInfoLog.h"
#include "NetInfoUILogic.h"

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
    delete m_pMainWidget;
    m_pMainWidget = nullptr;
    m_pSplitter = nullptr;
    m_pLeftWidget = nullptr;
    m_pTreeWidget = nullptr;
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
    m_pLogic = NetInfoUILogic::Instance();
    translateLabelStrings();
    if (m_pLogic)
        initLogic();
    return 1;
}

void CNetInfoUIService::initLogic()
{
    m_pLogic->Init();
    m_pLogic->GetFluxUnitData(m_vecFluxUnits);
    m_pLogic->GetSpeedUnitData(m_vecSpeedUnits);
    m_bDataVolumeLimit = m_pLogic->IsFunctionEnable(QStringLiteral("DATAVOLUMELIMIT"));
    m_bTimeVolumeLimit = m_pLogic->IsFunctionEnable(QStringLiteral("TIMEVOLUMELIMIT"));
}

int CNetInfoUIService::ShowWindow(QWidget* parent, QRect& rect)
{
    NETINFO_ENTERED();
    m_rcWindow = rect;

    if (m_pMainWidget) {
        m_pMainWidget->setParent(parent);
        m_pMainWidget->resize(rect.width(), rect.height());
        m_pMainWidget->move(rect.topLeft());
        m_pMainWidget->setContentsMargins(4, 0, 4, 0);
        m_pMainWidget->setAttribute(Qt::WA_MouseTracking);
        m_pMainWidget->show();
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
        m_pTreeWidget->setColumnWidth(0, m_nTreeColumnWidth);
        m_pTreeWidget->setMinimumWidth(1);
        m_pTreeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pTreeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
        break;
    default:
        break;
    }
    return 0;
}

void CNetInfoUIService::onLanguageChanged()
{
    translateLabelStrings();
    m_nTreeColumnWidth = 280;
    if (m_pTreeWidget) {
        m_pTreeWidget->setColumnWidth(0, m_nTreeColumnWidth);
        m_pTreeWidget->setMinimumWidth(1);
    }
}

bool CNetInfoUIService::isConnectedState(unsigned int state)
{
    return state == 1 || state == 8;
}

void CNetInfoUIService::onDialupStateChanged(unsigned int state, unsigned int flag)
{
    m_bConnected = isConnectedState(state);
    if (state != m_nDialupState && m_bConnected) {
        // A new connection counts the data warnings afresh.
        m_bDataWarnBeforeArmed = true;
        m_bDataWarnAfterArmed = true;
        m_bDataWarnBeforeShown = false;
    }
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
    Q_UNUSED(parent);
    Q_UNUSED(rect);
    return 1;
}

int CNetInfoUIService::OnClickSettingOkButton()
{
    m_bSettingActive = false;
    return 1;
}

int CNetInfoUIService::OnClickSettingCancelButton()
{
    return 1;
}

int CNetInfoUIService::HideSetting()
{
    return 1;
}

QString CNetInfoUIService::GetModuleName()
{
    return QString();
}

int CNetInfoUIService::IsActiveSetting()
{
    return m_bSettingActive ? 1 : 0;
}
