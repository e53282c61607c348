// When the usage-limit warnings show: each once per arming, from the states
// the panel's bars report; and the disconnect that the warning dialog offers.
#include "NetInfoUIService.h"
#include "CommonUtils.h"
#include "HostNotifyService.h"
#include "NetInfoLog.h"
#include "WarnPrompt.h"

namespace {
const char* const DataWarnBeforeKey = "IDS_BOX_WARNBEFORE";
const char* const DataWarnAfterKey = "IDS_BOX_WARNAFTER";
const char* const TimeWarnBeforeKey = "IDS_BOX_TIMEWARNBEFORE";
const char* const TimeWarnAfterKey = "IDS_BOX_TIMEWARNAFTER";

// The states the bars report.
const int StateBefore = 1;
const int StateReached = 2;

const unsigned int DisconnectCode = 0x212;
}

void CNetInfoUIService::applyDataWarningRule(int state)
{
    if (state == StateBefore) {
        if (m_bDataWarnBefore && m_bDataWarnBeforeArmed) {
            m_bDataWarnBeforeArmed = false;
            m_bDataWarnBeforeShown = true;
            warn(QString::fromLatin1(DataWarnBeforeKey));
        }
    } else if (state == StateReached) {
        if (m_bDataWarnAfter) {
            if (m_bDataWarnAfterArmed) {
                m_bDataWarnAfterArmed = false;
                warn(QString::fromLatin1(DataWarnAfterKey));
            }
        } else if (m_bDataWarnBefore && !m_bDataWarnBeforeShown) {
            // A use that jumped past both marks still gets the one warning
            // the user asked for.
            m_bDataWarnBeforeArmed = false;
            m_bDataWarnBeforeShown = true;
            warn(QString::fromLatin1(DataWarnBeforeKey));
        }
    }
}

void CNetInfoUIService::applyTimeWarningRule(int state)
{
    if (state == StateBefore) {
        if (m_bTimeWarnBefore && m_bTimeWarnBeforeArmed) {
            m_bTimeWarnBeforeArmed = false;
            warn(QString::fromLatin1(TimeWarnBeforeKey));
        }
    } else if (state == StateReached) {
        if (m_bTimeWarnAfter && m_bTimeWarnAfterArmed) {
            m_bTimeWarnAfterArmed = false;
            warn(QString::fromLatin1(TimeWarnAfterKey));
        }
    }
}

void CNetInfoUIService::warn(const QString& key)
{
    // Counts as shown even when no dialog could be: it must not repeat.
    setShowWarnDlg(m_pMainWidget, tr(key));
    m_strWarnKey = key;
}

void CNetInfoUIService::setShowWarnDlg(QWidget* parent, const QString& text)
{
    if (parent && m_pWarnPrompt)
        m_pWarnPrompt->ShowWarnDlg(parent, text, m_bConnected);
}

INotifyService* CNetInfoUIService::notifyService()
{
    QObject* found = HostNotifyService::object();
    // Without an answer the service found before is used.
    if (found)
        m_pNotifyService = qobject_cast<INotifyService*>(found) ? found : nullptr;
    return m_pNotifyService ? qobject_cast<INotifyService*>(m_pNotifyService.data()) : nullptr;
}

void CNetInfoUIService::onSelectDisconnectDialup()
{
    NETINFO_ENTERED();
    INotifyService* service = notifyService();
    if (!service) {
        NETINFO_WARN(QStringLiteral("No notification service: the disconnect request is dropped"));
        return;
    }
    const QString dialup = QString::fromLatin1(HostPluginId::Dialup);
    const QString target =
        CommonUtils::IsPluginAvailable(dialup) ? dialup : QString::fromLatin1(HostPluginId::DialupFallback);
    service->NotifyPlugin(target, DisconnectCode, 0, 0);
    NETINFO_EXIT();
}
