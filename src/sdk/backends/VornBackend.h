// What a source of device statistics provides to the SDK. The VORN_ calls
// only dispatch to the active backend; a backend raises statistics events
// through the EventDispatcher it is given, from any thread.
#ifndef VORNBACKEND_H
#define VORNBACKEND_H

#include "control/VornSdkControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class EventDispatcher;

class Backend
{
public:
    virtual ~Backend() = default;

    // start() is called once when the backend becomes the active one, stop()
    // before it is replaced, at the host's shutdown and when the library
    // unloads; stop() may come more than once, and a stopped backend still
    // answers. Live events start after start() and end in stop(), which joins
    // the backend's threads. start() must not raise events on its own thread.
    virtual void start(EventDispatcher& dispatcher) { (void)dispatcher; }
    virtual void stop() {}
    // The host connects or disconnects the device's connection.
    virtual void setConnected(bool connected) { (void)connected; }
    // Where weeks (0 Sunday .. 6 Saturday) and months (0 for the 1st .. 27
    // for the 28th) begin for the reports.
    virtual void setPeriodStarts(int startWeekDay, int startMonthDay)
    {
        (void)startWeekDay;
        (void)startMonthDay;
    }

    // What the user should be told; a backend tells changes through the
    // dispatcher's notifyNotices.
    virtual VornControl::DeviceNotices notices() const { return VornControl::DeviceNotices(); }
    // The access point a modem dials with; "" lets the modem choose.
    virtual void setAccessPointName(const std::string& apn) { (void)apn; }
    // What the host shows about the device. The SDK fills in the kind it
    // selected when a backend leaves it empty.
    virtual VornControl::DeviceStatus status() const { return VornControl::DeviceStatus(); }

    // The device whose history the reports come from, and that history;
    // nothing for a device that keeps none.
    virtual VornControl::DeviceInfo device() const { return VornControl::DeviceInfo(); }
    virtual std::vector<VornControl::HistoryEntry> history(VornControl::Resolution resolution, std::int64_t from,
                                                           int count, int connectType) const
    {
        (void)resolution;
        (void)from;
        (void)count;
        (void)connectType;
        return {};
    }

    // The record is VORN_STATISTICS_RECORD_SIZE bytes, already zeroed.
    virtual int getReport(int reportType, unsigned char* record, int connectType) = 0;
    virtual int getSpecHistoryData(unsigned char* record, std::uint64_t sinceUtc) = 0;
    virtual int reset(int connectType) = 0;
    virtual int getCustomizeName(std::string& name) = 0;
};

} // namespace vorn

#endif // VORNBACKEND_H
