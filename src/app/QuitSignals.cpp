#include "QuitSignals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcQuitSignals, "netinfo.host.signals", QtWarningMsg)

namespace {

const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// [0] written by the handler, [1] read by the GUI thread.
int s_socket[2] = {-1, -1};

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (s_socket[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_socket) != 0) {
        qCWarning(lcQuitSignals) << "cannot watch for quit signals; SIGTERM and SIGHUP end the host without its quit path";
        return;
    }
    m_pNotifier = new QSocketNotifier(s_socket[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

QuitSignals::~QuitSignals()
{
    if (!m_pNotifier)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    delete m_pNotifier;
    m_pNotifier = nullptr;
    ::close(s_socket[0]);
    ::close(s_socket[1]);
    s_socket[0] = s_socket[1] = -1;
}

void QuitSignals::handle(int signalNumber)
{
    // Only what is safe in a signal handler.
    const int savedErrno = errno;
    const char number = static_cast<char>(signalNumber);
    if (::write(s_socket[0], &number, 1) < 0) {
        // The socket is full: a quit is on its way anyway.
    }
    errno = savedErrno;
}

void QuitSignals::readSignal()
{
    char number = 0;
    bool heard = false;
    while (::read(s_socket[1], &number, 1) == 1)
        heard = true;
    if (!heard)
        return;
    // A second signal does what it did before: the way out of a quit that hangs.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    qCInfo(lcQuitSignals) << "quitting on signal" << int(number);
    emit quitRequested(int(number));
}
