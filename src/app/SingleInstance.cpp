/*
 * Decides by a lock file which process is the first and passes later command lines to it over a
 * local socket. claim takes the lock and, having it, starts to listen; from then on the event loop
 * drives onConnection and read, which end in argumentsReceived. A process that finds the lock
 * taken calls handOver, which blocks until a one-byte answer arrives or its time is up. Both sides
 * share the socket path, the greeting and the stream version, so these must change together.
 */
#include "SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "netinfo.host.instance", QtWarningMsg)

namespace {

// Every message begins so; the arguments follow, each ended by a NUL.
const QByteArray Greeting = QByteArrayLiteral("netinfo-host arguments\n");
const char Accepted = 'A';
// More than any command line needs; a peer that sends more is not a host.
const qint64 MaxMessage = 64 * 1024;

QString socketPath(const QString& directory)
{
    return directory + QStringLiteral("/netinfo-host.socket");
}

// Only the user's own processes may hand over; the directory is the user's,
// this holds even where it is not.
bool peerIsThisUser(const QLocalSocket* socket)
{
    // The kernel reports the user id the peer had when it connected. A failed query counts as
    // another user.
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& directory, QObject* parent)
    : QObject(parent)
    , m_directory(directory)
    , m_lock(directory + QStringLiteral("/netinfo-host.lock"))
{
    // The lock is held for the whole run: only a dead holder makes it stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    // This runs before m_lock is destroyed, so the socket is gone before the lock is free. The
    // other way round, closing could remove the socket of a host that had just taken the lock.
    if (m_pServer) {
        m_pServer->close();
        delete m_pServer;
    }
}

QString SingleInstance::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Claim SingleInstance::claim(QString* error)
{
    if (m_directory.isEmpty() || !QDir().mkpath(m_directory)) {
        *error = QStringLiteral("No runtime directory for the host's lock.");
        return Claim::Unusable;
    }
    // Does not wait. Only LockFailedError means that another process holds the lock; other errors,
    // such as a missing permission, make the directory unusable.
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return Claim::Running;
        *error = QStringLiteral("Cannot create the lock file in %1.").arg(QDir::toNativeSeparators(m_directory));
        return Claim::Unusable;
    }
    // Holding the lock, a socket left by a host that died is ours to replace.
    const QString path = socketPath(m_directory);
    QLocalServer::removeServer(path);
    m_pServer = new QLocalServer;
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(path)) {
        *error = QStringLiteral("Cannot listen on %1: %2").arg(path, m_pServer->errorString());
        return Claim::Unusable;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return Claim::First;
}

bool SingleInstance::handOver(const QStringList& arguments, QString* error, int timeoutMs)
{
    // One deadline covers connecting, writing and waiting for the answer. The floor of 1 ms in the
    // waits keeps their argument positive, as -1 would wait without end.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first host may still be on its way to listening.
    for (;;) {
        socket.connectToServer(socketPath(m_directory));
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired()) {
            *error = QStringLiteral("Another netinfo-host is running but does not answer.");
            return false;
        }
        // A refused connection fails at once, so without this pause the loop would spin until the
        // deadline.
        QThread::msleep(100);
    }
    QByteArray message = Greeting;
    for (const QString& argument : arguments)
        message += argument.toUtf8() + '\0';
    // The stream puts the length before the bytes, which lets read tell a partial message from a
    // whole one.
    QDataStream frame(&socket);
    frame.setVersion(QDataStream::Qt_5_15);
    frame << message;
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) {
    }
    char answer = 0;
    while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
    }
    if (socket.read(&answer, 1) != 1 || answer != Accepted) {
        *error = QStringLiteral("Another netinfo-host is running but did not take the arguments.");
        return false;
    }
    return true;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            qCWarning(lcInstance) << "refused a connection from another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Data may have arrived before readyRead was connected, and no further signal need follow.
        // With nothing there yet, read simply returns.
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > MaxMessage + 4) {
        qCWarning(lcInstance) << "dropped an oversized message";
        socket->abort();
        return;
    }
    QDataStream frame(socket);
    frame.setVersion(QDataStream::Qt_5_15);
    // An incomplete message is rolled back, so its bytes stay in the socket and the next readyRead
    // decodes from the start again.
    frame.startTransaction();
    QByteArray message;
    frame >> message;
    if (!frame.commitTransaction())
        return; // the rest is on its way
    if (!message.startsWith(Greeting) || !message.endsWith('\0')) {
        qCWarning(lcInstance) << "dropped a message that is not a host's";
        socket->abort();
        return;
    }
    QStringList arguments;
    // "a", NUL, "b", NUL splits into "a", "b" and an empty tail, which the loop leaves out. An
    // empty argument in between is kept.
    const QList<QByteArray> parts = message.mid(Greeting.size()).split('\0');
    for (int i = 0; i + 1 < parts.size(); ++i)
        arguments.append(QString::fromUtf8(parts.at(i)));
    // Answered before the signal, so that the work of connected slots does not use up the sender's
    // deadline.
    socket->write(&Accepted, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit argumentsReceived(arguments);
}
