/*
 * Passes the host's working calls to one view service and answers the others with fixed values.
 * The constructor fetches the service, and OnDestroy destroys it and clears m_pService; from then
 * on forwarded calls do nothing or return 0, or -1 from DoModal and Notify. A successful
 * QueryInterface sets the pointer again.
 */
#include "NetInfoUIPlugin.h"
#include "NetInfoLog.h"
#include "NetInfoUIService.h"

#include <exception>

namespace {
const int SettingPageInterface = 0x1002;
}

CNetInfoUIPlugin::CNetInfoUIPlugin()
{
    NETINFO_CALLED("CNetInfoUIPlugin");
    m_pService = CNetInfoUIService::instance();
}

// Leaves the service alone: only OnDestroy ends it.
CNetInfoUIPlugin::~CNetInfoUIPlugin() = default;

void CNetInfoUIPlugin::Release()
{
}

int CNetInfoUIPlugin::GetLastError()
{
    return 0;
}

void CNetInfoUIPlugin::OnDestroy()
{
    CNetInfoUIService::Destroy();
    m_pService = nullptr;
}

void CNetInfoUIPlugin::UnSDKRegisterEvent()
{
    NETINFO_CALLED("UnSDKRegisterEvent");
    // Asks for the instance instead of using m_pService, so it does not depend on OnDestroy having
    // cleared that pointer.
    if (CNetInfoUIService* service = CNetInfoUIService::instance())
        service->unSDKRegisterEvent();
    NETINFO_EXITED("UnSDKRegisterEvent");
}

int CNetInfoUIPlugin::Init()
{
    return m_pService ? m_pService->Init() : 0;
}

int CNetInfoUIPlugin::GetPluginType()
{
    return 0;
}

QString CNetInfoUIPlugin::GetCLSID()
{
    return QString();
}

int CNetInfoUIPlugin::GetVersion()
{
    return 0;
}

QString CNetInfoUIPlugin::GetPluginName()
{
    return QStringLiteral("NetInfoUIPlugin");
}

int CNetInfoUIPlugin::IsAllowRelease()
{
    return 0;
}

int CNetInfoUIPlugin::QueryInterface(int id, QObject** out)
{
    NETINFO_CALLED("QueryInterface");
    // Any other identifier gets 0, and out is left untouched.
    if (id != SettingPageInterface)
        return 0;
    // Exceptions end here as a logged warning and a 0, so none passes into the host.
    try {
        CNetInfoUIService* service = CNetInfoUIService::instance();
        if (!service)
            return 0;
        m_pService = service;
        // out may be null; the call then still answers 1 if the service exists.
        if (out)
            *out = service;
        return 1;
    } catch (const std::exception& error) {
        NETINFO_WARN(QString::fromUtf8(error.what()));
    } catch (...) {
        NETINFO_WARN(QStringLiteral("unknown exception"));
    }
    return 0;
}

int CNetInfoUIPlugin::ShowWindow(QWidget* parent, QRect& rect)
{
    return m_pService ? m_pService->ShowWindow(parent, rect) : 0;
}

int CNetInfoUIPlugin::DoModal()
{
    return m_pService ? m_pService->DoModal() : -1;
}

void CNetInfoUIPlugin::Hide()
{
    if (m_pService)
        m_pService->Hide();
}

void CNetInfoUIPlugin::FitSize(QRect& rect)
{
    if (m_pService)
        m_pService->FitSize(rect);
}

int CNetInfoUIPlugin::IsReady()
{
    return 1;
}

int CNetInfoUIPlugin::ChangeLang(const QString& language)
{
    // The view follows language changes through Notify(320).
    Q_UNUSED(language);
    return 0;
}

int CNetInfoUIPlugin::Notify(unsigned int msg, unsigned int wParam, unsigned int lParam)
{
    return m_pService ? m_pService->Notify(msg, wParam, lParam) : -1;
}
