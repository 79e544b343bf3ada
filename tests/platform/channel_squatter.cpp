// Another user who squats the name of a user's settings channel: the tests
// start it as root, and it becomes that user before it does anything.
//
//   channel_squatter UID:GID reach FOLDER      exit 0 when this user may create things in FOLDER
//   channel_squatter UID:GID hold PATH SECONDS listens at PATH with a full queue and never accepts
//   channel_squatter UID:GID listen PATH       accepts everyone at PATH and never says a word
//   channel_squatter UID:GID fifo PATH         makes a FIFO at PATH
//   channel_squatter UID:GID file PATH         makes a plain file at PATH
//   channel_squatter UID:GID link PATH TARGET  makes PATH a link to TARGET
//   channel_squatter UID:GID folder PATH MODE  makes a folder at PATH with MODE (octal)
//   channel_squatter UID:GID ask PATH          connects to PATH and sends the request line
//
// Each prints "ready" once it is in place; the listeners go on until they are
// killed or their parent ends ("hold" at most SECONDS, so that a clock stuck
// on it shows as late instead of hanging its test for good).
// Exit codes: 0 done, 1 refused, 3 the user could not be become.

#include "unprivileged.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

int ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
    return 0;
}

sockaddr_un addressOf(const char *path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

int listening(const char *path, int backlog)
{
    const sockaddr_un address = addressOf(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || chmod(path, 0777) != 0 || listen(fd, backlog) != 0) {
        std::perror(path);
        return -1;
    }
    return fd;
}

// A listener whose queue it fills itself, so a blocking connect waits for good.
int hold(const char *path, int seconds)
{
    const int fd = listening(path, 0);
    if (fd < 0)
        return 1;
    const sockaddr_un address = addressOf(path);
    for (;;) {
        const int queued = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(queued, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            break; // EAGAIN: the queue is full
    }
    ready();
    const time_t end = time(nullptr) + seconds;
    while (time(nullptr) < end)
        sleep(1);
    return 0;
}

// Accepts every connection and keeps it open, reading nothing.
int listenSilently(const char *path)
{
    const int fd = listening(path, 16);
    if (fd < 0)
        return 1;
    ready();
    std::vector<int> held;
    for (;;) {
        const int client = accept(fd, nullptr, nullptr);
        if (client >= 0)
            held.push_back(client);
    }
}

int ask(const char *path)
{
    const sockaddr_un address = addressOf(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        std::perror(path);
        return 1;
    }
    const bool sent = send(fd, "settings\n", 9, MSG_NOSIGNAL) == 9;
    close(fd);
    return sent ? ready() : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 1;
    if (!becomeUser(QString::fromLocal8Bit(argv[1])))
        return 3;
    // Gone with its test, even one that crashed; set after the change of user, which clears it.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 0;

    const QByteArray command = argv[2];
    const char *path = argv[3];
    const char *argument = argc > 4 ? argv[4] : "";
    if (command == "reach")
        return access(path, W_OK | X_OK) == 0 ? 0 : 1;
    if (command == "hold")
        return hold(path, std::atoi(argument));
    if (command == "listen")
        return listenSilently(path);
    if (command == "ask")
        return ask(path);
    bool made = false;
    if (command == "fifo")
        made = mkfifo(path, 0666) == 0;
    else if (command == "file")
        made = close(open(path, O_WRONLY | O_CREAT | O_EXCL, 0666)) == 0;
    else if (command == "link")
        made = symlink(argument, path) == 0;
    else if (command == "folder")
        made = mkdir(path, 0700) == 0 && chmod(path, mode_t(std::strtol(argument, nullptr, 8))) == 0;
    if (!made) {
        std::perror(path);
        return 1;
    }
    return ready();
}
