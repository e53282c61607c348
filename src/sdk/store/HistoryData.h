// The traffic history as numbers in memory: for every device and connect
// type the traffic and connected seconds of each local hour and, to keep the
// reports cheap, of each local day; each device's and connect type's last
// reset; and the answers to the questions asked of it. What a store holds,
// and what a file read beside a running store holds.
#ifndef VORN_HISTORYDATA_H
#define VORN_HISTORYDATA_H

#include "DeviceIdentity.h"
#include "control/VornSdkControl.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

// Sums of traffic stop at the top instead of wrapping round to small numbers.
inline std::uint64_t addSaturating(std::uint64_t a, std::uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

inline std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    if (b > 0 && a > INT64_MAX - b)
        return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b)
        return INT64_MIN;
    return a + b;
}

struct Totals
{
    std::uint64_t upBytes = 0;
    std::uint64_t downBytes = 0;
    std::int64_t seconds = 0;

    Totals& operator+=(const Totals& other)
    {
        upBytes = addSaturating(upBytes, other.upBytes);
        downBytes = addSaturating(downBytes, other.downBytes);
        seconds = addSaturating(seconds, other.seconds);
        return *this;
    }
    bool isZero() const { return upBytes == 0 && downBytes == 0 && seconds == 0; }
};

// Where one hour's or one day's traffic is kept.
struct HistoryKey
{
    int device = 0; // an index into HistoryData::devices
    int connectType = 0;
    std::int64_t start = 0;

    bool operator<(const HistoryKey& other) const
    {
        if (device != other.device)
            return device < other.device;
        if (connectType != other.connectType)
            return connectType < other.connectType;
        return start < other.start;
    }
};

typedef std::map<HistoryKey, Totals> HistoryTable;

// One series of buckets under construction: their starts, and what each holds.
class HistorySeries
{
public:
    // `count` buckets of the resolution from the one that holds `from`.
    HistorySeries(VornControl::Resolution resolution, std::int64_t from, int count);

    // The first moment after the last bucket.
    std::int64_t end() const { return m_end; }
    std::int64_t begin() const { return m_starts.empty() ? m_end : m_starts.front(); }
    // Adds traffic that starts at `start` (an hour or a day) to its bucket.
    void add(std::int64_t start, const Totals& traffic);
    // Adds what a table holds for the device in the buckets' time.
    void add(const HistoryTable& table, int device, int connectType);
    std::vector<VornControl::HistoryEntry> entries() const;

private:
    std::vector<std::int64_t> m_starts;
    std::vector<Totals> m_totals;
    std::int64_t m_end = 0;
};

class HistoryData
{
public:
    struct Device
    {
        DeviceIdentity identity;
        std::int64_t created = 0; // the start of its statistics
    };

    // The device's index, -1 when the history does not know it.
    int find(const std::string& key) const;

    // Everything counted from the local hour that contains `since` on.
    Totals totalsSince(int device, int connectType, std::int64_t since) const;
    // The buckets of a series from the hours (Hour) or the days (the rest).
    void addTo(HistorySeries& series, VornControl::Resolution resolution, int device, int connectType) const;
    // The last reset, or the start of the statistics when there was none.
    std::int64_t lastResetTime(int device, int connectType) const;
    // Clears a device's connect type.
    void erase(int device, int connectType);

    std::vector<Device> devices;
    HistoryTable hours;
    HistoryTable days;
    std::map<std::pair<int, int>, std::int64_t> resets; // device, connect type
};

} // namespace vorn

#endif // VORN_HISTORYDATA_H
