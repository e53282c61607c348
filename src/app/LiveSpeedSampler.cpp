#include "LiveSpeedSampler.h"

#include "control/VornSdkControl.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLiveSpeeds, "netinfo.host.speeds", QtWarningMsg)

LiveSpeedSampler::LiveSpeedSampler(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &LiveSpeedSampler::sample);
}

void LiveSpeedSampler::start()
{
    m_timer.start();
    sample();
}

void LiveSpeedSampler::stop()
{
    m_timer.stop();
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
