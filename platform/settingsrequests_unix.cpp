#include "settingsrequests.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A plain Unix socket: Qt's local sockets would bring in its network library,
// with Kerberos and the rest, for one line a day.
namespace {

const QByteArray request = QByteArrayLiteral("settings\n");
constexpr int answerMs = 1000;

// One name per user and settings file: two users, or two copies with files of
// their own, each reach their own clock.
QByteArray socketPath(const QString &settingsFile)
{
    const QByteArray who = QFileInfo(settingsFile).absoluteFilePath().toUtf8() + '\0'
                           + QByteArray::number(geteuid());
    const QString name = QStringLiteral("zorbel-")
                         + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(24));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo folder(runtime);
    const bool ownRuntime = folder.isAbsolute() && folder.isDir() && folder.ownerId() == geteuid();
    return QFile::encodeName(QDir(ownRuntime ? runtime : QDir::tempPath()).filePath(name));
}

bool toAddress(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Connects to the socket at `path`; -1 when nobody listens there.
int connectTo(const QByteArray &path)
{
    sockaddr_un address;
    if (!toAddress(path, address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool askAt(const QByteArray &path)
{
    const int fd = connectTo(path);
    if (fd < 0)
        return false;
    const bool asked = write(fd, request.constData(), size_t(request.size())) == request.size();
    close(fd);
    return asked;
}

// Whether a clock listens at `path`. It is asked nothing: a connection closed
// without a line is no request, so its dialog stays shut.
bool someoneListens(const QByteArray &path)
{
    const int fd = connectTo(path);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

// Only this user's own socket is ever removed: one left by a clock that was
// killed, which answers nobody.
void removeStaleSocket(const QByteArray &path)
{
    struct stat st;
    if (lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid())
        unlink(path.constData());
}

// The one line a client sends, from this user only.
bool readRequest(int client)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid())
        return false;
    pollfd ready {client, POLLIN, 0};
    char line[16] = {};
    return poll(&ready, 1, answerMs) == 1 && read(client, line, sizeof line) == request.size()
           && QByteArray(line, request.size()) == request;
}

} // namespace

struct SettingsRequests::Listener
{
    QByteArray path;
    int fd = -1;
};

SettingsRequests::SettingsRequests(const QString &settingsFile, QObject *parent) : QObject(parent)
{
    const QByteArray path = socketPath(settingsFile);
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
    listener.reset(new Listener {path, fd});
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] {
        const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const bool asked = readRequest(client);
        close(client);
        if (asked)
            emit settingsRequested();
    });
}

// Only a clock that listens removes the socket: the name is another's otherwise.
SettingsRequests::~SettingsRequests()
{
    if (!listener)
        return;
    close(listener->fd);
    unlink(listener->path.constData());
}

bool SettingsRequests::AskRunningClock(const QString &settingsFile)
{
    return askAt(socketPath(settingsFile));
}
