// A device with nothing to count: every report and history comes back empty,
// a reset succeeds and it has no name of its own. A test derives from it to
// record what the host hands a device.
#ifndef SILENTDEVICE_H
#define SILENTDEVICE_H

#include "backends/VornBackend.h"

#include <cstdint>
#include <string>

class SilentDevice : public vorn::Backend
{
public:
    int getReport(int, unsigned char*, int) override { return 0; }
    int getSpecHistoryData(unsigned char*, std::uint64_t) override { return 0; }
    int reset(int) override { return 0; }
    int getCustomizeName(std::string& name) override
    {
        name.clear();
        return 0;
    }
};

#endif // SILENTDEVICE_H
