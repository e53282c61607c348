// Where the host reads a device's history: the active device, live, or a
// device of a history file read beside a running host.
#ifndef HISTORYSOURCE_H
#define HISTORYSOURCE_H

#include "control/VornSdkControl.h"

#include <QtGlobal>

#include <vector>

class HistorySource
{
public:
    virtual ~HistorySource() = default;
    virtual VornControl::DeviceInfo device() const = 0;
    // `count` buckets from the one that holds `from`.
    virtual std::vector<VornControl::HistoryEntry> history(VornControl::Resolution resolution, qint64 from, int count,
                                                           int connectType) const = 0;
};

// The device the SDK runs now; what it has not written yet counts.
class LiveHistory : public HistorySource
{
public:
    VornControl::DeviceInfo device() const override;
    std::vector<VornControl::HistoryEntry> history(VornControl::Resolution resolution, qint64 from, int count,
                                                   int connectType) const override;
};

// One device of a history file.
class FileHistory : public HistorySource
{
public:
    FileHistory(const VornControl::HistoryFile& file, const VornControl::DeviceInfo& device);
    VornControl::DeviceInfo device() const override { return m_device; }
    std::vector<VornControl::HistoryEntry> history(VornControl::Resolution resolution, qint64 from, int count,
                                                   int connectType) const override;

private:
    const VornControl::HistoryFile& m_file;
    VornControl::DeviceInfo m_device;
};

#endif // HISTORYSOURCE_H
