#include "settingsrequests.h"
#include "settingschannel_unix.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A plain Unix socket: Qt's local sockets would bring in its network library,
// with Kerberos and the rest, for one line a day.
namespace {

const QByteArray request = QByteArrayLiteral("settings\n");
// How long asking may take in all, and how long the clock gives a client to
// say its line: a clock that is stuck, or a client that says nothing, holds up
// neither side for longer.
constexpr int answerMs = 1000;
constexpr int clientMs = 1000;
// Clients heard at once; more are turned away until some are done.
constexpr int clientsAtOnce = 8;

bool toAddress(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

// Waits for `events` on fd until the deadline; true when they came.
bool awaitReady(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd ready {fd, events, 0};
        const int got = poll(&ready, 1, int(deadline.remainingTime()));
        if (got >= 0 || errno != EINTR)
            return got == 1 && (ready.revents & events) != 0;
    }
}

// Whether `path` is a socket of this user's, itself and not a link to one.
bool isOwnSocket(const QByteArray &path)
{
    struct stat st;
    return lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid();
}

// Connects to this user's socket at `path` by the deadline, without blocking;
// -1 when no process of this user's listens there.
int connectTo(const QByteArray &path, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    // The socket itself, and this user's: connect() would follow a link.
    if (!toAddress(path, address) || !isOwnSocket(path))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    bool connected = false;
    while (!connected) {
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) { // where a connection takes time, as on some BSDs
            int error = 0;
            socklen_t length = sizeof error;
            connected = awaitReady(fd, POLLOUT, deadline)
                        && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            break;
        } else if ((errno == EAGAIN || errno == EINTR) && !deadline.hasExpired()) {
            // Its queue is full: the listener takes none just now. Try again shortly.
            poll(nullptr, 0, int(qMin<qint64>(20, deadline.remainingTime())));
        } else {
            break;
        }
    }
    // Checked on the connection too: the name may have changed hands since lstat.
    if (!connected || !peerIsThisUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends all of `data` by the deadline; false when the other end takes it not.
bool sendAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL: a listener that has gone is a failure here, not SIGPIPE.
        const ssize_t now = send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (now > 0)
            sent += now;
        else if (now < 0 && errno == EINTR)
            continue;
        else if (now < 0 && errno == EAGAIN && awaitReady(fd, POLLOUT, deadline))
            continue;
        else
            return false;
    }
    return true;
}

bool askAt(const QByteArray &path)
{
    const QDeadlineTimer deadline(answerMs);
    const int fd = connectTo(path, deadline);
    if (fd < 0)
        return false;
    const bool asked = sendAll(fd, request, deadline);
    close(fd);
    return asked;
}

// Whether a clock listens at `path`. It is asked nothing: a connection closed
// without a line is no request, so its dialog stays shut.
bool someoneListens(const QByteArray &path)
{
    const int fd = connectTo(path, QDeadlineTimer(answerMs));
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

// Only this user's own socket is ever removed: one left by a clock that was
// killed, which answers nobody.
void removeStaleSocket(const QByteArray &path)
{
    if (isOwnSocket(path))
        unlink(path.constData());
}

// One client's line, read as it arrives: the window's thread never waits for
// it. A client that takes too long, or says anything but the request, is let
// go with nothing done.
class RequestReader : public QObject
{
public:
    RequestReader(int client, std::function<void()> requested, QObject *parent)
        : QObject(parent), client(client), notifier(client, QSocketNotifier::Read), requested(std::move(requested))
    {
        connect(&notifier, &QSocketNotifier::activated, this, &RequestReader::readSome);
        QTimer::singleShot(clientMs, this, &RequestReader::finish);
    }

    ~RequestReader() override
    {
        notifier.setEnabled(false);
        close(client);
    }

private:
    void readSome()
    {
        char chunk[16];
        const ssize_t got = read(client, chunk, sizeof chunk);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            line.append(chunk, qsizetype(got));
        if (got > 0 && line.size() < request.size() && request.startsWith(line))
            return; // more to come
        const bool asked = line == request;
        finish();
        if (asked)
            requested();
    }

    void finish()
    {
        notifier.setEnabled(false);
        deleteLater();
    }

    const int client;
    QSocketNotifier notifier;
    const std::function<void()> requested;
    QByteArray line;
};

} // namespace

struct SettingsRequests::Listener
{
    QByteArray path;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QObject> clients; // the RequestReaders at work

    ~Listener()
    {
        notifier.reset(); // stops watching the socket before it is closed
        clients.reset();
        close(fd);
        unlink(path.constData()); // only a clock that listens removes the socket
    }
};

SettingsRequests::SettingsRequests(const QString &settingsFile, QObject *parent) : QObject(parent)
{
    const QByteArray path = SettingsChannel::socketPath(settingsFile);
    if (path.isEmpty()) {
        qWarning("Zorbel: %s is not a folder of this user's alone; \"zorbel --settings\" cannot reach this clock",
                 SettingsChannel::privateFolder().constData());
        return;
    }
    sockaddr_un address;
    if (!toAddress(path, address) || someoneListens(path)) // another clock of this user's
        return;
    removeStaleSocket(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const mode_t previous = umask(077); // the socket is this user's alone
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || listen(fd, 4) != 0) {
        if (fd >= 0)
            close(fd);
        return;
    }
    listener.reset(new Listener {path, fd, std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read),
                                 std::make_unique<QObject>()});
    QObject *const clients = listener->clients.get();
    connect(listener->notifier.get(), &QSocketNotifier::activated, this, [this, fd, clients] {
        for (;;) {
            const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0 && (errno == EINTR || errno == ECONNABORTED))
                continue;
            if (client < 0)
                return; // none waits any more
            // Only this user's own requests count; other users cannot reach the
            // folder, but a socket is checked all the same.
            if (!peerIsThisUser(client) || clients->children().size() >= clientsAtOnce) {
                close(client);
                continue;
            }
            new RequestReader(client, [this] { emit settingsRequested(); }, clients);
        }
    });
}

SettingsRequests::~SettingsRequests() = default;

bool SettingsRequests::AskRunningClock(const QString &settingsFile)
{
    return askAt(SettingsChannel::socketPath(settingsFile));
}
