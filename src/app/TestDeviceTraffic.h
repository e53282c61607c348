// Live figures for the scripted test device, which has no traffic of its
// own: once a second it adds a little traffic to the device's reports and
// raises a statistics event, while the connection is up.
#ifndef TESTDEVICETRAFFIC_H
#define TESTDEVICETRAFFIC_H

#include <QObject>
#include <QTimer>

class TestDeviceTraffic : public QObject
{
    Q_OBJECT

public:
    explicit TestDeviceTraffic(QObject* parent = nullptr);

    void start(bool connected);
    void stop();

public slots:
    void setConnected(bool connected);

private:
    void tick();

    QTimer m_timer;
    bool m_connected = false;
    int m_second = 0;
};

#endif // TESTDEVICETRAFFIC_H
