// The D-Bus side of ModemManagerLink: lives on the link's thread and talks
// to ModemManager (and NetworkManager, when it runs) with QtDBus, without
// generated proxies: the daemons' dictionaries and structures are read by
// hand, so that a property of an unexpected type is skipped, not trusted.
#ifndef VORN_MODEMMANAGERCLIENT_H
#define VORN_MODEMMANAGERCLIENT_H

#include "ModemManagerLink.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QDBusPendingCall;
class QDBusServiceWatcher;
class QTimer;

namespace vorn {

class ModemManagerClient : public QObject
{
    Q_OBJECT

public:
    ModemManagerClient(const ModemManagerLink::Options& options, ModemManagerLink& link);
    ~ModemManagerClient() override;

    // What other threads ask; queue() from any thread, then takeRequests()
    // on the link's. The queue's own lock orders the hand-over.
    struct Request
    {
        enum Kind { Connect, Disconnect } kind;
        std::string apn;
    };
    void queue(Request request);

public slots:
    // Both on the link's thread: the first and the last thing it does.
    void begin();
    void finish();
    void takeRequests();

private slots:
    void onServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);
    void onModemManagerPropertiesChanged(const QDBusMessage& message);
    void onNetworkManagerDeviceAdded(const QDBusMessage& message);
    void onNetworkManagerDeviceRemoved(const QDBusMessage& message);
    void onNetworkManagerPropertiesChanged(const QDBusMessage& message);
    void checkBus();

private:
    using Interfaces = QMap<QString, QVariantMap>; // interface -> properties

    struct Modem
    {
        Interfaces interfaces;
        bool enableTried = false;
    };
    struct Bearer
    {
        QVariantMap properties;
        bool loaded = false;
        // It was seen disconnected, or appeared while watched: a connection
        // of it began before our eyes.
        bool seenDown = false;
    };
    struct NetworkManagerDevice
    {
        QVariantMap properties;
    };

    bool openBus();
    void closeBus();
    void subscribe();
    void unsubscribe();
    // Sends a call; `handle` runs on this thread with the reply, unless the
    // bus connection was closed meanwhile, and for IfCurrent unless the
    // daemon restarted or was loaded afresh.
    enum class Reply { IfCurrent, Always };
    void send(const QDBusMessage& call, int timeoutMs, Reply kind, std::function<void(const QDBusMessage&)> handle);

    void serviceAppeared();
    void serviceVanished();
    void loadManagedObjects();
    void addModemInterfaces(const QString& path, const Interfaces& interfaces);
    void reselect();
    void followBearers();
    void loadBearer(const QString& path);
    void trackConnection();
    void enableIfIdle();

    void networkManagerAppeared();
    void networkManagerVanished();
    void loadNetworkManagerDevice(const QString& path);
    // The object path of the selected modem's device in NetworkManager.
    QString networkManagerDevice() const;
    bool managedByNetworkManager() const;

    void connectModem(const QString& apn);
    void disconnectModem();
    void refuse(const QString& text);
    void callFinished(const QDBusMessage& reply, const char* what);
    void publish();

    const ModemManagerLink::Options m_options;
    ModemManagerLink& m_link;
    QString m_connectionName;
    QDBusConnection m_bus;
    bool m_busOpen = false;
    unsigned m_busGeneration = 0;
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer* m_busTimer = nullptr;

    // ModemManager
    bool m_serviceUp = false;
    unsigned m_serviceGeneration = 0; // replies of an earlier daemon are dropped
    QMap<QString, Modem> m_modems;
    QString m_selected;
    QMap<QString, Bearer> m_bearers; // of the selected modem
    bool m_bearersFollowed = false;  // the selected modem's first bearer list is in

    // The connection of the selected modem.
    QString m_connectedBearer;
    unsigned m_connectionSerial = 0;
    qint64 m_connectedSinceMs = 0;
    bool m_sinceFromStartDate = false;
    bool m_sawBegin = false;

    // NetworkManager
    bool m_networkManagerUp = false;
    bool m_networkManagerKnown = false; // present with its devices loaded, or known absent
    unsigned m_networkManagerGeneration = 0;
    QMap<QString, NetworkManagerDevice> m_networkManagerDevices;
    int m_networkManagerLoads = 0;

    std::mutex m_requestsMutex;
    std::vector<Request> m_requests;

    int m_pendingCalls = 0;
    bool m_connecting = false; // a second Connect meanwhile is the same wish
    std::string m_lastError;
    unsigned m_errorSerial = 0;
};

} // namespace vorn

#endif // VORN_MODEMMANAGERCLIENT_H
