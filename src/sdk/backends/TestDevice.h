// A device whose every answer the tests set through the control surface.
#ifndef TESTDEVICE_H
#define TESTDEVICE_H

#include "VornBackend.h"
#include "control/VornSdkControl.h"

#include <map>
#include <mutex>
#include <utility>

namespace vorn {

// Answers come from what the setters stored last, and each query returns 0; the two "last" getters
// let a test check which arguments reached the device.
class TestDevice : public Backend
{
public:
    void start(EventDispatcher& dispatcher) override;
    // Tells the connection observer on the calling thread.
    void setConnected(bool connected) override;

    int getReport(int reportType, unsigned char* record, int connectType) override;
    // The figures do not depend on sinceUtc, which is only kept for lastHistoryQuery().
    int getSpecHistoryData(unsigned char* record, std::uint64_t sinceUtc) override;
    int reset(int connectType) override;
    int getCustomizeName(std::string& name) override;

    void setReport(int reportType, int connectType, const VornControl::Report& report);
    void setHistory(const VornControl::Report& report);
    void setCustomizeName(const std::string& name);
    std::uint64_t lastHistoryQuery() const;
    int lastResetConnectType() const;

private:
    mutable std::mutex m_mutex;
    // Not owned; it must outlive the calls of setConnected() that use it.
    EventDispatcher* m_dispatcher = nullptr;
    bool m_connected = false;
    // Keyed by report type, then connect type; a pair without an entry reads as zeros.
    std::map<std::pair<int, int>, VornControl::Report> m_reports;
    VornControl::Report m_history;
    std::string m_customizeName;
    std::uint64_t m_lastHistoryQuery = 0;
    int m_lastResetConnectType = -1;
};

} // namespace vorn

#endif // TESTDEVICE_H
