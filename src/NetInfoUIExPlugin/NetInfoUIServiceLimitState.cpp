// The usage-limit state: the counting period, the limits and the warnings the
// user chose, loaded from the stored settings, and the re-arming of the
// warnings when a new period begins.
#include "NetInfoUIService.h"
#include "NetInfoClock.h"
#include "NetInfoLog.h"
#include "NetInfoSettingUIPlugin.h"

namespace {

const QString FalseText = QStringLiteral("false");
const QString TrueText = QStringLiteral("true");

// A stored limit: a signed 32-bit decimal number. Text that is no such
// number, and a negative one, give no limit at all rather than a huge one.
quint64 storedLimit(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && number > 0 ? quint64(number) : 0;
}

} // namespace

bool CNetInfoUIService::isWlanConnection() const
{
    return m_pLogic && m_pLogic->GetConnectType() == VORN_CONNECT_TYPE_WLAN;
}

void CNetInfoUIService::rearmDataWarnings()
{
    m_bDataWarnBeforeArmed = true;
    m_bDataWarnAfterArmed = true;
    m_bDataWarnBeforeShown = false;
}

void CNetInfoUIService::InitParam()
{
    if (!m_pSettingPlugin) {
        NETINFO_ARG_NULL();
        return;
    }
    auto setting = [this](const char* key) { return m_pSettingPlugin->getVolumeLimitSettings(QLatin1String(key)); };

    // A switch compared with "false" is on when the store lacks it; one
    // compared with "true" is off.
    m_bRecurrence = setting("chkRecurrence") != FalseText;
    m_bDataLimitOn = setting("chkVolume") != FalseText;
    m_bTimeLimitOn = setting("chkTimeVolume") != FalseText;
    m_bDataWarnBefore = m_bTimeWarnBefore = setting("chkWarnbefore") == TrueText;
    m_bDataWarnAfter = m_bTimeWarnAfter = setting("chkWarnAfter") == TrueText;
    InitDate();
    InitDataTimeVolLimit();
    m_bTimeWarnBeforeArmed = setting("ShowTimeWarnBefor") != FalseText;
    m_bTimeWarnAfterArmed = setting("ShowTimeWarnAfter") != FalseText;
    m_bDaily = setting("radioDaily") != FalseText;
    m_bWeekly = setting("radioWeekly") != FalseText;
}

void CNetInfoUIService::InitDate()
{
    if (!m_pSettingPlugin) {
        NETINFO_ARG_NULL();
        return;
    }
    const QString stored = m_pSettingPlugin->getVolumeLimitSettings(QStringLiteral("startdate"));
    if (stored.isEmpty()) {
        m_dtLimitStart = NetInfoClock::currentDateTime();
        return;
    }
    if (!QDate::fromString(stored, Qt::ISODate).isValid())
        NETINFO_WARN(QStringLiteral("QDate Invalid"));
    // A date alone means midnight of that day; unreadable text stays invalid.
    m_dtLimitStart = QDateTime::fromString(stored, Qt::ISODate);
}

void CNetInfoUIService::InitDataTimeVolLimit()
{
    if (!m_pSettingPlugin) {
        NETINFO_ARG_NULL();
        return;
    }
    // A limit the configuration does not offer keeps its value.
    if (m_bDataVolumeLimit) {
        m_ullDataLimit = storedLimit(m_pSettingPlugin->getVolumeLimitSettings(QStringLiteral("SizeVolume")));
        bool ok = false;
        const uint percent = m_pSettingPlugin->getVolumeLimitSettings(QStringLiteral("WarnBeforPercentage")).toUInt(&ok);
        m_nWarnBeforePercent = ok ? percent : 0;
    }
    if (m_bTimeVolumeLimit)
        m_ullTimeLimit = storedLimit(m_pSettingPlugin->getVolumeLimitSettings(QStringLiteral("SizeTimeVolume")));
}

void CNetInfoUIService::InitFluxData()
{
    // The limit counts in the table's second unit.
    if (m_vecFluxUnits.size() < 2) {
        NETINFO_WARN(QStringLiteral("No unit for the data-volume limit"));
        return;
    }
    const TagUnits& unit = m_vecFluxUnits.at(1);
    emit getXMLUnit(unit.langResID.isEmpty() ? unit.name : tr(unit.langResID));
}

void CNetInfoUIService::UpdateNewPeriodTipInfo()
{
    if (!m_bRecurrence)
        return;
    if (m_bDaily)
        UpdatePeriodFields(m_stDaily, m_stPrevDaily);
    else if (m_bWeekly)
        UpdatePeriodFields(m_stWeekly, m_stPrevWeekly);
    else
        UpdatePeriodFields(m_stMonthly, m_stPrevMonthly);
}

void CNetInfoUIService::UpdatePeriodFields(NetInfoData current, NetInfoData previous)
{
    if (isWlanConnection())
        return;
    // A period that has begun anew has counted less time than the last one.
    const bool newPeriod = current.llTime < previous.llTime;
    if (!newPeriod)
        return;
    if (m_bTimeWarnBefore && m_bDataWarnBefore) {
        m_bDataWarnBeforeArmed = true;
        m_bTimeWarnBeforeArmed = true;
        m_bDataWarnBeforeShown = false;
    }
    if (m_bTimeWarnAfter && m_bDataWarnAfter) {
        m_bDataWarnAfterArmed = true;
        m_bTimeWarnAfterArmed = true;
    }
}

void CNetInfoUIService::onNetInfoSettingsChanged(int dataVolume, int timeVolume, bool warnBefore, bool warnExceeds)
{
    // The stored settings, which InitParam reads, say the rest.
    Q_UNUSED(timeVolume);
    Q_UNUSED(warnBefore);
    Q_UNUSED(warnExceeds);
    NETINFO_ENTERED();
    m_ullDataLimit = dataVolume > 0 ? quint64(dataVolume) : 0;
    rearmDataWarnings();
    InitParam();
    updateStoredStatistics();
    NETINFO_EXIT();
}
