/*
 * Samples the traffic, speed and time of a modem's connection from the link's snapshots. A tick
 * enters at measure(), which compares the connection serial with the last one, restarts the
 * counting when it differs, and reads the network interface or, failing that, the bearer's
 * statistics. m_mutex covers what other threads read or set: the dispatcher, the access point name
 * and the source now in use. The rest of the counting state has no lock and must stay with the
 * measuring thread. Connect requests go the other way, through the link, whose changes return by
 * linkChanged().
 */
#include "ModemManagerDevice.h"
#include "EventDispatcher.h"
#include "InterfaceDevice.h"
#include "Log.h"
#include "ModemFacts.h"
#include "vorn_sdk.h"

#include <algorithm>

namespace vorn {

namespace {

// The daemon renews a bearer's statistics every 30 seconds; the mean speed of
// one period is shown until the next is due.
constexpr std::int64_t kStatsHoldMs = 35000;

} // namespace

DeviceIdentity ModemManagerDevice::identityOf(const std::string& equipmentId, const std::string& name)
{
    if (equipmentId.empty())
        return {DeviceKeys::Modem, DeviceKeys::ModemLabel};
    return {std::string(DeviceKeys::ModemPrefix) + equipmentId,
            (name.empty() ? std::string(DeviceKeys::ModemLabel) : name) + " (" + equipmentId + ")"};
}

// A selector that is empty or starts with "/" holds no equipment identifier, so the history begins
// under the general modem key; any other selector, say 1234, gives a key of its own before the
// modem is seen.
ModemManagerDevice::ModemManagerDevice(Options options, std::unique_ptr<HistoryStore> store, BackendTiming timing)
    : RecordingBackend(std::move(store), VORN_CONNECT_TYPE_DIALUP,
                       identityOf(options.link.modemSelector.empty() || options.link.modemSelector[0] == '/'
                                      ? std::string()
                                      : options.link.modemSelector,
                                  std::string()),
                       timing)
    , m_sysfsRoot(options.sysfsRoot.empty() ? std::string("/sys/class/net") : options.sysfsRoot)
    , m_clock(options.link.clock)
    , m_link(options.link)
{
}

ModemManagerDevice::~ModemManagerDevice()
{
    // Both must end in this body. Ticks use members of this class, and m_mutex, declared after
    // m_link, is destroyed before it while the link's thread could still be in linkChanged().
    stopTicking();
    m_link.stop();
}

void ModemManagerDevice::start(EventDispatcher& dispatcher)
{
    {
        // Set before the link starts, because its thread may call linkChanged() at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dispatcher = &dispatcher;
    }
    m_link.start([this] { linkChanged(); });
    RecordingBackend::start(dispatcher);
}

void ModemManagerDevice::stop()
{
    RecordingBackend::stop();
    // Not under m_mutex: stopping waits for the link's thread, which may itself be waiting for
    // that mutex in linkChanged().
    m_link.stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dispatcher = nullptr;
}

void ModemManagerDevice::linkChanged()
{
    // The pointer is copied and used outside the lock, so that a listener calling status() does
    // not block on m_mutex.
    EventDispatcher* dispatcher = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dispatcher = m_dispatcher;
    }
    if (dispatcher)
        dispatcher->notifyStatus();
}

void ModemManagerDevice::setConnected(bool connected)
{
    if (!connected) {
        m_link.disconnectModem();
        return;
    }
    std::string apn;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        apn = m_apn;
    }
    m_link.connectModem(apn);
}

void ModemManagerDevice::setAccessPointName(const std::string& apn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Takes effect with the next setConnected(true); a connection already up is not touched.
    m_apn = apn;
}

VornControl::DeviceStatus ModemManagerDevice::status() const
{
    VornControl::DeviceStatus status = m_link.snapshot().status;
    status.kind = "mm";
    std::lock_guard<std::mutex> lock(m_mutex);
    // The source is that of the last tick, while the snapshot may be newer: just after connecting,
    // the interface name can still be empty.
    if (status.connected) {
        status.interfaceName = m_sourceInterface;
        status.countedFromStats = m_source == Source::Stats;
    }
    return status;
}

int ModemManagerDevice::getCustomizeName(std::string& name)
{
    const VornControl::DeviceStatus status = m_link.snapshot().status;
    std::string model = status.manufacturer;
    if (!status.model.empty())
        model += (model.empty() ? "" : " ") + status.model;
    name = modem::asciiName(model, VORN_CUSTOMIZE_NAME_SIZE - 1);
    return 0;
}

// The wall time passed in is ignored. All spans here come from the monotonic clock, so that
// setting the system time cannot distort speeds or durations.
RecordingBackend::Sample ModemManagerDevice::measure(std::int64_t)
{
    Sample sample;
    const ModemSnapshot snapshot = m_link.snapshot();
    const std::int64_t now = m_clock->monotonicMs();
    // The modem records under its equipment identifier as soon as it tells it.
    const VornControl::DeviceStatus& modem = snapshot.status;
    // When the modem goes and its identifier turns empty, the identity set last stays.
    if (!modem.equipmentId.empty()) {
        std::string name = modem.manufacturer;
        if (!modem.model.empty())
            name += (name.empty() ? "" : " ") + modem.model;
        setDeviceIdentity(identityOf(modem.equipmentId, name));
    }
    if (!snapshot.status.connected) {
        if (m_inConnection) {
            // What went through since the last reading still belongs to the
            // connection, if its interface is still there to tell.
            if (m_counters)
                countFinalReading(now, sample);
            m_inConnection = false;
            m_counters.reset();
            useSource(Source::None, std::string());
        }
        return sample;
    }
    // A new serial without a disconnected tick before it means that the connection dropped and
    // came back between two ticks.
    if (!m_inConnection || snapshot.connectionSerial != m_connectionSerial)
        startConnection(snapshot, now);

    sample.connected = true;
    // Counted from the connection's own start: if that lies an hour back when first seen, this is
    // 3600 at once, while connectedSeconds begins at the first reading. A start later than now
    // gives 0.
    sample.connectionSeconds = std::max<std::int64_t>(0, now - snapshot.connectedSinceMs) / 1000;
    // Only what this device saw goes into the history; a pause of the
    // measuring (a stalled machine) adds its traffic but no time.
    if (m_hasLastTick)
        sample.connectedSeconds = addConnectedTime(m_connectedMs, now - m_lastTickMs);
    m_hasLastTick = true;
    m_lastTickMs = now;

    // NetworkManager knows the ppp interface of a PPP bearer, whose own
    // "Interface" names its tty.
    const std::string name =
        snapshot.networkManagerInterface.empty() ? snapshot.bearerInterface : snapshot.networkManagerInterface;
    // Tried on every connected tick, so counting moves from the statistics to the interface as
    // soon as that can be read.
    if (countInterface(name, now, sample))
        return sample;
    if (snapshot.hasStats)
        countStats(snapshot, now, sample);
    else
        useSource(Source::None, std::string());
    return sample;
}

void ModemManagerDevice::startConnection(const ModemSnapshot& snapshot, std::int64_t monotonicNow)
{
    m_inConnection = true;
    m_connectionSerial = snapshot.connectionSerial;
    m_sawBegin = snapshot.sawConnectionBegin;
    m_countedFromInterface = false;
    m_connectedMs = 0;
    // A connection seen to begin counts from its beginning; one found up
    // from the first reading on.
    m_hasLastTick = snapshot.sawConnectionBegin;
    // With the beginning seen 400 ms ago, the first tick adds those 400 ms. The minimum keeps that
    // span from being negative; for a connection found up the value is not used.
    m_lastTickMs = std::min(snapshot.connectedSinceMs, monotonicNow);
    m_counters.reset();
    m_statsPrimed = false;
    useSource(Source::None, std::string());
}

bool ModemManagerDevice::countInterface(const std::string& name, std::int64_t monotonicNow, Sample& sample)
{
    if (!InterfaceReader::isValidName(name))
        return false;
    if (!m_counters || m_counters->reader().name() != name) {
        // Counters of another interface start from a new base.
        m_counters = std::make_unique<InterfaceCounters>(InterfaceReader(m_sysfsRoot, name));
        m_hasLastReading = false;
    }
    const InterfaceCounters::Traffic traffic = m_counters->read(monotonicNow);
    // Dropping the counters gives an interface that returns a new base. The warning comes once per
    // loss, since measure() then changes the source.
    if (!traffic.present) {
        if (m_source == Source::Interface)
            logWarning("network interface \"" + name + "\" of the modem is gone or cannot be read");
        m_counters.reset();
        return false;
    }
    const std::int64_t elapsedMs = m_hasLastReading ? monotonicNow - m_lastReadingMs : 0;
    m_hasLastReading = true;
    m_lastReadingMs = monotonicNow;
    sample.downBytes = traffic.rxBytes;
    sample.upBytes = traffic.txBytes;
    sample.downSpeed = speedOf(sample.downBytes, elapsedMs);
    sample.upSpeed = speedOf(sample.upBytes, elapsedMs);
    // Stays set until the next connection, while the statistics lose their base. If they take over
    // later, they start from their present count, and bytes already read from the interface are
    // not counted twice.
    m_countedFromInterface = true;
    m_statsPrimed = false;
    useSource(Source::Interface, name);
    return true;
}

// Needs m_counters to be set, which the caller checks. No speeds are filled in, as the connection
// is over.
void ModemManagerDevice::countFinalReading(std::int64_t monotonicNow, Sample& sample)
{
    const InterfaceCounters::Traffic traffic = m_counters->read(monotonicNow);
    sample.downBytes = traffic.rxBytes;
    sample.upBytes = traffic.txBytes;
}

void ModemManagerDevice::countStats(const ModemSnapshot& snapshot, std::int64_t monotonicNow, Sample& sample)
{
    if (!m_statsPrimed) {
        // The bearer counts its whole connection: all of it is new when we
        // saw it begin and counted nothing else, otherwise only what comes.
        const bool fromZero = m_sawBegin && !m_countedFromInterface;
        m_lastStatsRx = fromZero ? 0 : snapshot.statsRxBytes;
        m_lastStatsTx = fromZero ? 0 : snapshot.statsTxBytes;
        m_lastStatsChangeMs = fromZero ? snapshot.connectedSinceMs : monotonicNow;
        m_statsUpSpeed = 0;
        m_statsDownSpeed = 0;
        m_statsPrimed = true;
    }
    // Bytes are reported only in the tick that sees the totals change, while the speeds are held
    // for the ticks between. After a restart from 9000 to 1200, the 1200 count as new.
    if (snapshot.statsRxBytes != m_lastStatsRx || snapshot.statsTxBytes != m_lastStatsTx) {
        // Lower than before: the daemon started the count again.
        sample.downBytes = snapshot.statsRxBytes >= m_lastStatsRx ? snapshot.statsRxBytes - m_lastStatsRx
                                                                  : snapshot.statsRxBytes;
        sample.upBytes = snapshot.statsTxBytes >= m_lastStatsTx ? snapshot.statsTxBytes - m_lastStatsTx
                                                                : snapshot.statsTxBytes;
        // Measured from the last change, not the last tick, so that 30 seconds of traffic do not
        // show as a burst of one second.
        const std::int64_t periodMs = monotonicNow - m_lastStatsChangeMs;
        m_statsDownSpeed = speedOf(sample.downBytes, periodMs);
        m_statsUpSpeed = speedOf(sample.upBytes, periodMs);
        m_lastStatsRx = snapshot.statsRxBytes;
        m_lastStatsTx = snapshot.statsTxBytes;
        m_lastStatsChangeMs = monotonicNow;
    } else if (monotonicNow - m_lastStatsChangeMs > kStatsHoldMs) {
        m_statsDownSpeed = 0;
        m_statsUpSpeed = 0;
    }
    sample.downSpeed = m_statsDownSpeed;
    sample.upSpeed = m_statsUpSpeed;
    useSource(Source::Stats, std::string());
}

void ModemManagerDevice::useSource(Source source, const std::string& interfaceName)
{
    EventDispatcher* dispatcher = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Called on every connected tick, so an unchanged source must return here or the status
        // would be announced each time.
        if (source == m_source && interfaceName == m_sourceInterface)
            return;
        m_source = source;
        m_sourceInterface = interfaceName;
        dispatcher = m_dispatcher;
    }
    if (dispatcher)
        dispatcher->notifyStatus();
}

} // namespace vorn
