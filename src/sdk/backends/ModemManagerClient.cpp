/*
 * Keeps a current picture of ModemManager's modems and of NetworkManager's view of them, over a
 * D-Bus connection of its own. A timer reopens a lost bus; owner changes and signals update stored
 * properties, from which reselect() picks a modem and followBearers() and trackConnection() work
 * out its connection. publish() then hands the whole result to the link. Calls are asynchronous,
 * and send() drops answers that a newer bus or daemon generation has overtaken. Requests enter
 * through a locked queue and run in takeRequests(); the other state has no lock and belongs to one
 * thread.
 */
#include "ModemManagerClient.h"
#include "Log.h"
#include "ModemFacts.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QTimer>

// Debug lines of this category are off unless the logging rules turn them on; messages for the
// user go through logWarning() instead.
Q_LOGGING_CATEGORY(lcModem, "netinfo.sdk.mm", QtWarningMsg)

namespace vorn {

namespace {

const QString ModemManagerService = QStringLiteral("org.freedesktop.ModemManager1");
const QString ModemManagerPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString ModemInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem");
const QString Modem3gppInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp");
const QString SimpleInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem.Simple");
const QString BearerInterface = QStringLiteral("org.freedesktop.ModemManager1.Bearer");
const QString NetworkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NetworkManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString ObjectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// Texts from the daemons are shown in a status bar, not in a book.
constexpr int MaxFactLength = 64;
constexpr int MaxErrorLength = 300;
constexpr std::uint32_t NetworkManagerModemType = 8;
// Loading a daemon's objects; a user's call has its own, longer time.
constexpr int LoadTimeoutMs = 25000;

// The value inside a variant, and a structured value as the argument to read.
QVariant plain(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

// Checked before anything is taken out of a QDBusArgument, since reading it as another type than
// it holds fails. A value that does not match is treated by the callers as absent.
bool isArgument(const QVariant& value, const char* signature)
{
    return value.userType() == qMetaTypeId<QDBusArgument>()
        && value.value<QDBusArgument>().currentSignature() == QLatin1String(signature);
}

// Takes both forms a map can arrive in: still marshalled, or already a QVariantMap. Anything else,
// an absent property included, gives an empty map, so callers can look things up in the result
// without a check.
QVariantMap toMap(const QVariant& wrapped)
{
    const QVariant value = plain(wrapped);
    QVariantMap map;
    if (isArgument(value, "a{sv}"))
        value.value<QDBusArgument>() >> map;
    else if (value.userType() == QMetaType::QVariantMap)
        map = value.toMap();
    return map;
}

// The order of the daemon's list is kept, and trackConnection() relies on it when it takes the
// first connected bearer. A value of another type gives an empty list, the same as a list with no
// entries.
QStringList toPaths(const QVariant& wrapped)
{
    const QVariant value = plain(wrapped);
    QStringList paths;
    if (isArgument(value, "ao")) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QDBusObjectPath path;
            argument >> path;
            paths.append(path.path());
        }
        argument.endArray();
    } else if (value.userType() == qMetaTypeId<QList<QDBusObjectPath>>()) {
        for (const QDBusObjectPath& path : value.value<QList<QDBusObjectPath>>())
            paths.append(path.path());
    }
    return paths;
}

QString toPath(const QVariant& wrapped)
{
    const QVariant value = plain(wrapped);
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return QString();
}

// Reads a{sa{sv}}: interfaces and their properties.
bool readInterfaces(const QDBusArgument& argument, QMap<QString, QVariantMap>& interfaces)
{
    if (argument.currentSignature() != QLatin1String("a{sa{sv}}"))
        return false;
    // The argument is read through a cursor, so each begin needs its matching end.
    // loadManagedObjects() calls this in the middle of an outer map and goes on reading behind it.
    argument.beginMap();
    while (!argument.atEnd()) {
        QString name;
        QVariantMap properties;
        argument.beginMapEntry();
        argument >> name >> properties;
        argument.endMapEntry();
        interfaces.insert(name, properties);
    }
    argument.endMap();
    return true;
}

// A string property, cut to what a status line can hold.
std::string text(const QVariantMap& properties, const char* name, int limit = MaxFactLength)
{
    const QVariant value = plain(properties.value(QLatin1String(name)));
    if (value.userType() != QMetaType::QString)
        return std::string();
    // The limit counts UTF-16 units before the conversion to UTF-8, so the result can have more
    // bytes than that: 64 letters of two bytes each give 128 bytes.
    return value.toString().simplified().left(limit).toStdString();
}

// A missing property and one of another type both read as false. Where "not known yet" must differ
// from "no", the caller needs a check of its own, as with a bearer's `loaded`.
bool flag(const QVariantMap& properties, const char* name)
{
    const QVariant value = plain(properties.value(QLatin1String(name)));
    return value.userType() == QMetaType::Bool && value.toBool();
}

// An unsigned or signed number of any width; `fallback` for anything else.
qint64 number(const QVariantMap& properties, const char* name, qint64 fallback = 0)
{
    const QVariant value = plain(properties.value(QLatin1String(name)));
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toLongLong();
    // A value above the signed maximum would turn negative in the cast, so it gives the fallback:
    // 2^63 as "rx-bytes" is read as -1 by publish(), which means no count.
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        return unsignedValue > qulonglong(std::numeric_limits<qint64>::max()) ? fallback : qint64(unsignedValue);
    }
    default:
        return fallback;
    }
}

// "SignalQuality" is (ub): the percentage and whether it is recent.
int signalPercent(const QVariantMap& properties)
{
    const QVariant value = plain(properties.value(QStringLiteral("SignalQuality")));
    if (!isArgument(value, "(ub)"))
        return -1;
    const QDBusArgument argument = value.value<QDBusArgument>();
    // Both members are read because the structure has to be used up in order, though only the
    // percentage is returned. -1 stands for unknown: a missing property, another type, or a value
    // such as 101.
    uint percent = 0;
    bool recent = false;
    argument.beginStructure();
    argument >> percent >> recent;
    argument.endStructure();
    return percent <= 100 ? int(percent) : -1;
}

QDBusMessage methodCall(const QString& service, const QString& path, const QString& interface, const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    // A system service that is not running is not started for us.
    call.setAutoStartService(false);
    return call;
}

QString errorText(const QDBusMessage& reply)
{
    // The error's name stands in for a missing message. That matters because refuse() gives an
    // empty text a meaning of its own: the status itself explains the refusal.
    QString message = reply.errorMessage().simplified();
    if (message.isEmpty())
        message = reply.errorName();
    return message.left(MaxErrorLength);
}

// Numbers the connections, so that each client in the process has its own: the first is
// vornsdk-mm-0. With a shared name, one client's closeBus() would cut off the other.
QAtomicInt connectionCounter;

} // namespace

ModemManagerClient::ModemManagerClient(const ModemManagerLink::Options& options, ModemManagerLink& link)
    : m_options(options)
    , m_link(link)
    , m_connectionName(QStringLiteral("vornsdk-mm-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_bus(QString())
{
}

// Covers a client that is destroyed without finish(). After finish() this does nothing, since
// closeBus() returns at once when the bus is not open.
ModemManagerClient::~ModemManagerClient()
{
    closeBus();
}

// Has to run on the thread this object lives in, because the timer becomes its child and fires
// there. The timer starts before the first attempt, so a bus that is missing now is tried again at
// each interval.
void ModemManagerClient::begin()
{
    m_busTimer = new QTimer(this);
    m_busTimer->setInterval(int(m_options.busRetryInterval.count()));
    connect(m_busTimer, &QTimer::timeout, this, &ModemManagerClient::checkBus);
    m_busTimer->start();
    // openBus() publishes by itself when it succeeds. Publishing on failure here gives the link a
    // first snapshot either way, in this case one that says NoBus.
    if (!openBus())
        publish();
}

void ModemManagerClient::finish()
{
    if (m_busTimer)
        m_busTimer->stop();
    closeBus();
}

// Runs at each tick of the timer. While the bus is closed it just tries again, and stays silent on
// failure because the NoBus status has been published already; the loss itself is logged once, as
// closeBus() clears m_busOpen.
void ModemManagerClient::checkBus()
{
    if (m_busOpen && m_bus.isConnected())
        return;
    if (m_busOpen) {
        logWarning("the system bus went away; ModemManager cannot be reached until it is back");
        closeBus();
        publish();
    }
    openBus();
}

bool ModemManagerClient::openBus()
{
    const QString address = QString::fromStdString(systemBusAddress(m_options.busAddress));
    m_bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!m_bus.isConnected()) {
        qCDebug(lcModem) << "no system bus at" << address << m_bus.lastError().message();
        // Gives the name back, so that the next attempt opens a new connection instead of finding
        // the failed one under the same name.
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_bus = QDBusConnection(QString());
        return false;
    }
    m_busOpen = true;
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    // Owner changes cover a start, a stop and a direct handover from one process to another, and
    // onServiceOwnerChanged() tells them apart by which owner is empty.
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher->setWatchedServices({ModemManagerService, NetworkManagerService});
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &ModemManagerClient::onServiceOwnerChanged);
    subscribe();
    // Whether they run now: the first answer tells. The watcher is in place
    // before, so that a daemon that starts meanwhile is not missed.
    loadManagedObjects();
    networkManagerAppeared();
    // This snapshot still says NoService, as m_serviceUp becomes true only with the answer to
    // GetManagedObjects, which comes through the event loop later.
    publish();
    return true;
}

// Brings everything back to the state before openBus(), so that openBus() can run again. It does
// not publish; checkBus() does that after calling it.
void ModemManagerClient::closeBus()
{
    if (!m_busOpen)
        return;
    delete m_watcher;
    m_watcher = nullptr;
    // Has to come before m_bus is replaced, since the hooks are taken back through the connection
    // they were made on.
    unsubscribe();
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_bus = QDBusConnection(QString());
    // Cleared before the two vanished functions run, so that a call they might lead to is not
    // sent: send() returns at once without an open bus.
    m_busOpen = false;
    // Answers still under way belong to the connection that is gone.
    ++m_busGeneration;
    // Set back by hand, because the answers that would have counted these down are dropped from
    // now on. Otherwise callPending would stay true and m_connecting would block each later
    // connect.
    m_pendingCalls = 0;
    m_connecting = false;
    // Cleared before serviceVanished(), which then does not warn that ModemManager stopped: it was
    // the bus that went, and checkBus() has said so.
    m_serviceUp = false;
    serviceVanished();
    networkManagerVanished();
}

namespace {

// The signals the client follows: service, path (empty: every object),
// interface, member, slot.
struct SignalHook
{
    // The references point at the constants above, which have to be defined before the table so
    // that they are initialised first. The path is held by value, because some rows need an empty
    // one.
    const QString& service;
    QString path;
    const QString& interface;
    const char* member;
    // SLOT() makes a string that Qt looks up at run time, so a slot that is renamed or gets other
    // parameters has to be changed in the table too; the compiler does not notice a mismatch.
    const char* slot;
};

const SignalHook SignalHooks[] = {
    {ModemManagerService, ModemManagerPath, ObjectManagerInterface, "InterfacesAdded", SLOT(onInterfacesAdded(QDBusMessage))},
    {ModemManagerService, ModemManagerPath, ObjectManagerInterface, "InterfacesRemoved",
     SLOT(onInterfacesRemoved(QDBusMessage))},
    // Every object of the daemon: modems and bearers alike.
    {ModemManagerService, QString(), PropertiesInterface, "PropertiesChanged",
     SLOT(onModemManagerPropertiesChanged(QDBusMessage))},
    {NetworkManagerService, NetworkManagerPath, NetworkManagerInterface, "DeviceAdded",
     SLOT(onNetworkManagerDeviceAdded(QDBusMessage))},
    {NetworkManagerService, NetworkManagerPath, NetworkManagerInterface, "DeviceRemoved",
     SLOT(onNetworkManagerDeviceRemoved(QDBusMessage))},
    {NetworkManagerService, QString(), PropertiesInterface, "PropertiesChanged",
     SLOT(onNetworkManagerPropertiesChanged(QDBusMessage))},
};

} // namespace

// Runs once for each opened bus. unsubscribe() walks the same table with the same arguments, so a
// row added there is both connected and taken back.
void ModemManagerClient::subscribe()
{
    for (const SignalHook& hook : SignalHooks)
        m_bus.connect(hook.service, hook.path, hook.interface, QLatin1String(hook.member), this, hook.slot);
}

void ModemManagerClient::unsubscribe()
{
    // QtDBus's thread keeps a hook for each until it is taken back here, and
    // would otherwise still reach for this object while it is deleted.
    for (const SignalHook& hook : SignalHooks)
        m_bus.disconnect(hook.service, hook.path, hook.interface, QLatin1String(hook.member), this, hook.slot);
}

// Sends without blocking and passes the answer, an error or timeout included, to `handle` on this
// object's thread. Two checks stand before it: the bus must be the one the call went out on, and
// for Reply::IfCurrent the daemon's generation must not have moved. A call sent at generation 3
// whose daemon restarts (4) is dropped, while Reply::Always still runs its handler.
void ModemManagerClient::send(const QDBusMessage& call, int timeoutMs, Reply kind,
                              std::function<void(const QDBusMessage&)> handle)
{
    // The handler is not called in this case, so a caller that counts its calls has to know that
    // the bus is open before it counts.
    if (!m_busOpen)
        return;
    const bool toNetworkManager = call.service() == NetworkManagerService;
    // Taken now and compared when the answer comes. The two daemons have separate counters, so a
    // restart of NetworkManager does not discard answers from ModemManager.
    const unsigned generation = toNetworkManager ? m_networkManagerGeneration : m_serviceGeneration;
    const unsigned busGeneration = m_busGeneration;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, busGeneration, toNetworkManager, kind, handle = std::move(handle)] {
                // The watcher is emitting the signal at this moment, so it may not be deleted
                // directly. This stands before the early return, so that dropped answers free
                // their watcher as well.
                watcher->deleteLater();
                if (busGeneration != m_busGeneration)
                    return;
                const unsigned current = toNetworkManager ? m_networkManagerGeneration : m_serviceGeneration;
                if (kind == Reply::Always || generation == current)
                    handle(watcher->reply());
            });
}

void ModemManagerClient::onServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner)
{
    // When the name passes straight from one process to another, both owners are set and both
    // steps run. The order matters: the old objects are cleared first, then the new daemon is
    // asked.
    if (service == ModemManagerService) {
        if (!oldOwner.isEmpty())
            serviceVanished();
        if (!newOwner.isEmpty())
            serviceAppeared();
    } else if (service == NetworkManagerService) {
        if (!oldOwner.isEmpty())
            networkManagerVanished();
        if (!newOwner.isEmpty())
            networkManagerAppeared();
    }
    publish();
}

void ModemManagerClient::serviceAppeared()
{
    qCDebug(lcModem) << "ModemManager appeared";
    loadManagedObjects();
}

void ModemManagerClient::serviceVanished()
{
    if (m_serviceUp)
        logWarning("ModemManager stopped; waiting for it to come back");
    // Answers to questions put to the old process no longer count, so they cannot fill the cleared
    // state again.
    ++m_serviceGeneration;
    m_serviceUp = false;
    m_modems.clear();
    // With no modems left, the choice is empty; this clears the selection, and through
    // followBearers() and trackConnection() also the bearers and the current connection.
    reselect();
}

// Asks for all objects at once and builds m_modems anew from the answer. Bearers are not taken
// from it, even where it lists them: followBearers() loads those of the selected modem one by one.
void ModemManagerClient::loadManagedObjects()
{
    send(methodCall(ModemManagerService, ModemManagerPath, ObjectManagerInterface, QStringLiteral("GetManagedObjects")),
         LoadTimeoutMs, Reply::IfCurrent, [this](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 // Not running, or not answering: the owner watcher says when it is back.
                 qCDebug(lcModem) << "ModemManager does not answer:" << reply.errorName();
                 m_serviceUp = false;
                 publish();
                 return;
             }
             m_serviceUp = true;
             ++m_serviceGeneration; // a fresh picture: earlier answers are out of date
             m_modems.clear();
             const QVariant objects = reply.arguments().value(0);
             if (isArgument(objects, "a{oa{sa{sv}}}")) {
                 const QDBusArgument argument = objects.value<QDBusArgument>();
                 argument.beginMap();
                 while (!argument.atEnd()) {
                     QDBusObjectPath path;
                     Interfaces interfaces;
                     argument.beginMapEntry();
                     argument >> path;
                     // Read for each object, before it is known whether it is a modem, because
                     // reading is what moves the cursor past the entry's value.
                     readInterfaces(argument, interfaces);
                     argument.endMapEntry();
                     if (interfaces.contains(ModemInterface))
                         m_modems[path.path()].interfaces = interfaces;
                 }
                 argument.endMap();
             }
             // Our own selection starts again: the daemon's objects are new.
             m_selected.clear();
             // With m_selected empty, even the same path counts as a new choice, so its bearers
             // are loaded again. The entries in m_modems are new too, so enableTried starts
             // afresh.
             reselect();
             publish();
         });
}

void ModemManagerClient::onInterfacesAdded(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).userType() != qMetaTypeId<QDBusObjectPath>()
        || !isArgument(arguments.at(1), "a{sa{sv}}"))
        return;
    const QString path = arguments.at(0).value<QDBusObjectPath>().path();
    Interfaces interfaces;
    readInterfaces(arguments.at(1).value<QDBusArgument>(), interfaces);
    addModemInterfaces(path, interfaces);
}

// Merges interfaces into a modem, since the daemon can announce some of them later than the modem
// itself. An unknown path is taken up only if it brings the Modem interface; a known one accepts
// whatever comes.
void ModemManagerClient::addModemInterfaces(const QString& path, const Interfaces& interfaces)
{
    if (!m_modems.contains(path) && !interfaces.contains(ModemInterface))
        return; // SIMs, calls, messages ...
    Modem& modem = m_modems[path];
    for (auto it = interfaces.cbegin(); it != interfaces.cend(); ++it)
        modem.interfaces.insert(it.key(), it.value());
    qCDebug(lcModem) << "modem" << path << "has" << modem.interfaces.keys();
    // For the selected modem only its bearer list can have changed. Another modem can change the
    // choice itself, by matching the selector or by having a lower number.
    if (path == m_selected)
        followBearers();
    else
        reselect();
    enableIfIdle();
    publish();
}

void ModemManagerClient::onInterfacesRemoved(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).userType() != qMetaTypeId<QDBusObjectPath>())
        return;
    const QString path = arguments.at(0).value<QDBusObjectPath>().path();
    auto modem = m_modems.find(path);
    if (modem == m_modems.end())
        return;
    const QStringList removed = arguments.at(1).toStringList();
    for (const QString& name : removed)
        modem->interfaces.remove(name);
    // Losing another interface, such as the 3GPP one, leaves the modem in place. Only without the
    // Modem interface is it dropped and the choice made again; the iterator is invalid after the
    // erase.
    if (!modem->interfaces.contains(ModemInterface)) {
        qCDebug(lcModem) << "modem" << path << "is gone";
        m_modems.erase(modem);
        reselect();
    }
    publish();
}

// Chooses the modem from m_modems and brings all that depends on the choice in line. It has to run
// after each change that adds or removes a modem or changes an equipment identifier, so that
// m_selected does not name an erased entry.
void ModemManagerClient::reselect()
{
    std::vector<modem::Candidate> candidates;
    QStringList paths;
    // Both lists are filled in the same pass, so the index that pickModem() returns for the
    // candidates also fits the paths.
    for (auto it = m_modems.cbegin(); it != m_modems.cend(); ++it) {
        paths.append(it.key());
        candidates.push_back({it.key().toStdString(), text(it->interfaces.value(ModemInterface), "EquipmentIdentifier")});
    }
    const int index = modem::pickModem(candidates, m_options.modemSelector);
    const QString chosen = index >= 0 ? paths.at(index) : QString();
    // The same modem keeps its bearers, and with them what is known of the running connection.
    // Clearing them here would load them all again and count a connection that never broke as a
    // new one.
    if (chosen == m_selected && (chosen.isEmpty() || m_bearersFollowed)) {
        followBearers();
        return;
    }
    m_selected = chosen;
    m_bearers.clear();
    // The next bearer list is then the first look at this modem, so its bearers are not taken for
    // ones made while we watched.
    m_bearersFollowed = false;
    if (!chosen.isEmpty())
        qCDebug(lcModem) << "using the modem" << chosen;
    followBearers();
    enableIfIdle();
}

// Brings m_bearers in line with the selected modem's "Bearers" list, keeps what is known of those
// still listed, and ends in trackConnection() on each path. It may be called at any time, also
// when nothing changed.
void ModemManagerClient::followBearers()
{
    if (m_selected.isEmpty()) {
        m_bearers.clear();
        trackConnection();
        return;
    }
    const QVariantMap& properties = m_modems.value(m_selected).interfaces.value(ModemInterface);
    // A missing list is not an empty one: m_bearersFollowed stays false, so the first list to
    // arrive still counts as the first look. An empty list does set it, and a bearer that appears
    // later is then a new one.
    if (!properties.contains(QStringLiteral("Bearers"))) {
        trackConnection();
        return;
    }
    const QStringList listed = toPaths(properties.value(QStringLiteral("Bearers")));
    for (auto it = m_bearers.begin(); it != m_bearers.end();) {
        if (listed.contains(it.key()))
            ++it;
        else
            it = m_bearers.erase(it);
    }
    for (const QString& path : listed) {
        if (m_bearers.contains(path))
            continue;
        // The entry has to exist before the request goes out, because loadBearer()'s handler
        // ignores the answer for a path it does not find.
        Bearer& bearer = m_bearers[path];
        // A bearer made after we first looked is one whose connection we see begin.
        bearer.seenDown = m_bearersFollowed;
        loadBearer(path);
    }
    // Set after the loop, which reads it. If the first list holds Bearer/0 and a later one adds
    // Bearer/1, the first starts with seenDown false and the second with true.
    m_bearersFollowed = true;
    trackConnection();
}

void ModemManagerClient::loadBearer(const QString& path)
{
    QDBusMessage call = methodCall(ModemManagerService, path, PropertiesInterface, QStringLiteral("GetAll"));
    call << BearerInterface;
    send(call, LoadTimeoutMs, Reply::IfCurrent, [this, path](const QDBusMessage& reply) {
        // Looked up again by path, as the bearer can have been dropped while the call was under
        // way.
        auto bearer = m_bearers.find(path);
        if (bearer == m_bearers.end())
            return;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCDebug(lcModem) << "bearer" << path << "does not answer:" << reply.errorName();
            return;
        }
        const QVariantMap properties = toMap(reply.arguments().value(0));
        // The answer may overwrite changes that were signalled in the meantime: D-Bus keeps the
        // order of one sender's messages, so the answer is no older than they are.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            bearer->properties.insert(it.key(), it.value());
        bearer->loaded = true;
        // Found unconnected, so a connection on it from now on is one whose start we see. A bearer
        // that is connected at the first look keeps seenDown false.
        if (!flag(bearer->properties, "Connected"))
            bearer->seenDown = true;
        trackConnection();
        publish();
    });
}

// Receives the changes of all ModemManager objects and sorts them by path: first the known modems,
// then the followed bearers, while the rest is ignored. Only the changed values are merged, so the
// properties not named keep their last value.
void ModemManagerClient::onModemManagerPropertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).userType() != QMetaType::QString)
        return;
    const QString interface = arguments.at(0).toString();
    const QVariantMap changed = toMap(arguments.at(1));
    const QString path = message.path();

    auto modem = m_modems.find(path);
    if (modem != m_modems.end()) {
        QVariantMap& properties = modem->interfaces[interface];
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            properties.insert(it.key(), it.value());
        // The identifier can arrive after the modem did, and a selector that names it matches only
        // from then on.
        if (interface == ModemInterface && changed.contains(QStringLiteral("EquipmentIdentifier")))
            reselect();
        if (path == m_selected && interface == ModemInterface && changed.contains(QStringLiteral("Bearers")))
            followBearers();
        // A modem can reach the disabled state some time after it appeared, and enableIfIdle()
        // does nothing before that.
        if (interface == ModemInterface && changed.contains(QStringLiteral("State")))
            enableIfIdle();
        publish();
        return;
    }
    auto bearer = m_bearers.find(path);
    if (bearer != m_bearers.end() && interface == BearerInterface) {
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            bearer->properties.insert(it.key(), it.value());
        // Before the first full load "Connected" may simply be missing, which flag() reads as
        // false; that would mark a bearer that has been up all along as seen down.
        if (bearer->loaded && !flag(bearer->properties, "Connected"))
            bearer->seenDown = true;
        trackConnection();
        publish();
    }
}

// Finds the connected bearer and keeps the serial, the start time and m_sawBegin of its
// connection. It runs after each change to the bearers or their list; only a change of the
// connected bearer starts a new connection, so repeated calls do not disturb a running one.
void ModemManagerClient::trackConnection()
{
    QString connected;
    const QStringList order = toPaths(m_modems.value(m_selected).interfaces.value(ModemInterface).value(QStringLiteral("Bearers")));
    for (const QString& path : order) {
        const auto bearer = m_bearers.constFind(path);
        if (bearer != m_bearers.cend() && bearer->loaded && flag(bearer->properties, "Connected")) {
            connected = path;
            break;
        }
    }
    const qint64 monotonicNow = m_options.clock->monotonicMs();
    if (connected != m_connectedBearer) {
        m_connectedBearer = connected;
        // The end of a connection leaves the serial and the times as they are; publish() does not
        // pass them on without a connected bearer. The same bearer connecting again then counts as
        // a new connection.
        if (connected.isEmpty())
            return;
        ++m_connectionSerial;
        // A provisional start, the moment we noticed, which stands until the daemon's own date is
        // known. The flag below lets later calls replace it.
        m_connectedSinceMs = monotonicNow;
        m_sinceFromStartDate = false;
        m_sawBegin = m_bearers.value(connected).seenDown;
        qCDebug(lcModem) << "connected through" << connected;
    }
    if (connected.isEmpty() || m_sinceFromStartDate)
        return;
    // The daemon's own start of the connection, in wall-clock seconds, once
    // known: turned into the monotonic clock's time once, so that setting the
    // wall clock later does not change the connection's length.
    const QVariantMap stats = toMap(m_bearers.value(connected).properties.value(QStringLiteral("Stats")));
    const qint64 startDate = number(stats, "start-date");
    if (startDate <= 0)
        return;
    // With a start date of 1000 s, a wall clock of 1060000 ms and a monotonic clock of 500000 ms,
    // the age is 60000 ms and the start becomes 440000 ms.
    const qint64 ageMs = m_options.clock->nowMs() - startDate * 1000;
    // A negative age means that the wall clock is behind the daemon's date, so the time we noticed
    // the connection stays. The conversion counts as done in this case too and is not tried again.
    if (ageMs >= 0)
        m_connectedSinceMs = monotonicNow - ageMs;
    m_sinceFromStartDate = true;
}

// Called wherever one of its conditions can change: the selection, the modem's state, or what
// NetworkManager says. It returns without effect until all of them hold.
void ModemManagerClient::enableIfIdle()
{
    // A modem found disabled is enabled once, so that its network, its
    // radio and its signal show; NetworkManager does that itself for the
    // modems it manages (and leaves them off when the user turned mobile
    // broadband off there), so its view has to be known first.
    if (m_selected.isEmpty() || !m_networkManagerKnown || managedByNetworkManager())
        return;
    Modem& modem = m_modems[m_selected];
    // A state that has not arrived reads as 0, StateUnknown, so no call is made on a guess.
    if (modem.enableTried || number(modem.interfaces.value(ModemInterface), "State") != modem::StateDisabled)
        return;
    // Set before the answer and kept even if it is an error, so further state changes do not send
    // the call again, and a modem that somebody disables later stays disabled. A modem that is
    // plugged in again has a new entry and a new try.
    modem.enableTried = true;
    QDBusMessage call = methodCall(ModemManagerService, m_selected, ModemInterface, QStringLiteral("Enable"));
    call << true;
    // Copied for the handler, since another modem can be selected by the time the answer comes.
    const QString path = m_selected;
    send(call, int(m_options.disconnectTimeout.count()), Reply::IfCurrent, [path](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            logWarning("ModemManager did not enable the modem " + path.toStdString() + ": "
                       + errorText(reply).toStdString());
    });
}

// Starts a fresh load of NetworkManager's devices. Until it ends, m_networkManagerKnown is false
// and holds enableIfIdle() back, so that we do not enable a modem that NetworkManager keeps off.
void ModemManagerClient::networkManagerAppeared()
{
    ++m_networkManagerGeneration;
    m_networkManagerDevices.clear();
    m_networkManagerKnown = false;
    send(methodCall(NetworkManagerService, NetworkManagerPath, NetworkManagerInterface, QStringLiteral("GetDevices")),
         LoadTimeoutMs, Reply::IfCurrent, [this](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 // No answer is treated as no NetworkManager: its view counts as known, nothing is
                 // managed by it, and the modem may be enabled directly.
                 m_networkManagerUp = false;
                 m_networkManagerKnown = true;
                 enableIfIdle();
                 publish();
                 return;
             }
             m_networkManagerUp = true;
             const QStringList devices = toPaths(reply.arguments().value(0));
             for (const QString& path : devices)
                 loadNetworkManagerDevice(path);
             // Without devices there is no load whose end would set the flag, so it is set here;
             // otherwise enableIfIdle() would wait for ever.
             if (devices.isEmpty()) {
                 m_networkManagerKnown = true;
                 enableIfIdle();
             }
             publish();
         });
}

void ModemManagerClient::networkManagerVanished()
{
    ++m_networkManagerGeneration;
    m_networkManagerUp = false;
    // Its absence is an answer too: nothing can be managed by it, so a disabled modem may now be
    // enabled by us.
    m_networkManagerKnown = true;
    m_networkManagerDevices.clear();
    // The loads still under way are dropped by the new generation and will not count themselves
    // down.
    m_networkManagerLoads = 0;
    enableIfIdle();
}

void ModemManagerClient::loadNetworkManagerDevice(const QString& path)
{
    QDBusMessage call = methodCall(NetworkManagerService, path, PropertiesInterface, QStringLiteral("GetAll"));
    call << NetworkManagerDeviceInterface;
    ++m_networkManagerLoads;
    send(call, LoadTimeoutMs, Reply::IfCurrent, [this, path](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage)
            m_networkManagerDevices[path].properties = toMap(reply.arguments().value(0));
        // A failed load counts as well, so one device that does not answer cannot hold the rest
        // up. With three devices the count goes 3, 2, 1, 0, and only the last answer makes the
        // view known.
        if (--m_networkManagerLoads <= 0) {
            m_networkManagerLoads = 0;
            m_networkManagerKnown = true;
            enableIfIdle();
        }
        publish();
    });
}

void ModemManagerClient::onNetworkManagerDeviceAdded(const QDBusMessage& message)
{
    const QString path = toPath(message.arguments().value(0));
    // Before GetDevices has been answered the signal is ignored, as the list still to come
    // includes that device.
    if (!path.isEmpty() && m_networkManagerUp)
        loadNetworkManagerDevice(path);
}

void ModemManagerClient::onNetworkManagerDeviceRemoved(const QDBusMessage& message)
{
    // An argument that is not a path becomes an empty string, which matches no device, so nothing
    // is removed or published.
    if (m_networkManagerDevices.remove(toPath(message.arguments().value(0))) > 0)
        publish();
}

void ModemManagerClient::onNetworkManagerPropertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != NetworkManagerDeviceInterface)
        return;
    auto device = m_networkManagerDevices.find(message.path());
    // A device whose first load has not been answered has no entry yet. Its change is not lost:
    // the answer to GetAll, sent after it, contains the new value.
    if (device == m_networkManagerDevices.end())
        return;
    const QVariantMap changed = toMap(arguments.at(1));
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        device->properties.insert(it.key(), it.value());
    publish();
}

QString ModemManagerClient::networkManagerDevice() const
{
    if (m_selected.isEmpty())
        return QString();
    // NetworkManager names a modem by its ModemManager object path.
    for (auto it = m_networkManagerDevices.cbegin(); it != m_networkManagerDevices.cend(); ++it) {
        // The limit is wider than for shown texts because this one is compared: a shortened path
        // could not equal m_selected.
        if (QString::fromStdString(text(it->properties, "Udi", 256)) == m_selected
            && number(it->properties, "DeviceType") == NetworkManagerModemType)
            return it.key();
    }
    return QString();
}

// Decides which daemon a connect or disconnect goes to. A device that NetworkManager knows but
// does not manage counts as not managed, and ModemManager is then called directly.
bool ModemManagerClient::managedByNetworkManager() const
{
    const QString device = networkManagerDevice();
    return !device.isEmpty() && flag(m_networkManagerDevices.value(device).properties, "Managed");
}

// May be called from another thread, as it touches nothing but the locked list. The request waits
// there until takeRequests() runs.
void ModemManagerClient::queue(Request request)
{
    std::lock_guard<std::mutex> lock(m_requestsMutex);
    m_requests.push_back(std::move(request));
}

void ModemManagerClient::takeRequests()
{
    std::vector<Request> requests;
    {
        std::lock_guard<std::mutex> lock(m_requestsMutex);
        // The list is taken out in one step and worked through without the lock, so queue() does
        // not wait while the calls are made. The requests run in the order they came in.
        requests.swap(m_requests);
    }
    for (const Request& request : requests) {
        if (request.kind == Request::Connect)
            connectModem(QString::fromStdString(request.apn));
        else
            disconnectModem();
    }
}

void ModemManagerClient::connectModem(const QString& apn)
{
    // One connect at a time: a further one is dropped without an error, along with its APN, even
    // if that differs from the first.
    if (m_connecting) {
        qCDebug(lcModem) << "a connect is under way already";
        return;
    }
    if (!m_busOpen || !m_serviceUp || m_selected.isEmpty()) {
        // The status already says why; the empty text asks the host to show it.
        refuse(QString());
        return;
    }
    if (managedByNetworkManager()) {
        // NetworkManager picks the connection profile it has for the modem.
        QDBusMessage call = methodCall(NetworkManagerService, NetworkManagerPath, NetworkManagerInterface,
                                       QStringLiteral("ActivateConnection"));
        // The root path as connection and as specific object leaves the choice to NetworkManager.
        // The APN is not passed on here, since it belongs to the chosen profile.
        call << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
             << QVariant::fromValue(QDBusObjectPath(networkManagerDevice()))
             << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
        // Counted before sending, so that the snapshot published below already shows the call as
        // pending. The checks above have made sure that the bus is open, so an answer or a timeout
        // will count it down.
        ++m_pendingCalls;
        m_connecting = true;
        // Reply::Always, because the handler has to clear m_connecting and the count even when
        // NetworkManager restarted meanwhile; a dropped answer would block later connects.
        send(call, int(m_options.connectTimeout.count()), Reply::Always, [this](const QDBusMessage& reply) {
            m_connecting = false;
            callFinished(reply, "NetworkManager's ActivateConnection");
        });
        publish();
        return;
    }
    QVariantMap properties;
    // An empty APN is left out instead of sent as an empty value, so the modem's side does not
    // take it for a setting.
    if (!apn.isEmpty())
        properties.insert(QStringLiteral("apn"), apn);
    QDBusMessage call = methodCall(ModemManagerService, m_selected, SimpleInterface, QStringLiteral("Connect"));
    call << properties;
    ++m_pendingCalls;
    m_connecting = true;
    send(call, int(m_options.connectTimeout.count()), Reply::Always, [this](const QDBusMessage& reply) {
        m_connecting = false;
        callFinished(reply, "Simple.Connect");
    });
    publish();
}

// Does nothing, and reports no error, when there is no modem to act on. It is not held back by a
// connect under way: both are then pending, the count goes to 2, and each answer takes one off.
void ModemManagerClient::disconnectModem()
{
    if (!m_busOpen || !m_serviceUp || m_selected.isEmpty())
        return; // nothing is connected
    QDBusMessage call;
    if (managedByNetworkManager()) {
        // Also keeps NetworkManager from connecting again by itself.
        call = methodCall(NetworkManagerService, networkManagerDevice(), NetworkManagerDeviceInterface,
                          QStringLiteral("Disconnect"));
    } else {
        call = methodCall(ModemManagerService, m_selected, SimpleInterface, QStringLiteral("Disconnect"));
        call << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))); // every bearer
    }
    ++m_pendingCalls;
    send(call, int(m_options.disconnectTimeout.count()), Reply::Always,
         [this](const QDBusMessage& reply) { callFinished(reply, "the disconnect"); });
    publish();
}

// The serial goes up each time, so the same text twice in a row still shows as two errors. A later
// success leaves text and serial as they are.
void ModemManagerClient::refuse(const QString& text)
{
    m_lastError = text.toStdString();
    ++m_errorSerial;
    publish();
}

// The common end of the calls counted in m_pendingCalls, which reach it once each. Both ways out
// publish, the failing one through refuse(), so the pending state is updated either way.
void ModemManagerClient::callFinished(const QDBusMessage& reply, const char* what)
{
    m_pendingCalls = qMax(0, m_pendingCalls - 1);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        publish();
        return;
    }
    const QString message = errorText(reply);
    logWarning(std::string(what) + " was refused: " + message.toStdString());
    refuse(message);
}

// Builds a whole new snapshot from the stored state each time, so fields that no longer apply fall
// back to their defaults instead of keeping old values. Functions that change state call it last,
// when the selection and the connection agree again.
void ModemManagerClient::publish()
{
    ModemSnapshot snapshot;
    VornControl::DeviceStatus& status = snapshot.status;
    using Presence = VornControl::DeviceStatus::Presence;
    // The order goes from the outermost cause inwards, and the first that fails is reported:
    // without a bus it is NoBus, whatever the other values say.
    status.presence = !m_busOpen ? Presence::NoBus
        : !m_serviceUp           ? Presence::NoService
        : m_selected.isEmpty()   ? Presence::NoModem
                                 : Presence::Modem;
    status.callPending = m_pendingCalls > 0;
    status.lastError = m_lastError;
    status.errorSerial = m_errorSerial;
    if (status.presence == Presence::Modem) {
        const Interfaces& interfaces = m_modems.value(m_selected).interfaces;
        const QVariantMap& modem = interfaces.value(ModemInterface);
        status.modemPath = m_selected.toStdString();
        status.modemState = int(number(modem, "State", modem::StateUnknown));
        status.manufacturer = text(modem, "Manufacturer");
        status.model = text(modem, "Model");
        status.equipmentId = text(modem, "EquipmentIdentifier");
        // The mask passes through number() as a signed 64-bit value, so 0xFFFFFFFF comes back from
        // the cast unchanged and generationOf() still recognises it. A missing property gives 0
        // and so an empty text.
        status.accessTechnology = modem::generationOf(std::uint32_t(number(modem, "AccessTechnologies")));
        status.signalPercent = signalPercent(modem);
        status.operatorName = text(interfaces.value(Modem3gppInterface), "OperatorName");
        status.managedByNetworkManager = managedByNetworkManager();
        if (status.managedByNetworkManager)
            snapshot.networkManagerInterface =
                text(m_networkManagerDevices.value(networkManagerDevice()).properties, "IpInterface");
    }
    if (!m_connectedBearer.isEmpty() && status.presence == Presence::Modem) {
        const QVariantMap& bearer = m_bearers.value(m_connectedBearer).properties;
        status.connected = true;
        snapshot.bearerPath = m_connectedBearer.toStdString();
        snapshot.bearerInterface = text(bearer, "Interface");
        const QVariantMap stats = toMap(bearer.value(QStringLiteral("Stats")));
        // -1 marks a missing count. It is not above zero, so it leaves hasStats false, and the
        // casts below raise it to 0 first, as it would otherwise become a huge unsigned number.
        const qint64 rx = number(stats, "rx-bytes", -1);
        const qint64 tx = number(stats, "tx-bytes", -1);
        // Most modems leave the counts at zero: no counts at all, then.
        snapshot.hasStats = rx > 0 || tx > 0;
        snapshot.statsRxBytes = std::uint64_t(qMax<qint64>(rx, 0));
        snapshot.statsTxBytes = std::uint64_t(qMax<qint64>(tx, 0));
        // A changed serial tells a new connection from more data on the same one, even when the
        // bearer's path is unchanged.
        snapshot.connectionSerial = m_connectionSerial;
        snapshot.connectedSinceMs = m_connectedSinceMs;
        snapshot.sawConnectionBegin = m_sawBegin;
    }
    m_link.publish(snapshot);
}

} // namespace vorn
