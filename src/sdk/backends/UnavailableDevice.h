// Stands in when the chosen device could not be started: every call fails,
// so the host shows no figures rather than those of another device.
#ifndef VORN_UNAVAILABLEDEVICE_H
#define VORN_UNAVAILABLEDEVICE_H

#include "VornBackend.h"

namespace vorn {

class UnavailableDevice : public Backend
{
public:
    explicit UnavailableDevice(std::string reason) : m_reason(std::move(reason)) {}
    const std::string& reason() const { return m_reason; }

    int getReport(int, unsigned char*, int) override { return 1; }
    int getSpecHistoryData(unsigned char*, std::uint64_t) override { return 1; }
    int reset(int) override { return 1; }
    int getCustomizeName(std::string&) override { return 1; }
    VornControl::DeviceStatus status() const override
    {
        VornControl::DeviceStatus status;
        status.unavailableReason = m_reason;
        return status;
    }

private:
    std::string m_reason;
};

} // namespace vorn

#endif // VORN_UNAVAILABLEDEVICE_H
