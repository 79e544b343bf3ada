#include "settingschannel_unix.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only this user may use: theirs, no link (lstat), and closed to
// group and others. Whoever else could enter it could put a listener, a FIFO
// or a link where the socket belongs.
bool isUsersOwnFolder(const QByteArray &path)
{
    struct stat st;
    return path.startsWith('/') && lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// A folder in which nobody else can rename or replace what this user keeps:
// the system's or this user's, and sticky if others may write to it (as /tmp).
bool keepsEntriesInPlace(const QByteArray &path)
{
    struct stat st;
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_uid == 0 || st.st_uid == geteuid())
           && ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

QByteArray temporaryFolder()
{
    return QFile::encodeName(QDir::tempPath());
}

// The private folder, made if it is not there yet; empty when what is there
// is not this user's own.
QByteArray madePrivateFolder()
{
    const QByteArray base = temporaryFolder();
    if (!keepsEntriesInPlace(base))
        return {};
    const QByteArray folder = SettingsChannel::privateFolder();
    // Made by us just now, so ours to set: a umask may have taken bits we need.
    if (mkdir(folder.constData(), 0700) == 0)
        chmod(folder.constData(), 0700);
    return isUsersOwnFolder(folder) ? folder : QByteArray();
}

QByteArray channelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isUsersOwnFolder(runtime))
        return runtime;
    return madePrivateFolder();
}

} // namespace

QByteArray SettingsChannel::privateFolder()
{
    return temporaryFolder() + "/zorbel-" + QByteArray::number(geteuid());
}

// One name per settings file: two copies with files of their own each reach
// their own clock.
QByteArray SettingsChannel::socketPath(const QString &settingsFile)
{
    const QByteArray folder = channelFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray who = QFileInfo(settingsFile).absoluteFilePath().toUtf8() + '\0' + QByteArray::number(geteuid());
    return folder + "/zorbel-" + QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(24);
}
