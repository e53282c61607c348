/*
 * Forwards history requests to the SDK's active device or to one device of an opened history file.
 */
#include "HistorySource.h"

VornControl::DeviceInfo LiveHistory::device() const
{
    return VornControl::activeDevice();
}

std::vector<VornControl::HistoryEntry> LiveHistory::history(VornControl::Resolution resolution, qint64 from, int count,
                                                            int connectType) const
{
    return VornControl::activeHistory(resolution, from, count, connectType);
}

// The file is kept by reference and has to outlive this object; the device is copied.
FileHistory::FileHistory(const VornControl::HistoryFile& file, const VornControl::DeviceInfo& device)
    : m_file(file)
    , m_device(device)
{
}

std::vector<VornControl::HistoryEntry> FileHistory::history(VornControl::Resolution resolution, qint64 from, int count,
                                                            int connectType) const
{
    // The stored identifier narrows the file's history to this device.
    return m_file.history(m_device.id, resolution, from, count, connectType);
}
