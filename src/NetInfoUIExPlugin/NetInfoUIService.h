// The view service: owns the plug-in's visible side, brings the rest of the
// plug-in up in Init, follows the host's window and events, and serves the
// host's settings dialog as its settings-page interface.
//
// The class is spread over files named for their concern:
//   NetInfoUIService.cpp             lifecycle, window operations, host events
//   NetInfoUIServiceTree.cpp         main layout, navigation tree, column width, icons
//   NetInfoUIServiceTransfer.cpp     the Transfer branch: live figures of the connection
//   NetInfoUIServiceStatistics.cpp   the Statistics branch: stored figures of the device
//   NetInfoUIServiceReset.cpp        the tree's context menu and the statistics reset
//   NetInfoUIServiceLimitState.cpp   the usage period, the limits and the warning flags
//   NetInfoUIServiceLimitPanel.cpp   the usage-limit panel below the tree and its bars
//   NetInfoUIServiceWarnings.cpp     when a limit warning shows, and the disconnect request
#ifndef NETINFOUISERVICE_H
#define NETINFOUISERVICE_H

#include "NetInfoIconCache.h"
#include "NetInfoUILogic.h"
#include "PluginInterfaces.h"
#include "TagUnits.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

class GraphWidget;
class GridDelegateLayout;
class LcProgressBar;
class NetInfoSettingUIPlugin;
class NetInfoUILogic;
class QAction;
class QHBoxLayout;
class QIcon;
class QLabel;
class QPoint;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class WarnPrompt;

class CNetInfoUIService : public QObject, public ISettingUIPlugin
{
    Q_OBJECT
    Q_INTERFACES(ISettingUIPlugin)

public:
    // Host events handled by Notify.
    enum HostEvent : unsigned int {
        EventLanguageChanged = 320,
        EventDialupState = 529,
        EventRefitTree = 258
    };

    static CNetInfoUIService* instance();
    static void Destroy();
    static QString tr(const QString& key);

    void OnDestroy();
    void unSDKRegisterEvent();

    int Init();
    int ShowWindow(QWidget* parent, QRect& rect);
    void FitSize(QRect& rect);
    void Hide();
    int DoModal();
    int Notify(unsigned int event, unsigned int wParam, unsigned int lParam);

    // ISettingUIPlugin
    int OnClickSettingOkButton() override;
    int OnClickSettingCancelButton() override;
    int ShowSettingDialog(QWidget* parent, QRect& rect) override;
    QString GetModuleName() override;
    int HideSetting() override;
    int IsActiveSetting() override;

signals:
    // The data-volume unit text, for the settings page.
    void getXMLUnit(QString unit);

private slots:
    void onStatisticsChanged(ulong ulUpSpeed, ulong ulDownSpeed, qulonglong ullUpData, qulonglong ullDownData,
                             QString stringTime);
    void showTreeContextMenu(const QPoint& point);
    void OnTreeItemSelectionChanged();
    void expandAll();
    void collapseAll();
    void resetStatistics();
    void onResetButtonClicked();
    void onSetLimitButtonClicked();
    void movedSplitter(int pos, int index);
    void onNetInfoSettingsChanged(int dataVolume, int timeVolume, bool warnBefore, bool warnExceeds);
    void onSelectDisconnectDialup();

private:
    CNetInfoUIService();
    ~CNetInfoUIService() override;
    Q_DISABLE_COPY(CNetInfoUIService)

    void translateLabelStrings();
    void initLogic();
    void onLanguageChanged();
    void detachSettingPage();
    void onDialupStateChanged(unsigned int state, unsigned int flag);
    static bool isConnectedState(unsigned int state);

    // Main layout and navigation tree
    void createMainWidget();
    void createLeftWidget();
    void createGraphWidget();
    void createStatisticsWidget();
    QIcon setIcon(const QString& path);
    static QString iconPath(const QString& name);
    void setRow(QTreeWidgetItem* item, const QString& iconName, const QString& text);
    void enableScroll();
    void checkTreeColumnWidth(QTreeWidgetItem* item);
    void applyTreeColumnWidth(int width);
    void deleteDetachedRows();

    // Transfer branch
    void addTransferNode();
    void addUpLoadWidgetStatisticsWidget();
    void addDownLoadWidgetStatisticsWidget();
    void addTransferDirection(const QString& key, const QString& iconName, const QString& captionKey,
                              QTreeWidgetItem*& row, QTreeWidgetItem*& speedRow, QTreeWidgetItem*& dataRow);
    void updateTransferStrings();
    QString transferCaption(bool askConnectType);
    // One sample of the stored speeds for the speed graph.
    void feedGraph();
    bool isPluginAvailable(const QString& id);
    QString speedText(quint64 speed) const;
    QString speedUnitText() const;
    QString volumeText(quint64 bytes) const;

    // Statistics branch
    void addStatisticsNodeComponets();
    void addStatisticsMonthlyNode();
    void addStatisticsYearlyNode();
    void addPeriodNode(const QString& key, const QString& iconName, const QString& captionKey, QTreeWidgetItem*& row,
                       QTreeWidgetItem*& uploadRow, QTreeWidgetItem*& downloadRow);
    int updateStoredStatistics();
    void updateStatisticsStrings();
    unsigned long long GetBeforeNowThreeMonthlyTime();
    void sendUsageNotification();

    // Context menu and reset
    void createRightClickActions();
    void updateRightClickItems();

    // Usage period and limit state
    void InitParam();
    void InitDate();
    void InitDataTimeVolLimit();
    void InitFluxData();
    void UpdateNewPeriodTipInfo();
    void UpdatePeriodFields(NetInfoData current, NetInfoData previous);
    bool isWlanConnection() const;
    // After a reset, a new connection, new settings or a use below the
    // threshold the data warnings count afresh.
    void rearmDataWarnings();

    // Usage-limit panel
    void createVolumeLimitSkeleton();
    void createVolumeLimitWidget();
    void addDataVolumeWidget();
    void addNoteInTree();
    void updateDataVolumeStrings();
    void updateLimitButtonTexts();
    QString noteText() const;
    void UpdateTreeItems();
    void ShowDaily();
    void ShowWeekly();
    void ShowMonthly();
    void ShowSpecHistroy();
    void showPeriod(int (CNetInfoUIService::*dataFunction)(), int (CNetInfoUIService::*timeFunction)());
    int ShowDailyDataVolumeLimit();
    int ShowDailyTimeVolumeLimit();
    int ShowWeeklyDataVolumeLimit();
    int ShowWeeklyTimeVolumeLimit();
    int ShowMonthlyDataVolumeLimit();
    int ShowMonthlyTimeVolumeLimit();
    int ShowSpecHistroyDataVolumeLimit();
    int ShowSpecHistroyTimeVolumeLimit();
    int showDataVolumeLimit(const NetInfoData& record);
    int showTimeVolumeLimit(const NetInfoData& record);
    int ShowDataColorPrompt(long double used);
    int ShowTimeColorPrompt(long double usedSeconds);
    int OperationPersent(long double used);
    // Bytes in one unit of the limit, 0 when the table offers no such unit.
    qint64 limitUnitBytes() const;
    QColor progressColor(const QString& name) const;
    QString timeVolumeText(quint64 seconds) const;
    void deleteDetachedPanel();

    // Limit warnings
    void applyDataWarningRule(int state);
    void applyTimeWarningRule(int state);
    void warn(const QString& key);
    void setShowWarnDlg(QWidget* parent, const QString& text);
    INotifyService* notifyService();

    static CNetInfoUIService* m_pInstance;

    QWidget* m_pMainWidget = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QWidget* m_pLeftWidget = nullptr;
    QTreeWidget* m_pTreeWidget = nullptr;
    GridDelegateLayout* m_pItemDelegate = nullptr;
    QTreeWidgetItem* m_pNotesItem = nullptr;

    QTreeWidgetItem* m_pTransferItem = nullptr;
    QTreeWidgetItem* m_pTransferTimeItem = nullptr;
    QTreeWidgetItem* m_pUploadItem = nullptr;
    QTreeWidgetItem* m_pDownloadItem = nullptr;
    QTreeWidgetItem* m_pUploadSpeedItem = nullptr;
    QTreeWidgetItem* m_pDownloadSpeedItem = nullptr;
    QTreeWidgetItem* m_pUploadedDataItem = nullptr;
    QTreeWidgetItem* m_pDownloadedDataItem = nullptr;

    QTreeWidgetItem* m_pStatisticsItem = nullptr;
    QTreeWidgetItem* m_pLastResetItem = nullptr;
    QTreeWidgetItem* m_pDailyItem = nullptr;
    QTreeWidgetItem* m_pMonthlyItem = nullptr;
    QTreeWidgetItem* m_pYearlyItem = nullptr;
    QTreeWidgetItem* m_pDailyUploadItem = nullptr;
    QTreeWidgetItem* m_pDailyDownloadItem = nullptr;
    QTreeWidgetItem* m_pMonthlyUploadItem = nullptr;
    QTreeWidgetItem* m_pMonthlyDownloadItem = nullptr;
    QTreeWidgetItem* m_pYearlyUploadItem = nullptr;
    QTreeWidgetItem* m_pYearlyDownloadItem = nullptr;

    // The usage-limit panel and the empty row above the notes row.
    QTreeWidgetItem* m_pNotesSpacerItem = nullptr;
    QWidget* m_pVolumeLimitWidget = nullptr;
    LcProgressBar* m_pDataVolumeBar = nullptr;
    LcProgressBar* m_pTimeVolumeBar = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSetLimitButton = nullptr;
    QLabel* m_pTimeVolumeLabel = nullptr;
    QLabel* m_pNoteLabel = nullptr;

    // The host's notification service as last found; guarded, because the
    // host owns it.
    QPointer<QObject> m_pNotifyService;

    QAction* m_pActionResetAll = nullptr;
    QAction* m_pActionExpandAll = nullptr;
    QAction* m_pActionCollapseAll = nullptr;

    QVBoxLayout* m_pVolumeLimitLayout = nullptr;
    QHBoxLayout* m_pButtonRowLayout = nullptr;
    QLabel* m_pDataVolumeLabel = nullptr;
    QWidget* m_pButtonRowWidget = nullptr;

    QVBoxLayout* m_pLeftLayout = nullptr;
    QHBoxLayout* m_pMainLayout = nullptr;
    WarnPrompt* m_pWarnPrompt = nullptr;
    GraphWidget* m_pGraphWidget = nullptr;

    NetInfoUILogic* m_pLogic = nullptr;
    NetInfoSettingUIPlugin* m_pSettingPlugin = nullptr;

    bool m_bSettingActive = false;
    QString m_strSpeed;
    QString m_strData;
    QString m_strTimeTransfer;
    QString m_strUploadedData;
    QString m_strDownloadedData;
    QString m_strLastResetTime;
    QString m_strConnectTime;
    quint32 m_ulUpSpeed = 0;
    quint32 m_ulDownSpeed = 0;
    quint64 m_ullUpData = 0;
    quint64 m_ullDownData = 0;

    // The usage period, the user's limit switches and the warnings still to
    // be shown in the current period.
    bool m_bRecurrence = false;
    bool m_bDaily = false;
    bool m_bWeekly = false; // neither daily nor weekly: monthly
    bool m_bDataLimitOn = false;
    bool m_bTimeLimitOn = false;
    bool m_bDataWarnBefore = false;
    bool m_bDataWarnAfter = false;
    bool m_bTimeWarnBefore = false;
    bool m_bTimeWarnAfter = false;
    bool m_bDataWarnBeforeArmed = true;
    bool m_bDataWarnAfterArmed = true;
    bool m_bTimeWarnBeforeArmed = false;
    bool m_bTimeWarnAfterArmed = false;
    bool m_bDataWarnBeforeShown = false;

    unsigned int m_nDialupState = 0xFFFFFFFFu; // no state reported yet
    bool m_bConnected = false;
    quint32 m_nWarnBeforePercent = 0;  // 0: no warn-before threshold
    quint64 m_ullDataLimit = 0;        // in units of the second flux unit
    quint64 m_ullTimeLimit = 0;        // in hours
    bool m_bDataVolumeLimit = false;
    bool m_bTimeVolumeLimit = false;

    // Records of the last update and of the one before.
    NetInfoData m_stDaily = {};
    NetInfoData m_stWeekly = {};
    NetInfoData m_stSpecHistory = {};
    NetInfoData m_stMonthly = {};
    NetInfoData m_stYearly = {};
    NetInfoData m_stPrevDaily = {};
    NetInfoData m_stPrevWeekly = {};
    NetInfoData m_stPrevMonthly = {};
    NetInfoData m_stPrevYearly = {};
    NetInfoData m_stPrevSpecHistory = {};
    QDateTime m_dtLimitStart;

    int m_nTreeColumnWidth = 280;
    QString m_strWarnKey; // resource key of the warning shown last
    QRect m_rcWindow;
    QVector<TagUnits> m_vecSpeedUnits;
    QVector<TagUnits> m_vecFluxUnits;
    bool m_bUsageNotifyArmed = false;
    bool m_bUsageNotifySent = false;

    NetInfoIconCache m_iconCache;

    friend class ServiceTestAccess;
};

#endif // NETINFOUISERVICE_H
