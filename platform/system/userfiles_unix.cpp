#include "userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// A folder counts as this user's when it, or where it is missing the nearest
// folder above it that exists, belongs to the user the program runs as. Root
// started with a user's HOME kept (sudo -E, su -m) must not write there: the
// files it left would be root's, and the user's own clock could no longer save.
bool belongsToThisUser(QString path)
{
    struct stat st {};
    while (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT || path == QStringLiteral("/"))
            return false;
        path = QFileInfo(path).absolutePath();
    }
    return st.st_uid == ::geteuid();
}

QString accountHome()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

} // namespace

UserConfigFolders userConfigFolders()
{
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home) || !belongsToThisUser(home))
        home = accountHome();
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && !belongsToThisUser(configHome))
        configHome.clear();
    return {configHome, home, {}, qEnvironmentVariable("XDG_CONFIG_DIRS")};
}

} // namespace Platform
