#include "ownenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString accountHome()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

// The folders the XDG rules let the environment name; a library given none
// uses its default under HOME (or, for the runtime folder, a private one).
constexpr const char *xdgFolderVariables[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                              "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};

} // namespace

bool isOwnFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    QString existing = path;
    struct stat st {};
    while (::stat(QFile::encodeName(existing).constData(), &st) != 0) {
        if (errno != ENOENT || existing == QStringLiteral("/"))
            return false;
        existing = QFileInfo(existing).absolutePath();
    }
    return st.st_uid == ::geteuid();
}

QString ownHomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    return isOwnFolder(home) ? home : accountHome();
}

void useOwnEnvironment()
{
    bool someoneElses = false;
    if (!qEnvironmentVariableIsEmpty("HOME") && !isOwnFolder(qEnvironmentVariable("HOME"))) {
        someoneElses = true;
        const QString home = accountHome();
        if (home.isEmpty())
            qunsetenv("HOME");
        else
            qputenv("HOME", QFile::encodeName(home));
    }
    for (const char *name : xdgFolderVariables) {
        if (!qEnvironmentVariableIsEmpty(name) && !isOwnFolder(qEnvironmentVariable(name))) {
            someoneElses = true;
            qunsetenv(name);
        }
    }
    // An environment kept from another user names that user's session bus too;
    // without it a library starts (or finds) one of this user's own. DISPLAY
    // and XAUTHORITY stay: they are how the clock reaches the screen at all.
    if (someoneElses)
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace Platform
