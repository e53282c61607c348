/*
 * Sorts hours and days of traffic held in ordered maps into time buckets and sums. A HistorySeries
 * is built with fixed bucket starts, filled from a table through forEachEntry, then turned into
 * report entries; HistoryData picks the table that answers a question with the fewest rows. All of
 * it relies on the key order device, connect type, start, which keeps the entries of one device
 * and type together in order of time. Nothing here locks, so the owner of the data has to.
 */
#include "HistoryData.h"
#include "PeriodCalendar.h"

#include <algorithm>
#include <climits>

namespace vorn {

namespace {

using usage::PeriodCalendar;
using VornControl::Resolution;

// A series holds at most this many buckets: ten years of hours.
const int MaxBuckets = 24 * 366 * 10;

std::int64_t bucketStart(Resolution resolution, std::int64_t time)
{
    switch (resolution) {
    case Resolution::Hour:
        return PeriodCalendar::hourStart(time);
    case Resolution::Day:
        return PeriodCalendar::dayStart(time);
    case Resolution::Month:
        return PeriodCalendar::monthStart(time);
    case Resolution::Year:
        return PeriodCalendar::yearStart(time);
    }
    return time;
}

// Days, months and years step through the calendar instead of adding a fixed length, since months,
// years and local days around a clock change differ in length.
std::int64_t nextBucket(Resolution resolution, std::int64_t start)
{
    switch (resolution) {
    case Resolution::Hour:
        return PeriodCalendar::hourStart(start + 3600);
    case Resolution::Day:
        return PeriodCalendar::nextDayStart(start);
    case Resolution::Month:
        return PeriodCalendar::monthStart(start, 1);
    case Resolution::Year:
        return PeriodCalendar::yearStart(start, 1);
    }
    return start + 1;
}

// Calls `add(start, traffic)` for every entry of a device from `from` up to,
// not including, `to`: of one connect type, of all, or of those counted
// against the limits.
template <typename Add>
void forEachEntry(const HistoryTable& table, int device, int connectType, std::int64_t from, std::int64_t to, Add add)
{
    const bool anyType = connectType == VornControl::AllConnectTypes || connectType == VornControl::CountedConnectTypes;
    // INT_MIN stands for the lowest type when several are wanted; the outer loop then visits one
    // type per round and jumps over its entries before `from` and from `to` on.
    auto it = table.lower_bound({device, anyType ? INT_MIN : connectType, INT64_MIN});
    while (it != table.end() && it->first.device == device && (anyType || it->first.connectType == connectType)) {
        // Copied, because `it` moves in the loop below and may end up at the end of the table,
        // where it cannot be read.
        const int type = it->first.connectType;
        if (connectType != VornControl::CountedConnectTypes || type != VORN_CONNECT_TYPE_WLAN) {
            for (it = table.lower_bound({device, type, from}); it != table.end() && it->first.device == device
                 && it->first.connectType == type && it->first.start < to;
                 ++it)
                add(it->first.start, it->second);
        }
        // There is no higher type, and type + 1 would overflow.
        if (type == INT_MAX)
            break;
        it = table.lower_bound({device, type + 1, INT64_MIN});
    }
}

} // namespace

HistorySeries::HistorySeries(Resolution resolution, std::int64_t from, int count)
{
    // A negative count gives an empty series: begin() then equals end(), so add() turns all
    // traffic away.
    count = std::max(0, std::min(count, MaxBuckets));
    m_starts.reserve(std::size_t(count));
    std::int64_t start = bucketStart(resolution, from);
    for (int i = 0; i < count; ++i) {
        m_starts.push_back(start);
        start = nextBucket(resolution, start);
    }
    m_end = start;
    m_totals.resize(m_starts.size());
}

void HistorySeries::add(std::int64_t start, const Totals& traffic)
{
    if (start < begin() || start >= m_end)
        return;
    // The check above guarantees a start at or before `start`, so stepping back one is valid. With
    // starts 0, 3600 and 7200, traffic at 5000 finds 7200 and lands in the bucket of 3600.
    const auto bucket = std::upper_bound(m_starts.begin(), m_starts.end(), start) - 1;
    m_totals[std::size_t(bucket - m_starts.begin())] += traffic;
}

void HistorySeries::add(const HistoryTable& table, int device, int connectType)
{
    forEachEntry(table, device, connectType, begin(), m_end,
                 [this](std::int64_t start, const Totals& traffic) { add(start, traffic); });
}

std::vector<VornControl::HistoryEntry> HistorySeries::entries() const
{
    std::vector<VornControl::HistoryEntry> entries(m_starts.size());
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        entries[i].start = m_starts[i];
        entries[i].end = i + 1 < m_starts.size() ? m_starts[i + 1] : m_end;
        entries[i].upBytes = m_totals[i].upBytes;
        entries[i].downBytes = m_totals[i].downBytes;
        entries[i].seconds = m_totals[i].seconds;
    }
    return entries;
}

int HistoryData::find(const std::string& key) const
{
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].identity.key == key)
            return int(i);
    }
    return -1;
}

Totals HistoryData::totalsSince(int device, int connectType, std::int64_t since) const
{
    // Whole days from the first midnight on, the hours before it one by one.
    const std::int64_t fromHour = PeriodCalendar::hourStart(since);
    const std::int64_t fromDay = PeriodCalendar::dayStart(since);
    // For a Tuesday 14:30 the hours from 14:00 to midnight come from `hours` and Wednesday on from
    // `days`. Within the first hour of a day both starts agree, the hour range is empty and the
    // days give everything.
    const std::int64_t firstWholeDay = fromHour == fromDay ? fromDay : PeriodCalendar::nextDayStart(fromDay);
    Totals totals;
    const auto sum = [&totals](std::int64_t, const Totals& traffic) { totals += traffic; };
    forEachEntry(hours, device, connectType, fromHour, firstWholeDay, sum);
    forEachEntry(days, device, connectType, firstWholeDay, INT64_MAX, sum);
    return totals;
}

void HistoryData::addTo(HistorySeries& series, Resolution resolution, int device, int connectType) const
{
    series.add(resolution == Resolution::Hour ? hours : days, device, connectType);
}

std::int64_t HistoryData::lastResetTime(int device, int connectType) const
{
    const auto found = resets.find({device, connectType});
    if (found != resets.end())
        return found->second;
    return device >= 0 && std::size_t(device) < devices.size() ? devices[std::size_t(device)].created : 0;
}

// Removes the hours and days of exactly this type; the entry in `resets` is left to the caller.
void HistoryData::erase(int device, int connectType)
{
    for (HistoryTable* table : {&hours, &days})
        table->erase(table->lower_bound({device, connectType, INT64_MIN}),
                     table->upper_bound({device, connectType, INT64_MAX}));
}

} // namespace vorn
