// Turns SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, a service manager,
// Ctrl+C) into the host's normal quit, so that the last traffic is written
// like at any other quit. The signal handler only writes the signal's number
// into a socket; the GUI thread reads it and emits quitRequested once. A
// second signal then does what it did before.
#ifndef QUITSIGNALS_H
#define QUITSIGNALS_H

#include <QObject>

#include <csignal>

class QSocketNotifier;

class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // One at a time; the handlers before it come back when it goes.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool isActive() const { return m_pNotifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    static void handle(int signalNumber);
    void readSignal();

    QSocketNotifier* m_pNotifier = nullptr;
    struct sigaction m_previous[3] = {};
};

#endif // QUITSIGNALS_H
