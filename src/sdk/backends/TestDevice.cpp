/*
 * Keeps scripted reports, a history record and a name behind one mutex and answers the device
 * queries from them, remembering what the last history query and reset asked for. Setters and
 * queries may therefore run on different threads. Only a connection change is passed on, through
 * the dispatcher that start() stored.
 */
#include "TestDevice.h"
#include "EventDispatcher.h"
#include "RecordFields.h"

#include <ctime>

namespace vorn {

void TestDevice::start(EventDispatcher& dispatcher)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dispatcher = &dispatcher;
}

void TestDevice::setConnected(bool connected)
{
    EventDispatcher* dispatcher = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A repeated state ends here, so a first setConnected(false) notifies nobody.
        if (connected == m_connected)
            return;
        m_connected = connected;
        dispatcher = m_dispatcher;
    }
    // Called after the lock is released: an observer that queries this device from the
    // notification would otherwise deadlock on the mutex. Before start() the change is only
    // stored.
    if (dispatcher)
        dispatcher->notifyConnection(connected);
}

int TestDevice::getReport(int reportType, unsigned char* record, int connectType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_reports.find({reportType, connectType});
    // find() rather than operator[], so that asking for an unset pair adds no entry.
    writeRecordFields(found == m_reports.end() ? VornControl::Report() : found->second, record);
    return 0;
}

int TestDevice::getSpecHistoryData(unsigned char* record, std::uint64_t sinceUtc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastHistoryQuery = sinceUtc;
    writeRecordFields(m_history, record);
    return 0;
}

int TestDevice::reset(int connectType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastResetConnectType = connectType;
    for (auto& entry : m_reports) {
        // With connectType 0 this zeroes {VORN_REPORT_DAY, 0} but keeps {VORN_REPORT_CURRENT, 0}
        // and everything under connect type 1.
        if (entry.first.second == connectType && entry.first.first != VORN_REPORT_CURRENT)
            entry.second = VornControl::Report();
    }
    // Must follow the loop, which would zero the time again; operator[] creates the entry if none
    // was set.
    m_reports[{VORN_REPORT_LAST_RESET, connectType}].lastResetTime = static_cast<std::uint32_t>(std::time(nullptr));
    return 0;
}

int TestDevice::getCustomizeName(std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    name = m_customizeName;
    return 0;
}

void TestDevice::setReport(int reportType, int connectType, const VornControl::Report& report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports[{reportType, connectType}] = report;
}

void TestDevice::setHistory(const VornControl::Report& report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_history = report;
}

void TestDevice::setCustomizeName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_customizeName = name;
}

std::uint64_t TestDevice::lastHistoryQuery() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastHistoryQuery;
}

int TestDevice::lastResetConnectType() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastResetConnectType;
}

} // namespace vorn
