// The view service: owns the plug-in's visible side, brings the rest of the
// plug-in up in Init, follows the host's window and events, and serves the
// host's settings dialog as its settings-page interface.
//
// It builds the main widget with its splitter and navigation tree and keeps
// the tree's column width and context menu. Everything else is a part that
// knows nobody above it and that the service wires together in Init: the
// Transfer and Statistics rows of the tree, the usage-limit state and panel,
// the speed graph and the warning dialog.
#ifndef NETINFOUISERVICE_H
#define NETINFOUISERVICE_H

#include "DialupState.h"
#include "PaceDayTotals.h"
#include "PluginInterfaces.h"
#include "StoredStatistics.h"
#include "TagUnits.h"
#include "TransferRows.h"
#include "TreeRowWriter.h"
#include "UsageLimitState.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>

class GraphWidget;
class GridDelegateLayout;
class LimitPanel;
class NetInfoSettingUIPlugin;
class NetInfoUILogic;
class QAction;
class QHBoxLayout;
class QPoint;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class StatisticsRows;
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
    void showHistory();
    void onResetButtonClicked();
    void onSetLimitButtonClicked();
    void movedSplitter(int pos, int index);
    void onNetInfoSettingsChanged(int dataVolume, int timeVolume, bool warnBefore, bool warnExceeds);
    void onSelectDisconnectDialup();

private:
    CNetInfoUIService();
    ~CNetInfoUIService() override;
    Q_DISABLE_COPY(CNetInfoUIService)

    // Bringing the plug-in up
    void initLogic();
    void InitParam();
    void InitFluxData();
    UsageLimitState::SettingLookup storedSetting() const;

    // The widget tree
    void createMainWidget();
    void createLeftWidget();
    void createGraphWidget();
    void createStatisticsWidget();
    void createVolumeLimitWidget();
    void addNoteInTree();
    void createRightClickActions();
    void updateRightClickItems();
    bool hostShowsHistory() const;
    QString speedUnitText() const;

    // Host events
    void onLanguageChanged();
    void onDialupStateChanged(unsigned int state, unsigned int flag);
    void detachSettingPage();

    // The tree's single column, as wide as its widest row needs
    void enableScroll();
    void checkTreeColumnWidth(QTreeWidgetItem* item);
    void applyTreeColumnWidth(int width);

    // The figures after a statistics event
    TransferRows::Caption transferCaption(bool askConnectType) const;
    void feedGraph(quint32 upSpeed, quint32 downSpeed);
    int updateStoredStatistics();
    void sendUsageNotification();
    bool isWlanConnection() const;
    // A warning the view raised: the data or time warning, or with a percent
    // an extra threshold of the data volume.
    struct ShownWarning
    {
        UsageLimitState::Warning warning = UsageLimitState::NoWarning;
        quint32 percent = 0;
    };
    void readPaceDays(qint64 now, const UsageLimitState::Span& span, const QDateTime& lastReset, bool wlan);
    void updateLimitPanel(qint64 now, const UsageLimitState::Span& span, bool wlan);
    // The warning's text and, below it, the period's figures.
    QString warningText(const ShownWarning& shown) const;
    void warn(const ShownWarning& shown);
    void publishCountedLimit(const UsageLimitState::Span& span);
    void setShowWarnDlg(QWidget* parent, const QString& text);
    INotifyService* notifyService();

    static CNetInfoUIService* m_pInstance;

    QWidget* m_pMainWidget = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QWidget* m_pLeftWidget = nullptr;
    QTreeWidget* m_pTreeWidget = nullptr;
    GridDelegateLayout* m_pItemDelegate = nullptr;
    QHBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pLeftLayout = nullptr;
    // The notes rows, which stand in for the panel's note without limits.
    QTreeWidgetItem* m_pNotesSpacerItem = nullptr;
    QTreeWidgetItem* m_pNotesItem = nullptr;
    QAction* m_pActionResetAll = nullptr;
    QAction* m_pActionExpandAll = nullptr;
    QAction* m_pActionCollapseAll = nullptr;
    QAction* m_pActionHistory = nullptr;

    // The parts.
    TreeRowWriter m_rowWriter;
    std::unique_ptr<TransferRows> m_pTransferRows;
    std::unique_ptr<StatisticsRows> m_pStatisticsRows;
    UsageLimitState m_limitState;
    LimitPanel* m_pLimitPanel = nullptr;
    GraphWidget* m_pGraphWidget = nullptr;
    WarnPrompt* m_pWarnPrompt = nullptr;
    DialupState m_dialup;

    NetInfoUILogic* m_pLogic = nullptr;
    NetInfoSettingUIPlugin* m_pSettingPlugin = nullptr;
    // The host's notification service as last found; guarded, because the
    // host owns it.
    QPointer<QObject> m_pNotifyService;

    // The records of the last update and of the successful one before.
    StoredStatistics m_records;
    StoredStatistics m_previousRecords;
    QVector<TagUnits> m_vecSpeedUnits;
    QVector<TagUnits> m_vecFluxUnits;

    bool m_bSettingActive = false;
    bool m_bShowGraph = false;
    bool m_bUsageNotifySent = false;
    int m_nTreeColumnWidth = 280;
    ShownWarning m_lastWarning;
    UsageLimitState::Reading m_lastReading;
    PaceDayTotals m_paceDays;
    // The limit the host was told last; where weeks and months begin the
    // settings store tells it.
    static constexpr quint64 NoLimit = ~quint64(0);
    struct CountedLimit
    {
        int period = 0;
        qint64 since = 0;
        quint64 dataLimit = NoLimit;
        quint64 timeLimit = NoLimit;
        bool operator==(const CountedLimit& other) const
        {
            return period == other.period && since == other.since && dataLimit == other.dataLimit
                && timeLimit == other.timeLimit;
        }
    };
    CountedLimit m_publishedLimit;
    bool m_bLimitPublished = false;
    QRect m_rcWindow;
};

#endif // NETINFOUISERVICE_H
