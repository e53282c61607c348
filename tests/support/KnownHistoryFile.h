// Where a test keeps a history of known traffic and how it reads it back: a
// file in a directory of its own, written with KnownHistory, then opened as
// the host's history window opens it, on the first device in it.
#ifndef KNOWNHISTORYFILE_H
#define KNOWNHISTORYFILE_H

#include "control/VornSdkControl.h"

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

class KnownHistoryFile
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.filePath(QStringLiteral("history.db")); }

    // Once the rows are written; false, and why, when the file does not open
    // or names no device.
    bool open(std::string* error)
    {
        if (!m_file.open(path().toStdString(), error))
            return false;
        const std::vector<VornControl::DeviceInfo> devices = m_file.devices();
        if (devices.empty()) {
            *error = "the history names no device";
            return false;
        }
        m_device = devices.front();
        return true;
    }

    const VornControl::HistoryFile& file() const { return m_file; }
    const VornControl::DeviceInfo& device() const { return m_device; }

private:
    QTemporaryDir m_dir;
    VornControl::HistoryFile m_file;
    VornControl::DeviceInfo m_device;
};

#endif // KNOWNHISTORYFILE_H
