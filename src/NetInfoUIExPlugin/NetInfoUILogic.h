// The plug-in's one link to the device SDK's statistics service: turns the
// SDK's statistics events into statisticsChanged, reads the stored statistics,
// resets them, and answers the questions on the plug-in configuration.
#ifndef NETINFOUILOGIC_H
#define NETINFOUILOGIC_H

#include "NetInfoConfigParse.h"
#include "TagUnits.h"
#include "vorn_sdk.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>

// One stored statistics record.
struct NetInfoData
{
    quint64 ullUpData = 0;   // uploaded bytes
    quint64 ullDownData = 0; // downloaded bytes
    quint64 llTime = 0;      // connection time in seconds
};

// The stored period asked of GetStatistics.
enum _enNetInfoType : int {
    NETINFO_DAILY = 0,
    NETINFO_WEEKLY = 1,
    NETINFO_MONTHLY = 2,
    NETINFO_YEARLY = 3
};

class NetInfoUILogic : public QObject
{
    Q_OBJECT

public:
    enum Result {
        ResultOk = 0,
        ResultSdkFailed = 1,
        ResultNoObject = 13
    };

    static NetInfoUILogic* Instance();
    // Ends the SDK callbacks if they still run, then deletes the instance.
    static void Destroy();

    // Loads the configuration and registers the statistics callback.
    int Init();
    void UnregSDK();

    // Called by the SDK, on a thread of its own.
    static bool StatisticsEventCallBack(int eventCode, void* eventRecord);

    int GetStatistics(_enNetInfoType type, NetInfoData& data);
    void GetHistrorySpecData(quint64 sinceUtc, NetInfoData& data);
    // The moment of the last reset of the stored statistics.
    int GetLastResetTime(QDateTime& time);
    // The same as the Statistics branch shows it.
    int GetLastResetTime(QString& text);
    // A reset time in the system's short date and time, the year in full.
    static QString lastResetText(const QDateTime& time);
    int ResetStatistics();
    // Appends "hh:mm:ss" (hours not limited to two digits) to `text`.
    static int convertTimeToString(qint64 seconds, QString& text);

    void SetCurrerentConnectType(_VORN_EN_CONNECT_TYPE type);
    _VORN_EN_CONNECT_TYPE GetConnectType() const;

    bool IsFunctionEnable(const QString& key) const;
    void GetFluxUnitData(QVector<TagUnits>& table) const;
    void GetSpeedUnitData(QVector<TagUnits>& table) const;

    // The configuration reader with its progress colours; null before Init.
    const NetInfoConfigParse* GetConfigParse() const { return m_pConfigParse; }

signals:
    void statisticsChanged(ulong ulUpSpeed, ulong ulDownSpeed, qulonglong ullUpData, qulonglong ullDownData,
                           const QString& stringTime);

private:
    NetInfoUILogic() = default;
    ~NetInfoUILogic() override;
    Q_DISABLE_COPY(NetInfoUILogic)

    int getConfigData();
    static void eraseCommonConfig(const QString& category, QVector<NetInfoConfig>& target,
                                  QVector<NetInfoConfig> customConfig);
    void appendUnits(const QString& category, QVector<TagUnits>& table) const;
    void handleStatisticsEvent(const unsigned char* eventRecord);

    static std::atomic<NetInfoUILogic*> m_pNetInfoInstance;

    QVector<NetInfoConfig> m_vecCustomizeConfig;
    NetInfoConfigParse* m_pConfigParse = nullptr;
    QVector<NetInfoConfig> m_vecConfig;
    // Written by the SDK's thread, read by the GUI thread.
    std::atomic<int> m_nConnectType{0};
    bool m_bCallbackRegistered = false;

    friend class LogicTestAccess;
};

#endif // NETINFOUILOGIC_H
