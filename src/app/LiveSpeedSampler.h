// Reads the device's live speeds once a second for the tray icon's tool tip.
// Only reads: the counting and storing stay with the device and the plug-in.
#ifndef LIVESPEEDSAMPLER_H
#define LIVESPEEDSAMPLER_H

#include <QObject>
#include <QTimer>

class LiveSpeedSampler : public QObject
{
    Q_OBJECT

public:
    explicit LiveSpeedSampler(QObject* parent = nullptr);

    void start();
    void stop();

signals:
    void sampled(quint32 upSpeed, quint32 downSpeed);

private:
    void sample();

    QTimer m_timer;
};

#endif // LIVESPEEDSAMPLER_H
