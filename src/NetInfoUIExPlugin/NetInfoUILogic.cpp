/*
 * Turns the SDK's statistics records into Qt signals and query results, and merges two
 * configuration modules into one table. Init gets the parser, registers the static callback and
 * then loads the configuration. Events reach the object through the static pointer, and a
 * connected event stores the connect type that GetStatistics, GetLastResetTime and ResetStatistics
 * later pass back to the SDK. Unit and switch queries read only m_vecConfig, so they find nothing
 * until Init has filled it.
 */
#include "NetInfoUILogic.h"
#include "NetInfoDateFormat.h"
#include "NetInfoLog.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <new>

// Atomic because the SDK's thread loads it in StatisticsEventCallBack while another thread may be
// creating or destroying the instance.
std::atomic<NetInfoUILogic*> NetInfoUILogic::m_pNetInfoInstance{nullptr};

// SDK calls are logged between "========>" (called) and "<========" (answered).
#define NETINFO_SDK_LOG(arrow, text) \
    qCDebug(lcNetInfoPlugin).noquote() << QStringLiteral(arrow) << NetInfoLog::stamped(__FILE__, __func__, (text))

namespace {

const int StatisticsEvent = VORN_EVENT_STATISTICS;
const int ReportCurrent = VORN_REPORT_CURRENT;
const int ReportLastReset = VORN_REPORT_LAST_RESET;

const char* const CustomizeGroup = "customize";
const char* const CommonModule = "common";
const char* const FluxUnitCategory = "fluxunit";
const char* const SpeedUnitCategory = "speedunit";

// Raw bytes, not a struct: VornRecord picks fields out by offset, so no struct layout or alignment
// has to match the SDK's.
typedef unsigned char StatisticsRecord[VORN_STATISTICS_RECORD_SIZE];

int reportTypeOf(_enNetInfoType type)
{
    switch (type) {
    case NETINFO_DAILY: return VORN_REPORT_DAY;
    case NETINFO_WEEKLY: return VORN_REPORT_WEEK;
    case NETINFO_MONTHLY: return VORN_REPORT_MONTH;
    case NETINFO_YEARLY: return VORN_REPORT_YEAR;
    }
    // Reached only by a value outside the enumerators, which then reads as the daily report.
    // Without a default label a compiler can still warn when a new enumerator lacks its case.
    return VORN_REPORT_DAY;
}

// Overwrites all three fields, so callers run it only after the SDK has reported success; on
// failure the caller's data stays as it was.
void copyStoredFields(const unsigned char* record, NetInfoData& data)
{
    data.ullUpData = VornRecord::readU64(record, VORN_RECORD_UP_DATA);
    data.ullDownData = VornRecord::readU64(record, VORN_RECORD_DOWN_DATA);
    data.llTime = VornRecord::readU64(record, VORN_RECORD_CONNECT_TIME);
}

// Two digits at least.
QString timeField(quint64 value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

// Text that is not a decimal number becomes 0 without any report, since the conversion's success
// flag is not asked for.
TagUnits toUnit(const NetInfoConfig& entry)
{
    TagUnits unit;
    unit.name = entry.name;
    unit.value = entry.value.toInt(nullptr, 10);
    unit.type = entry.type.toULongLong(nullptr, 10);
    unit.langResID = entry.langResID;
    return unit;
}

} // namespace

NetInfoUILogic::~NetInfoUILogic()
{
    // The parser came from GetInstance, so it is given up through its own static call and not with
    // delete.
    NetInfoConfigParse::OnDestroy();
    m_pConfigParse = nullptr;
}

NetInfoUILogic* NetInfoUILogic::Instance()
{
    NETINFO_ENTERED();
    // The nothrow new turns lack of memory into a null result, which callers have to check. A call
    // after Destroy makes a new object, which gets no events until its Init runs.
    if (!m_pNetInfoInstance.load())
        m_pNetInfoInstance.store(new (std::nothrow) NetInfoUILogic());
    NETINFO_EXIT();
    return m_pNetInfoInstance.load();
}

void NetInfoUILogic::Destroy()
{
    // The exchange hands the object to one caller only; a second Destroy gets null and returns.
    NetInfoUILogic* instance = m_pNetInfoInstance.exchange(nullptr);
    if (!instance)
        return;
    // Events from now on find no instance. A callback already running may
    // still hold the old pointer: unregistering waits for it to end.
    if (instance->m_bCallbackRegistered)
        instance->UnregSDK();
    delete instance;
}

// The result speaks for the configuration alone: a failed registration is logged and Init goes on.
// Events may arrive while the configuration is still loading, so the event path must not read the
// configuration tables.
int NetInfoUILogic::Init()
{
    m_pConfigParse = NetInfoConfigParse::GetInstance();
    if (!m_pConfigParse) {
        NETINFO_OUT_OF_MEMORY();
        return ResultNoObject;
    }

    NETINFO_SDK_LOG("========>", QStringLiteral("VORN_Statistics_RegisterStatisticsCallbackEvent called"));
    if (VORN_Statistics_RegisterStatisticsCallbackEvent(&NetInfoUILogic::StatisticsEventCallBack) != 0) {
        NETINFO_SDK_LOG("<========", QStringLiteral("VORN_Statistics_RegisterStatisticsCallbackEvent Failed"));
    } else {
        m_bCallbackRegistered = true;
        NETINFO_SDK_LOG("<========", QStringLiteral("VORN_Statistics_RegisterStatisticsCallbackEvent Success"));
    }
    return getConfigData();
}

void NetInfoUILogic::UnregSDK()
{
    // Returns once no callback runs any more.
    VORN_Statistics_UnRegisterStatisticsCallbackEvent(&NetInfoUILogic::StatisticsEventCallBack);
    // Keeps Destroy from unregistering a second time after an explicit UnregSDK.
    m_bCallbackRegistered = false;
}

bool NetInfoUILogic::StatisticsEventCallBack(int eventCode, void* eventRecord)
{
    NETINFO_LOG(QStringLiteral("CBNotify-%1 ").arg(eventCode));
    // Other event codes are ignored but still answered with true; false means a statistics event
    // without a record or without an instance.
    bool result = true;
    if (eventCode == StatisticsEvent) {
        // Loaded once into a local, so the null check and the call use the same pointer even if
        // Destroy swaps it out in between.
        NetInfoUILogic* instance = m_pNetInfoInstance.load();
        if (!eventRecord || !instance)
            result = false;
        else
            instance->handleStatisticsEvent(static_cast<const unsigned char*>(eventRecord));
    }
    NETINFO_EXIT();
    return result;
}

void NetInfoUILogic::handleStatisticsEvent(const unsigned char* eventRecord)
{
    // When disconnected, the view gets zeros and the stored connect type stays, so later queries
    // still ask for the last connected type.
    if (eventRecord[VORN_EVENT_CONNECTED] == 0) {
        emit statisticsChanged(0, 0, 0, 0, QStringLiteral("00:00:00"));
        return;
    }

    const auto connectType =
        static_cast<_VORN_EN_CONNECT_TYPE>(VornRecord::readU32(eventRecord, VORN_EVENT_CONNECT_TYPE));
    SetCurrerentConnectType(connectType);

    StatisticsRecord record = {};
    // Without a report nothing is emitted, and the view keeps the values it last received.
    if (VORN_Statistics_GetReport(ReportCurrent, record, connectType) != 0)
        return;

    QString time;
    // The text must start empty because convertTimeToString appends. The cast turns a value with
    // the top bit set into a negative time, which is then shown with a minus sign.
    convertTimeToString(static_cast<qint64>(VornRecord::readU64(record, VORN_RECORD_CONNECT_TIME)), time);
    // Emitted on the SDK's thread; with Qt's default connection type, a receiver living in another
    // thread gets it through its event loop.
    emit statisticsChanged(VornRecord::readU32(record, VORN_RECORD_UP_SPEED),
                           VornRecord::readU32(record, VORN_RECORD_DOWN_SPEED),
                           VornRecord::readU64(record, VORN_RECORD_UP_DATA),
                           VornRecord::readU64(record, VORN_RECORD_DOWN_DATA), time);
}

int NetInfoUILogic::GetStatistics(_enNetInfoType type, NetInfoData& data)
{
    NETINFO_ENTERED();
    StatisticsRecord record = {};
    if (VORN_Statistics_GetReport(reportTypeOf(type), record, GetConnectType()) != 0) {
        NETINFO_LOG(QStringLiteral("VORN_Statistics_GetReport Error"));
        return ResultSdkFailed;
    }
    copyStoredFields(record, data);
    NETINFO_EXIT();
    return ResultOk;
}

// Reports no failure: data is simply left unchanged, so a caller that needs zeros then must pass a
// fresh NetInfoData.
void NetInfoUILogic::GetHistrorySpecData(quint64 sinceUtc, NetInfoData& data)
{
    StatisticsRecord record = {};
    if (VORN_Statistics_GetSpecHistroryData(record, sinceUtc) == 0)
        copyStoredFields(record, data);
}

int NetInfoUILogic::GetLastResetTime(QDateTime& time)
{
    StatisticsRecord record = {};
    if (VORN_Statistics_GetReport(ReportLastReset, record, GetConnectType()) != 0) {
        NETINFO_LOG(QStringLiteral("VORN_Statistics_GetReport Error"));
        return ResultSdkFailed;
    }
    // Read as unsigned and widened before use, so seconds from 2147483648 on (January 2038) do not
    // turn negative.
    time = QDateTime::fromSecsSinceEpoch(qint64(VornRecord::readU32(record, VORN_RECORD_LAST_RESET)), Qt::LocalTime);
    return ResultOk;
}

int NetInfoUILogic::GetLastResetTime(QString& text)
{
    QDateTime time;
    const int result = GetLastResetTime(time);
    if (result == ResultOk)
        text = lastResetText(time);
    return result;
}

QString NetInfoUILogic::lastResetText(const QDateTime& time)
{
    const QLocale locale = QLocale::system();
    return locale.toString(time, NetInfoDateFormat::shortDateTime(locale));
}

int NetInfoUILogic::ResetStatistics()
{
    if (VORN_Statistics_Reset(GetConnectType()) != 0) {
        NETINFO_LOG(QStringLiteral("VORN_Statistics_Reset failed"));
        return ResultSdkFailed;
    }
    return ResultOk;
}

// 3725 seconds give 1 hour, 125 left over, so 2 minutes and 5 seconds: "01:02:05". 360000 gives
// "100:00:00" and -5 gives "-00:00:05". Negating in unsigned arithmetic also copes with the
// smallest qint64, whose positive counterpart does not fit the signed type.
int NetInfoUILogic::convertTimeToString(qint64 seconds, QString& text)
{
    // A negative time (a device's garbage) keeps its sign in front rather
    // than inside the fields.
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    if (seconds < 0)
        text += QLatin1Char('-');
    const quint64 hours = magnitude / 3600;
    const quint64 minutes = (magnitude % 3600) / 60;
    const quint64 secs = (magnitude % 3600) % 60;
    text += timeField(hours) + QLatin1Char(':') + timeField(minutes) + QLatin1Char(':') + timeField(secs);
    return ResultOk;
}

void NetInfoUILogic::SetCurrerentConnectType(_VORN_EN_CONNECT_TYPE type)
{
    m_nConnectType.store(int(type));
}

_VORN_EN_CONNECT_TYPE NetInfoUILogic::GetConnectType() const
{
    return static_cast<_VORN_EN_CONNECT_TYPE>(m_nConnectType.load());
}

// Returns the result of the last module load tried: the custom module's if one was loaded,
// otherwise the common module's. A failed name request therefore does not count as an error.
int NetInfoUILogic::getConfigData()
{
    if (!m_pConfigParse)
        return ResultNoObject;

    const QString group = QLatin1String(CustomizeGroup);
    int result = m_pConfigParse->GetSettingsFromXML(group, QLatin1String(CommonModule), m_vecConfig);
    m_vecCustomizeConfig.clear();

    NETINFO_SDK_LOG("========>", QStringLiteral("VORN_DevSrv_GetCustomizeName called"));
    // A device may fill the whole buffer without a terminating NUL.
    char buffer[VORN_CUSTOMIZE_NAME_SIZE] = {};
    if (VORN_DevSrv_GetCustomizeName(buffer) != 0) {
        NETINFO_SDK_LOG("<========", QStringLiteral("VORN_DevSrv_GetCustomizeName failed"));
    } else {
        NETINFO_SDK_LOG("<========", QStringLiteral("VORN_DevSrv_GetCustomizeName success"));
        const QString name = QString::fromLatin1(buffer, int(strnlen(buffer, sizeof buffer)));
        // Loading the common module again under this name would only enter its settings twice.
        if (!name.isEmpty() && name != QLatin1String(CommonModule))
            result = m_pConfigParse->GetSettingsFromXML(group, name, m_vecCustomizeConfig);
    }

    // The order matters: IsFunctionEnable lets the last entry win, so custom entries must follow
    // the common ones. Unit tables list every entry, so there the common ones have to be removed.
    m_vecConfig += m_vecCustomizeConfig;
    eraseCommonConfig(QLatin1String(SpeedUnitCategory), m_vecConfig, m_vecCustomizeConfig);
    eraseCommonConfig(QLatin1String(FluxUnitCategory), m_vecConfig, m_vecCustomizeConfig);
    return result;
}

// customConfig is a copy because it is cut down to one category here, while the caller needs the
// full list for the next category.
void NetInfoUILogic::eraseCommonConfig(const QString& category, QVector<NetInfoConfig>& target,
                                       QVector<NetInfoConfig> customConfig)
{
    // A module that defines any unit of a category replaces the whole table.
    customConfig.erase(std::remove_if(customConfig.begin(), customConfig.end(),
                                      [&category](const NetInfoConfig& entry) { return entry.category != category; }),
                       customConfig.end());
    if (customConfig.isEmpty())
        return;
    // The target already holds the appended custom entries, so these go too and come back once.
    // With two common units and one custom unit, three are removed and one is added.
    target.erase(std::remove_if(target.begin(), target.end(),
                                [&category](const NetInfoConfig& entry) { return entry.category == category; }),
                 target.end());
    target += customConfig;
}

// An unknown key counts as disabled, and so does any value but the exact lower-case "true". The
// category is not compared.
bool NetInfoUILogic::IsFunctionEnable(const QString& key) const
{
    // The last entry of that name decides: customisation entries stand last.
    bool enabled = false;
    for (const NetInfoConfig& entry : m_vecConfig) {
        if (entry.name == key)
            enabled = entry.value == QLatin1String("true");
    }
    return enabled;
}

// Appends in configuration order without clearing, so a table that is passed in twice holds its
// units twice.
void NetInfoUILogic::appendUnits(const QString& category, QVector<TagUnits>& table) const
{
    for (const NetInfoConfig& entry : m_vecConfig) {
        if (entry.category == category)
            table.append(toUnit(entry));
    }
}

void NetInfoUILogic::GetFluxUnitData(QVector<TagUnits>& table) const
{
    NETINFO_ENTERED();
    appendUnits(QLatin1String(FluxUnitCategory), table);
    NETINFO_EXIT();
}

void NetInfoUILogic::GetSpeedUnitData(QVector<TagUnits>& table) const
{
    NETINFO_ENTERED();
    appendUnits(QLatin1String(SpeedUnitCategory), table);
    NETINFO_EXIT();
}
