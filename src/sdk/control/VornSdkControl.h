// Control surface of the device SDK for the host application and the tests:
// choose the backend, script the built-in test device, make calls fail and
// fire statistics events. The plug-in never includes this header.
#ifndef VORNSDKCONTROL_H
#define VORNSDKCONTROL_H

#include "vorn_sdk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {
class Backend;
class HistoryData;
}

namespace VornControl {

// The fields of a statistics record that the device fills.
struct Report
{
    std::uint64_t downData = 0;
    std::uint64_t upData = 0;
    std::uint32_t downSpeed = 0;
    std::uint32_t upSpeed = 0;
    std::int64_t connectTime = 0;
    std::uint32_t lastResetTime = 0;
};
VORN_API void writeReport(const Report& report, unsigned char* record);
VORN_API Report readReport(const unsigned char* record);

// Replaces the active backend (stopping the old one). Null restores a fresh
// test device, which is also what the library starts with.
VORN_API void setBackend(std::unique_ptr<vorn::Backend> backend);
VORN_API vorn::Backend* backend();

// Backend selection, for the host application. An empty field is taken from
// the environment variable named beside it, else from the default.
struct BackendOptions
{
    std::string kind;           // NETINFO_DEVICE: "sim" (the simulated modem), "iface" (a network
                                // interface), "mm" (a modem driven by ModemManager), "auto" ("mm"
                                // when ModemManager answers with a modem, else "sim") or "test"
                                // (the scripted test device); default "sim", or "iface" when an
                                // interface is named
    std::string interfaceName;  // NETINFO_IFACE: the interface of "iface" (wwan0, ppp0, usb0 ...)
    std::string sysfsRoot;      // NETINFO_SYSFS: what stands for /sys/class/net
    std::string databasePath;   // NETINFO_DB: the history database; default
                                // $XDG_DATA_HOME/netinfo/history.db (~/.local/share/...)
    std::string scenarioPath;   // NETINFO_SCENARIO: a traffic script for "sim"
    std::string modem;          // NETINFO_MODEM: the modem of "mm", by its equipment identifier
                                // or its ModemManager object path; default the first one
};
// Makes a new backend of that kind the active one. False and a message for
// the user when the kind is unknown or the backend cannot start; the active
// backend then stays, or, when there was none, every VORN_ call fails.
// Without a call, the first VORN_ call selects from the environment alone.
VORN_API bool selectBackend(const BackendOptions& options, std::string* error);
// The host's Connect and Disconnect of the device's connection. The
// simulated modem follows at its next second; a network interface's state is
// its own.
VORN_API void setDeviceConnected(bool connected);
// Where the reported weeks and months begin: "startweekdate" 0 Sunday .. 6
// Saturday, "startmonthdate" 0 for the 1st .. 27 for the 28th. Defaults
// Sunday and the 1st; values out of range count as the defaults. Kept for
// backends selected later.
VORN_API void setPeriodStarts(int startWeekDay, int startMonthDay);
// Called on the SDK's thread whenever the active device's connection comes
// up or goes down (the test device: on the thread of setDeviceConnected). An
// empty function removes the observer and returns when no call of it runs.
VORN_API void setConnectionObserver(std::function<void(bool connected)> observer);
// Called on the SDK's thread after each statistics event, once the
// registered callback has returned (or without one): the live report then
// holds the figures of that event. For readers of the figures besides the
// plug-in, so that they need no timer of their own. An empty function
// removes the observer and returns when no call of it runs (unless called
// from inside it).
VORN_API void setStatisticsObserver(std::function<void()> observer);
// The access point name that a modem dials with ("" lets the modem and the
// network choose). Kept for backends selected later.
VORN_API void setAccessPointName(const std::string& apn);

// What the host shows about the active device, in its status bar.
struct DeviceStatus
{
    std::string kind;                  // "sim", "iface", "mm", "test"; empty when none could start
    std::string unavailableReason;     // why the chosen device could not start
    std::string interfaceName;         // "iface": its interface; "mm": the one its traffic is read from

    // "mm" only:
    enum class Presence { NoBus, NoService, NoModem, Modem };
    Presence presence = Presence::NoService;
    int modemState = 0;                // ModemManager's modem state: -1 failed .. 11 connected
    bool connected = false;            // a bearer of the modem is connected
    std::string modemPath;             // its ModemManager object path
    std::string equipmentId;           // IMEI, ESN or MEID: what identifies the modem across plugs
    std::string manufacturer;
    std::string model;
    std::string operatorName;
    std::string accessTechnology;      // "2G", "3G", "4G", "5G" or empty
    int signalPercent = -1;            // -1: not known
    bool managedByNetworkManager = false; // then Connect and Disconnect go through NetworkManager
    bool countedFromStats = false;     // no interface counters: the daemon's own statistics count
    bool callPending = false;          // a Connect or Disconnect is under way
    std::string lastError;             // the daemon's text for the last refused Connect or Disconnect
    unsigned errorSerial = 0;          // counts refused calls, so that each is shown once
};
VORN_API DeviceStatus deviceStatus();
// Called on any thread of the SDK's, with none of its locks held, whenever
// deviceStatus() may have changed. An empty function removes the observer
// and returns when no call of it runs (unless called from inside it).
VORN_API void setDeviceStatusObserver(std::function<void()> observer);

// The SDK's log lines (warnings only so far) go to the sink, on whichever
// thread logs; an empty sink restores the default, stderr. Returns when no
// call of the old sink runs. The sink must not log through the SDK itself;
// a line whose sink throws goes to stderr.
enum class LogLevel { Debug, Warning };
using LogSink = std::function<void(LogLevel level, const std::string& message)>;
VORN_API void setLogSink(LogSink sink);

// For the host's quit path: stops the active backend's thread, writes its
// history and lets go of the history file. The backend still answers
// queries afterwards. Process exit does the same.
VORN_API void shutdown();

// How the history file is being written. Every state but Writing keeps the
// traffic in memory (and in the reports) and tries again at the next batch.
enum class HistoryState {
    Writing,
    Busy,     // another program holds the file locked
    ReadOnly, // the file or its file system was made read-only
    DiskFull,
    InUse,    // another process of this host holds the file; the detail is its process number
    Failed    // any other failure; the detail says why
};
// What the user should be told about the device besides its figures.
struct DeviceNotices
{
    std::string waitingFor; // the network interface the device waits for; empty when none
    HistoryState history = HistoryState::Writing;
    std::string historyDetail;
    // The file was deleted or replaced while in use; counting went on in a
    // new one at the same place.
    bool historyStartedAnew = false;

    bool operator==(const DeviceNotices& other) const
    {
        return waitingFor == other.waitingFor && history == other.history && historyDetail == other.historyDetail
            && historyStartedAnew == other.historyStartedAnew;
    }
    bool operator!=(const DeviceNotices& other) const { return !(*this == other); }
};
VORN_API DeviceNotices deviceNotices();
// Called on the SDK's thread whenever the active device's notices change. An
// empty function removes the observer and returns when no call of it runs.
VORN_API void setNoticeObserver(std::function<void(const DeviceNotices&)> observer);

// The history of a device, as the host's history window and report show it.
enum class Resolution { Hour, Day, Month, Year };
// One bucket: an hour, a day, a calendar month or a year, from its local start.
struct HistoryEntry
{
    std::int64_t start = 0; // seconds since 1970 UTC
    std::int64_t end = 0;   // the next bucket's start
    std::uint64_t upBytes = 0;
    std::uint64_t downBytes = 0;
    std::int64_t seconds = 0; // connected
};
// A device whose history is kept apart from the others'.
struct DeviceInfo
{
    std::string id;    // "sim", "mac:<address>", "iface:<name>", "unknown" ...; empty: no history
    std::string label; // what to call it: "Simulated modem", "wwan0 (02:50:f2:00:00:01)"
    int connectType = 0; // what it reports now (VORN_CONNECT_TYPE_WLAN is not counted against limits)
    std::int64_t statisticsStart = 0;
    std::int64_t lastRecorded = 0; // the start of its latest hour with traffic; 0: none
};
const int AllConnectTypes = -1;
// Every connect type that the usage limits count: all but VORN_CONNECT_TYPE_WLAN.
const int CountedConnectTypes = -2;

// The active device and its history, live: what is not written yet is in
// it. `count` buckets from the one that holds `from`; none for a device that
// keeps no history (the test device).
VORN_API DeviceInfo activeDevice();
VORN_API std::vector<HistoryEntry> activeHistory(Resolution resolution, std::int64_t from, int count,
                                                 int connectType = AllConnectTypes);
// The history file that these options select (NETINFO_DB, else the default).
VORN_API std::string historyPath(const BackendOptions& options);
// The device that these options select, as the history knows it, without
// starting it. False and why when it keeps no history or cannot be told.
VORN_API bool identifyDevice(const BackendOptions& options, DeviceInfo* device, std::string* error);

// A history file as its last written batch left it, read without taking it
// from a host that uses it: the batches of the last seconds that the host
// has not written yet are not in it.
class VORN_API HistoryFile
{
public:
    HistoryFile();
    ~HistoryFile();
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;

    // False and a message when the file cannot be read: missing, damaged,
    // not a history, or of an older schema that a host has not updated yet.
    bool open(const std::string& path, std::string* error);
    std::vector<DeviceInfo> devices() const;
    // Empty for a device the file does not know.
    std::vector<HistoryEntry> history(const std::string& device, Resolution resolution, std::int64_t from, int count,
                                      int connectType = AllConnectTypes) const;
    std::int64_t lastResetTime(const std::string& device, int connectType) const;

private:
    std::unique_ptr<vorn::HistoryData> m_data;
};

// The SDK functions, for making them fail and counting their calls.
enum Function {
    RegisterCallback,
    UnregisterCallback,
    GetReport,
    GetSpecHistory,
    Reset,
    GetCustomizeName,
    FunctionCount
};
// A failing function returns 1 without reaching the backend.
VORN_API void setFailing(Function function, bool failing);
VORN_API int callCount(Function function);
// Clears failures and counts, restores a fresh test device, unregisters the
// callback and the observers, and restores the default period starts and
// access point name.
VORN_API void resetAll();

// Test device: the report for a report type and connect type (all zero until set).
VORN_API void setReport(int reportType, int connectType, const Report& report);
// Test device: the answer of VORN_Statistics_GetSpecHistroryData, and the
// point in time asked for last.
VORN_API void setHistory(const Report& report);
VORN_API std::uint64_t lastHistoryQuery();
// Test device: the customisation name; 129 bytes or more fill the whole buffer
// without a terminating NUL, as a faulty device would.
VORN_API void setCustomizeName(const std::string& name);
// Test device: the connect type of the last reset, -1 before any.
VORN_API int lastResetConnectType();

// Events. Both return the callback's result, false when none is registered.
VORN_API bool fireEvent(int eventCode, void* eventRecord);
VORN_API bool fireStatisticsEvent(bool connected, int connectType);
// Fires `count` statistics events from a worker thread, `intervalMs` apart
// (0: as fast as possible). One worker at a time; waitForEventThread joins it.
VORN_API void startEventThread(int count, int intervalMs, bool connected, int connectType);
VORN_API void waitForEventThread();
VORN_API int eventsFiredByThread();
VORN_API bool isCallbackRegistered();
// Calls of the registered callback since the process started, on any thread.
VORN_API long long callbackCalls();

} // namespace VornControl

#endif // VORNSDKCONTROL_H
