// One host per user session. The first start holds a lock file and listens
// on a local socket, both in the user's runtime directory; a later start
// finds the lock taken, hands its arguments to the first over the socket
// and ends.
#ifndef SINGLEINSTANCE_H
#define SINGLEINSTANCE_H

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        First,    // this process is the one; it now listens
        Running,  // another host runs: hand over to it
        Unusable  // no lock can be had here; run on, alone as far as anyone knows
    };

    // `directory`: where the lock and the socket live; the user's runtime
    // directory by default.
    explicit SingleInstance(const QString& directory = defaultDirectory(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultDirectory();

    Claim claim(QString* error);
    // The second start's part: false and a message when the first does not answer.
    bool handOver(const QStringList& arguments, QString* error, int timeoutMs = 5000);

signals:
    // The arguments of a later start, the program name first.
    void argumentsReceived(const QStringList& arguments);

private:
    void onConnection();
    void read(QLocalSocket* socket);

    QString m_directory;
    QLockFile m_lock;
    QLocalServer* m_pServer = nullptr;
};

#endif // SINGLEINSTANCE_H
