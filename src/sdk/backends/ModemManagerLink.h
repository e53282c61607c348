// The "mm" device's line to ModemManager on the system bus. It runs a thread
// of its own with an event loop, on which it follows the daemon (present or
// not), its modems (as the ObjectManager announces them), the chosen modem's
// properties and bearers, and NetworkManager's view of that modem. Anything
// that changes is published as a snapshot; Connect and Disconnect are sent
// from that thread and answered there. Nothing here blocks the caller.
//
// It needs the host's Qt application object: QtDBus delivers its replies and
// signals through Qt's event loop.
#ifndef VORN_MODEMMANAGERLINK_H
#define VORN_MODEMMANAGERLINK_H

#include "Clock.h"
#include "ModemSnapshot.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vorn {

class ModemManagerClient;
class ModemManagerThread;

class ModemManagerLink
{
public:
    struct Options
    {
        // Empty: $DBUS_SYSTEM_BUS_ADDRESS, else the system bus's usual socket.
        std::string busAddress;
        // An equipment identifier or an object path; empty: the first modem.
        std::string modemSelector;
        // Its wall clock places a bearer's start date, its monotonic clock
        // measures connection times.
        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
        // How often a missing system bus is tried again.
        std::chrono::milliseconds busRetryInterval{5000};
        // Simple.Connect may wait for a network for a minute and more.
        std::chrono::milliseconds connectTimeout{120000};
        std::chrono::milliseconds disconnectTimeout{60000};
    };

    explicit ModemManagerLink(Options options);
    ~ModemManagerLink();
    ModemManagerLink(const ModemManagerLink&) = delete;
    ModemManagerLink& operator=(const ModemManagerLink&) = delete;

    // Whether a link can run in this process (it has a Qt application object).
    static bool canRun(std::string* reason);

    // Starts the thread. `changed` is called on it, with no lock held,
    // after every new snapshot.
    void start(std::function<void()> changed);
    // Ends the thread; later calls do nothing. Also done before the Qt
    // application object goes away.
    void stop();

    ModemSnapshot snapshot() const;
    // Asked from any thread; the answer shows in the snapshot.
    void connectModem(const std::string& apn);
    void disconnectModem();

private:
    friend class ModemManagerClient;
    void publish(const ModemSnapshot& snapshot);

    const Options m_options;
    mutable std::mutex m_mutex;
    ModemSnapshot m_snapshot;
    std::function<void()> m_changed;
    std::unique_ptr<ModemManagerThread> m_thread;
    std::mutex m_lifeMutex; // start and stop
};

// The bus to reach ModemManager on: `given`, else $DBUS_SYSTEM_BUS_ADDRESS,
// else the system bus's usual socket.
std::string systemBusAddress(const std::string& given);

// Whether ModemManager answers on the system bus with at least one modem,
// waiting at most `timeout` for it. False without a Qt application object.
bool modemManagerHasModem(const std::string& busAddress, std::chrono::milliseconds timeout);

} // namespace vorn

#endif // VORN_MODEMMANAGERLINK_H
