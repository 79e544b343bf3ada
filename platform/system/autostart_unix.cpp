#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>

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
    if (const QString refusal = autostartRefusalFor(executable); !refusal.isEmpty())
        return refusal;
    const QByteArray entry = autostartEntryFor(executable);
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

// Whether the entry is a regular file of this user's that holds exactly
// `expected`. A link is not followed, and a FIFO does not keep the read waiting.
bool ownEntryHolds(const QString &path, const QByteArray &expected)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool holds = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
              && st.st_size == expected.size();
    if (holds) {
        QByteArray text(expected.size(), '\0');
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, size_t(text.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        holds = done == text.size() && text == expected;
    }
    ::close(fd);
    return holds;
}

QString entryPath()
{
    return autostartEntryPathFor(userConfigFolders());
}

} // namespace

bool startsAtLogin(const QString &executable)
{
    const QByteArray expected = autostartEntryFor(executable);
    const QString path = entryPath();
    return !expected.isEmpty() && !path.isEmpty() && ownEntryHolds(path, expected);
}

QString setStartsAtLogin(bool on, const QString &executable)
{
    const QString path = entryPath();
    if (path.isEmpty())
        return on ? QStringLiteral("Unable to start the clock at login: this user has no home folder") : QString();
    return on ? writeEntry(path, executable) : removeEntry(path);
}

} // namespace Platform
