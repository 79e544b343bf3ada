#include "userfiles.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#else
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace Platform {

#ifdef Q_OS_WIN

// Windows answers for access lists only by trying: a file opened for writing (and
// closed unchanged), or a scratch file made and removed in the folder.
bool mayWriteFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    }
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/zorbel-probe-XXXXXX"));
    return probe.open();
}

UserConfigFolders userConfigFolders()
{
    QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (localAppData.isEmpty())
        localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {{}, {}, localAppData};
}

#else

namespace {

// AT_EACCESS: the effective user decides, as it does for the writes themselves
// (plain access() asks for the real user).
bool mayAccess(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

} // namespace

bool mayWriteFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return mayAccess(info.absoluteFilePath(), W_OK);
    return mayAccess(info.absolutePath(), W_OK | X_OK);
}

UserConfigFolders userConfigFolders()
{
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) {
        const passwd *entry = ::getpwuid(::geteuid());
        home = entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
    }
    return {qEnvironmentVariable("XDG_CONFIG_HOME"), home, {}, qEnvironmentVariable("XDG_CONFIG_DIRS")};
}

#endif

} // namespace Platform
