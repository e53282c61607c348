/*
 * Runs the D-Bus client on a thread of its own and hands its results to other threads as copied
 * snapshots. start() creates the thread object, whose client begins on that thread; results come
 * in through publish(), and requests travel back by a queue and a queued call. m_lifeMutex guards
 * the thread's existence, m_mutex the snapshot and the callback, and neither is held while the
 * thread is joined. A set of running links lets the end of the Qt application stop them.
 * Separately, a blocking probe asks whether ModemManager has a modem.
 */
#include "ModemManagerLink.h"
#include "Log.h"
#include "ModemManagerClient.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>

#include <set>

namespace vorn {

namespace {

// Links still running when the Qt application object goes: QtDBus and the
// event loop end with it, so the links end first.
std::mutex g_linksMutex;
std::set<ModemManagerLink*> g_links;
bool g_postRoutineAdded = false;

void stopRunningLinks()
{
    std::set<ModemManagerLink*> links;
    {
        std::lock_guard<std::mutex> lock(g_linksMutex);
        // The set is emptied before the links are stopped, because stop() calls unregisterLink(),
        // which takes the same mutex.
        links.swap(g_links);
        // Qt runs a post routine once, so a link started under a later application object has to
        // add it again.
        g_postRoutineAdded = false;
    }
    for (ModemManagerLink* link : links)
        link->stop();
}

void registerLink(ModemManagerLink* link)
{
    std::lock_guard<std::mutex> lock(g_linksMutex);
    g_links.insert(link);
    if (!g_postRoutineAdded) {
        qAddPostRoutine(stopRunningLinks);
        g_postRoutineAdded = true;
    }
}

void unregisterLink(ModemManagerLink* link)
{
    std::lock_guard<std::mutex> lock(g_linksMutex);
    g_links.erase(link);
}

QAtomicInt g_probeCounter;

} // namespace

// The link's thread and the client that lives on it.
class ModemManagerThread
{
public:
    // The client has no parent, since Qt refuses to move a child object to another thread. It is
    // deleted through the finished signal, not by this class's destructor.
    ModemManagerThread(const ModemManagerLink::Options& options, ModemManagerLink& link)
        : m_client(new ModemManagerClient(options, link))
    {
        m_thread.setObjectName(QStringLiteral("vornsdk-mm"));
        m_client->moveToThread(&m_thread);
        // Begins on the thread itself; after the loop ends, the thread still
        // runs deferred deletions.
        QObject::connect(&m_thread, &QThread::started, m_client, &ModemManagerClient::begin, Qt::DirectConnection);
        QObject::connect(&m_thread, &QThread::finished, m_client, &QObject::deleteLater);
        m_thread.start();
    }

    ~ModemManagerThread()
    {
        if (QThread::currentThread() == &m_thread) {
            logWarning("the ModemManager link was stopped from its own thread; it ends later");
            m_thread.quit();
            return;
        }
        // Blocks until the client has finished on its own thread, while the event loop still runs
        // to deliver the call. The wait below is needed because a QThread must not be destroyed
        // while running.
        QMetaObject::invokeMethod(m_client, "finish", Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // A user's request, taken on the link's thread in the order given.
    void post(ModemManagerClient::Request request)
    {
        // Queued before the wake-up, so that takeRequests() finds it.
        m_client->queue(std::move(request));
        QMetaObject::invokeMethod(m_client, "takeRequests", Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    ModemManagerClient* m_client;
};

ModemManagerLink::ModemManagerLink(Options options)
    : m_options(std::move(options))
{
}

ModemManagerLink::~ModemManagerLink()
{
    stop();
}

bool ModemManagerLink::canRun(std::string* reason)
{
    if (QCoreApplication::instance())
        return true;
    if (reason)
        *reason = "the \"mm\" device needs a host built on Qt (a Qt application object), for its D-Bus events";
    return false;
}

void ModemManagerLink::start(std::function<void()> changed)
{
    std::lock_guard<std::mutex> life(m_lifeMutex);
    // A second start while running is ignored, its callback included.
    if (m_thread || !canRun(nullptr))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // In place before the thread exists, so that the first snapshot is announced too.
        m_changed = std::move(changed);
    }
    registerLink(this);
    m_thread = std::make_unique<ModemManagerThread>(m_options, *this);
}

void ModemManagerLink::stop()
{
    std::unique_ptr<ModemManagerThread> thread;
    {
        std::lock_guard<std::mutex> life(m_lifeMutex);
        // Moved out under the lock but ended outside it, so that a connectModem() or
        // disconnectModem() on the link's thread cannot deadlock with the join.
        thread = std::move(m_thread);
    }
    if (!thread)
        return;
    unregisterLink(this);
    // m_mutex is not held here, since publish() needs it if the client reports once more while
    // finishing. The callback is cleared after that.
    thread.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed = nullptr;
    // What stays is a device without ModemManager.
    m_snapshot = ModemSnapshot();
}

ModemSnapshot ModemManagerLink::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshot;
}

void ModemManagerLink::connectModem(const std::string& apn)
{
    // Held while posting, so that stop() cannot take the thread away in between. Without a running
    // link the request is dropped.
    std::lock_guard<std::mutex> life(m_lifeMutex);
    if (m_thread)
        m_thread->post({ModemManagerClient::Request::Connect, apn});
}

void ModemManagerLink::disconnectModem()
{
    std::lock_guard<std::mutex> life(m_lifeMutex);
    if (m_thread)
        m_thread->post({ModemManagerClient::Request::Disconnect, std::string()});
}

void ModemManagerLink::publish(const ModemSnapshot& snapshot)
{
    std::function<void()> changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshot = snapshot;
        // Copied to be called without the lock, because the callback may lead back to snapshot().
        changed = m_changed;
    }
    if (changed)
        changed();
}

std::string systemBusAddress(const std::string& given)
{
    if (!given.empty())
        return given;
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? std::string("unix:path=/var/run/dbus/system_bus_socket") : address.toStdString();
}

bool modemManagerHasModem(const std::string& busAddress, std::chrono::milliseconds timeout)
{
    if (!QCoreApplication::instance())
        return false;
    // The counter gives each probe its own connection name, so that probes running at once do not
    // share or close one another's connection.
    const QString name = QStringLiteral("vornsdk-mm-probe-%1").arg(g_probeCounter.fetchAndAddRelaxed(1));
    bool found = false;
    {
        // The inner scope ends this object before disconnectFromBus(), as a remaining reference
        // would keep the connection open.
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(systemBusAddress(busAddress)), name);
        if (bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ModemManager1"))) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.ModemManager1"), QStringLiteral("/org/freedesktop/ModemManager1"),
                QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
            // Asking must not start the daemon if it ends after the check above.
            call.setAutoStartService(false);
            const QDBusMessage reply = bus.call(call, QDBus::Block, int(timeout.count()));
            const QVariant objects = reply.arguments().value(0);
            // The signature is checked before reading, as the loop below relies on exactly this
            // layout.
            if (reply.type() == QDBusMessage::ReplyMessage && objects.userType() == qMetaTypeId<QDBusArgument>()
                && objects.value<QDBusArgument>().currentSignature() == QLatin1String("a{oa{sa{sv}}}")) {
                const QDBusArgument argument = objects.value<QDBusArgument>();
                // Read to the end: an argument left inside a map keeps the reply.
                argument.beginMap();
                while (!argument.atEnd()) {
                    QDBusObjectPath path;
                    QMap<QString, QVariantMap> interfaces;
                    argument.beginMapEntry();
                    argument >> path >> interfaces;
                    argument.endMapEntry();
                    found = found || interfaces.contains(QStringLiteral("org.freedesktop.ModemManager1.Modem"));
                }
                argument.endMap();
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return found;
}

} // namespace vorn
