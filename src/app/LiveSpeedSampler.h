// Reads the device's live speeds after each of its statistics events, for
// the tray icon's tool tip: in step with the window's figures, and with no
// timer of its own to wake the host. Only reads: the counting and storing
// stay with the device and the plug-in.
#ifndef LIVESPEEDSAMPLER_H
#define LIVESPEEDSAMPLER_H

#include <QObject>

class LiveSpeedSampler : public QObject
{
    Q_OBJECT

public:
    explicit LiveSpeedSampler(QObject* parent = nullptr);
    ~LiveSpeedSampler() override;

    // The SDK has one reader of its events besides the plug-in: this one.
    void start();
    void stop();

signals:
    void sampled(quint32 upSpeed, quint32 downSpeed);

private slots:
    void sample();

private:

    bool m_bStarted = false;
};

#endif // LIVESPEEDSAMPLER_H
