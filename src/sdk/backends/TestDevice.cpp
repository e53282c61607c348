#include "TestDevice.h"

#include <ctime>

namespace vorn {

int TestDevice::getReport(int reportType, unsigned char* record, int connectType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_reports.find({reportType, connectType});
    VornControl::writeReport(found == m_reports.end() ? VornControl::Report() : found->second, record);
    return 0;
}

int TestDevice::getSpecHistoryData(unsigned char* record, std::uint64_t sinceUtc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastHistoryQuery = sinceUtc;
    VornControl::writeReport(m_history, record);
    return 0;
}

int TestDevice::reset(int connectType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastResetConnectType = connectType;
    for (auto& entry : m_reports) {
        if (entry.first.second == connectType && entry.first.first != VORN_REPORT_CURRENT)
            entry.second = VornControl::Report();
    }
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
