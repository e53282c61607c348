/*
 * Simulates a device's traffic by rewriting the SDK's statistics reports once a second. start
 * fills in a plausible past and runs the timer; each tick reads the reports back, adds one second
 * of traffic, stores them and fires a statistics event. The totals live in the SDK's reports, not
 * here: this object keeps only the connection flag and the second that shapes the speed curve.
 */
#include "TestDeviceTraffic.h"

#include "control/VornSdkControl.h"

#include <QDateTime>

#include <cmath>

namespace {

// Stored reports that grow with the traffic of the current connection.
const int StoredReports[] = {VORN_REPORT_DAY, VORN_REPORT_WEEK, VORN_REPORT_MONTH, VORN_REPORT_YEAR};

VornControl::Report storedReport(int reportType)
{
    // Zeroed first, so whatever the call leaves unwritten reads as 0.
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    VORN_Statistics_GetReport(reportType, record, VORN_CONNECT_TYPE_DIALUP);
    return VornControl::readReport(record);
}

VornControl::Report history()
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
    VORN_Statistics_GetSpecHistroryData(record, 0);
    return VornControl::readReport(record);
}

// Counts one second per call, which holds only while the timer's interval is 1000 ms.
void add(VornControl::Report& report, std::uint32_t up, std::uint32_t down)
{
    report.upData += up;
    report.downData += down;
    report.connectTime += 1;
}

} // namespace

TestDeviceTraffic::TestDeviceTraffic(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TestDeviceTraffic::tick);
}

void TestDeviceTraffic::start(bool connected)
{
    // A device that has been in use for a while.
    VornControl::Report lastReset;
    lastReset.lastResetTime = std::uint32_t(QDateTime::currentSecsSinceEpoch() - 12 * 24 * 3600);
    VornControl::setReport(VORN_REPORT_LAST_RESET, VORN_CONNECT_TYPE_DIALUP, lastReset);
    const std::uint64_t megabyte = 1024 * 1024;
    // One entry for each of StoredReports, in the same order. The day gets 48 MB down, 6 MB up and
    // 50331648 / 40960 = 1228 seconds.
    const std::uint64_t used[] = {48 * megabyte, 310 * megabyte, 1240 * megabyte, 9800 * megabyte};
    for (int i = 0; i < 4; ++i) {
        VornControl::Report report;
        report.downData = used[i];
        report.upData = used[i] / 8;
        report.connectTime = std::int64_t(used[i] / (40 * 1024));
        VornControl::setReport(StoredReports[i], VORN_CONNECT_TYPE_DIALUP, report);
    }
    VornControl::setHistory(storedReport(VORN_REPORT_MONTH));

    m_connected = connected;
    m_timer.start();
}

void TestDeviceTraffic::stop()
{
    m_timer.stop();
}

void TestDeviceTraffic::setConnected(bool connected)
{
    // Only the change from offline to online clears the current report; a repeated true keeps its
    // totals. The stored reports carry on across connections.
    if (connected && !m_connected)
        VornControl::setReport(VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_DIALUP, VornControl::Report());
    m_connected = connected;
    m_second = 0;
}

void TestDeviceTraffic::tick()
{
    if (m_connected) {
        ++m_second;
        // Speeds that wander the way a mobile link does.
        const double phase = m_second / 7.0;
        // The sines keep the factor between 0.6 and 2.6 here and between 0.6 and 3.8 below, so
        // neither value turns negative before the unsigned cast. With one tick a second, each
        // value is both the bytes to add and the speed.
        const auto up = std::uint32_t(24 * 1024 * (1.6 + std::sin(phase * 1.3)));
        const auto down = std::uint32_t(180 * 1024 * (2.2 + std::sin(phase) + 0.6 * std::sin(phase * 3.1)));

        VornControl::Report current = storedReport(VORN_REPORT_CURRENT);
        add(current, up, down);
        current.upSpeed = up;
        current.downSpeed = down;
        VornControl::setReport(VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_DIALUP, current);
        for (int reportType : StoredReports) {
            VornControl::Report report = storedReport(reportType);
            add(report, up, down);
            VornControl::setReport(reportType, VORN_CONNECT_TYPE_DIALUP, report);
        }
        VornControl::Report since = history();
        add(since, up, down);
        VornControl::setHistory(since);
    } else {
        // Only the speeds drop to zero; the totals of the ended connection stay readable until the
        // next one starts.
        VornControl::Report idle = storedReport(VORN_REPORT_CURRENT);
        idle.upSpeed = 0;
        idle.downSpeed = 0;
        VornControl::setReport(VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_DIALUP, idle);
    }
    VornControl::fireStatisticsEvent(m_connected, VORN_CONNECT_TYPE_DIALUP);
}
