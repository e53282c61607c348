#include "LiveSpeedSampler.h"

#include "control/VornSdkControl.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLiveSpeeds, "netinfo.host.speeds", QtWarningMsg)

LiveSpeedSampler::LiveSpeedSampler(QObject* parent)
    : QObject(parent)
{
}

LiveSpeedSampler::~LiveSpeedSampler()
{
    stop();
}

void LiveSpeedSampler::start()
{
    // Told on the SDK's thread; the report is read in the GUI thread. Queued
    // by name, as the host's other observers are: the call then carries no
    // functor that the SDK's thread builds and the GUI thread frees.
    VornControl::setStatisticsObserver([this] { QMetaObject::invokeMethod(this, "sample", Qt::QueuedConnection); });
    m_bStarted = true;
    sample();
}

void LiveSpeedSampler::stop()
{
    // Returns when no call of the observer runs: none reaches this object afterwards.
    if (m_bStarted)
        VornControl::setStatisticsObserver({});
    m_bStarted = false;
}

void LiveSpeedSampler::sample()
{
    unsigned char record[VORN_STATISTICS_RECORD_SIZE];
    // The tool tip is about the mobile-broadband connection.
    if (VORN_Statistics_GetReport(VORN_REPORT_CURRENT, record, VORN_CONNECT_TYPE_DIALUP) != 0) {
        qCDebug(lcLiveSpeeds) << "the device gave no live report";
        return;
    }
    const VornControl::Report report = VornControl::readReport(record);
    emit sampled(report.upSpeed, report.downSpeed);
}
