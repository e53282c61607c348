// The view service: owns the plug-in's visible side, brings the rest of the
// plug-in up in Init, follows the host's window and events, and serves the
// host's settings dialog as its settings-page interface.
//
// The class is spread over files named for their concern:
//   NetInfoUIService.cpp   lifecycle, window operations, host events
#ifndef NETINFOUISERVICE_H
#define NETINFOUISERVICE_H

#include "PluginInterfaces.h"
#include "TagUnits.h"

#include <QDateTime>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVector>

class NetInfoUILogic;
class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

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

private:
    CNetInfoUIService();
    ~CNetInfoUIService() override;
    Q_DISABLE_COPY(CNetInfoUIService)

    void translateLabelStrings();
    void initLogic();
    void onLanguageChanged();
    void onDialupStateChanged(unsigned int state, unsigned int flag);
    static bool isConnectedState(unsigned int state);

    static CNetInfoUIService* m_pInstance;

    QWidget* m_pMainWidget = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QWidget* m_pLeftWidget = nullptr;
    QTreeWidget* m_pTreeWidget = nullptr;
    NetInfoUILogic* m_pLogic = nullptr;

    bool m_bSettingActive = false;
    QString m_strSpeed;
    QString m_strData;
    QString m_strTimeTransfer;
    QString m_strUploadedData;
    QString m_strDownloadedData;

    // Limit warning flags that a new connection re-arms.
    bool m_bDataWarnBeforeArmed = true;
    bool m_bDataWarnAfterArmed = true;
    bool m_bDataWarnBeforeShown = false;

    unsigned int m_nDialupState = 0xFFFFFFFFu; // no state reported yet
    bool m_bConnected = false;
    bool m_bDataVolumeLimit = false;
    bool m_bTimeVolumeLimit = false;

    int m_nTreeColumnWidth = 280;
    QRect m_rcWindow;
    QVector<TagUnits> m_vecSpeedUnits;
    QVector<TagUnits> m_vecFluxUnits;
    bool m_bUsageNotifyArmed = false;
    bool m_bUsageNotifySent = false;

    friend class ServiceTestAccess;
};

#endif // NETINFOUISERVICE_H
