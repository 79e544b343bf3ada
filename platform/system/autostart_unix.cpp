#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

enum class Place {
    Empty,       // nothing there, or no folder to hold it
    RegularFile, // an entry the clock may replace or remove
    Other,       // a link, a FIFO, a folder: not the clock's to touch
    Unknown,     // the system would not say
};

// What is at the path itself; a link is reported, never followed.
Place placeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Place::Empty : Place::Unknown;
    return S_ISREG(st.st_mode) ? Place::RegularFile : Place::Other;
}

// Creates the folder and any missing folder above it, each for this user's eyes
// only when new, as the XDG rules ask of the configuration folder.
bool makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

const QString notRegularFile = QStringLiteral(": it is not a regular file");

QString removeEntry(const QString &path)
{
    const QString unableToRemove = QStringLiteral("Unable to remove %1").arg(nativePath(path));
    switch (placeOf(path)) {
    case Place::Empty:
        return {};
    case Place::Other:
        return unableToRemove + notRegularFile;
    case Place::RegularFile:
    case Place::Unknown:
        break;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return {};
    return unableToRemove;
}

QString writeEntry(const QString &path, const QString &executable)
{
    const QByteArray entry = autostartEntryFor(executable);
    if (entry.isEmpty())
        return QStringLiteral("Unable to start %1 at login: the path holds \"=\"").arg(nativePath(executable));
    const QString unableToWrite = QStringLiteral("Unable to write to %1").arg(nativePath(path));
    const Place place = placeOf(path);
    if (place == Place::Other)
        return unableToWrite + notRegularFile;
    if (place == Place::Unknown || !makeFolder(QFileInfo(path).absolutePath()))
        return unableToWrite;
    // A new file beside the old one, renamed over it: a crash leaves one of them
    // whole. The rename replaces whatever name is there and follows no link.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit())
        return unableToWrite;
    return {};
}

QString entryPath()
{
    return autostartEntryPathFor(userConfigFolders());
}

} // namespace

bool startsAtLogin()
{
    const QString path = entryPath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString setStartsAtLogin(bool on, const QString &executable)
{
    const QString path = entryPath();
    if (path.isEmpty())
        return on ? QStringLiteral("Unable to start the clock at login: this user has no home folder") : QString();
    return on ? writeEntry(path, executable) : removeEntry(path);
}

} // namespace Platform
