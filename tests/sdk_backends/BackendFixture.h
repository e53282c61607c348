// Shared helpers of the backend tests: local times in a fixed time zone, a
// fake /sys/class/net tree, and a recorder of the events a backend raises.
#ifndef BACKENDFIXTURE_H
#define BACKENDFIXTURE_H

#include "EventDispatcher.h"
#include "LocalTime.h"
#include "RecordFields.h"
#include "backends/VornBackend.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVector>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace fixture {

using TestTime::useCentralEuropeanTime;

// The SDK counts its seconds in std::int64_t.
inline std::int64_t localTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    return TestTime::localTime(year, month, day, hour, minute);
}

inline VornControl::Report report(vorn::Backend& backend, int reportType, int connectType = 0)
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    if (backend.getReport(reportType, record, connectType) != 0)
        qWarning("report %d failed", reportType);
    return vorn::readRecordFields(record);
}

inline VornControl::Report history(vorn::Backend& backend, std::uint64_t since)
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    backend.getSpecHistoryData(record, since);
    return vorn::readRecordFields(record);
}

// A directory standing for /sys/class/net with interfaces in it. Each
// interface added gets an index of its own, as the kernel gives it.
class FakeSysfs
{
public:
    explicit FakeSysfs(const QString& root) : m_root(root) { QDir().mkpath(root); }
    QString root() const { return m_root; }

    void addInterface(const QString& name, bool wireless = false)
    {
        QDir().mkpath(m_root + "/" + name + "/statistics");
        if (wireless)
            QDir().mkpath(m_root + "/" + name + "/wireless");
        write(name + "/ifindex", QByteArray::number(++m_lastIndex) + "\n");
        setOperstate(name, "up");
        setCounters(name, 0, 0);
    }
    void removeInterface(const QString& name) { QDir(m_root + "/" + name).removeRecursively(); }
    void setCounters(const QString& name, quint64 rxBytes, quint64 txBytes)
    {
        write(name + "/statistics/rx_bytes", QByteArray::number(rxBytes) + "\n");
        write(name + "/statistics/tx_bytes", QByteArray::number(txBytes) + "\n");
    }
    void setOperstate(const QString& name, const QByteArray& state) { write(name + "/operstate", state + "\n"); }
    // The hardware address and how it was given: 0 the one the hardware
    // came with, 1 a random one, 3 one set by the user.
    void setAddress(const QString& name, const QByteArray& address, int assignType = 0)
    {
        write(name + "/address", address + "\n");
        write(name + "/addr_assign_type", QByteArray::number(assignType) + "\n");
    }
    void setFlags(const QString& name, const QByteArray& flags) { write(name + "/flags", flags + "\n"); }
    // Megabits per second, as the kernel reports a link's speed.
    void setSpeed(const QString& name, int megabits) { write(name + "/speed", QByteArray::number(megabits) + "\n"); }
    QString counterFile(const QString& name, const char* counter) const
    {
        return m_root + "/" + name + "/statistics/" + counter;
    }

private:
    void write(const QString& relative, const QByteArray& content)
    {
        QFile file(m_root + "/" + relative);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(content);
    }

    QString m_root;
    int m_lastIndex = 0;
};

// What the SDK writes to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        if (!m_file.open())
            qFatal("no temporary file for standard error");
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// What a backend raised through its dispatcher: statistics events and
// connection changes. One recorder at a time (the callback is a plain function).
class EventRecorder
{
public:
    struct Event
    {
        bool connected = false;
        int connectType = -1;
    };

    explicit EventRecorder(vorn::EventDispatcher& dispatcher) : m_dispatcher(dispatcher)
    {
        s_current = this;
        dispatcher.registerCallback(&EventRecorder::callback);
        dispatcher.setConnectionObserver([this](bool connected) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_changes.append(connected);
        });
    }
    ~EventRecorder()
    {
        m_dispatcher.unregisterCallback(nullptr);
        m_dispatcher.setConnectionObserver(nullptr);
        s_current = nullptr;
    }

    QVector<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    QVector<bool> connectionChanges() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }
    Event lastEvent() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.isEmpty() ? Event() : m_events.last();
    }

private:
    static bool callback(int code, void* record)
    {
        if (!s_current || code != VORN_EVENT_STATISTICS || !record)
            return false;
        const auto* bytes = static_cast<const unsigned char*>(record);
        Event event;
        event.connected = bytes[VORN_EVENT_CONNECTED] != 0;
        event.connectType = static_cast<int>(VornRecord::readU32(bytes, VORN_EVENT_CONNECT_TYPE));
        std::lock_guard<std::mutex> lock(s_current->m_mutex);
        s_current->m_events.append(event);
        return true;
    }

    static inline EventRecorder* s_current = nullptr;
    vorn::EventDispatcher& m_dispatcher;
    mutable std::mutex m_mutex;
    QVector<Event> m_events;
    QVector<bool> m_changes;
};

} // namespace fixture

#endif // BACKENDFIXTURE_H
