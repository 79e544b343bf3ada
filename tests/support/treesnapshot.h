#pragma once

#include "testfiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Everything under root, one line an entry, sorted. Equal snapshots: nothing
// written, added, removed or handed to someone else. A folder's own time is left
// out: a write's temporary file comes and goes there.

inline QString sha1Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

#ifdef Q_OS_UNIX
// A regular file's bytes, a write-only one's too: it is made readable by its
// owner for a moment, then its mode is put back (a refused write must be seen to
// leave even the bytes it could not read alone).
inline QByteArray bytesOfFile(const QString &path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    if (access(name.constData(), R_OK) == 0 || chmod(name.constData(), (mode & 07777) | S_IRUSR) != 0)
        return fileBytes(path);
    const QByteArray bytes = fileBytes(path);
    chmod(name.constData(), mode & 07777);
    return bytes;
}

// Kind and mode, owner, group, size, modification time, a hash of the bytes of
// each regular file and where each link points.
inline QStringList treeSnapshot(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString entry = QStringLiteral("%1 %2 %3:%4").arg(path).arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_gid);
        if (!S_ISDIR(st.st_mode))
            entry += QStringLiteral(" %1 %2.%3").arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode))
            entry += u' ' + sha1Of(bytesOfFile(path, st.st_mode));
        else if (S_ISLNK(st.st_mode))
            entry += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
        entries << entry;
    }
    entries.sort();
    return entries;
}
#else
// Windows has no owners, links or pipes to tell apart here: kind, the
// permissions Qt sees, and of each file its size, time and bytes.
inline QStringList treeSnapshot(const QString &root)
{
    // The "user" bits say what this process may do, not what the file's mode is.
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        QString entry = info.filePath() + (info.isDir() ? QStringLiteral(" dir ") : QStringLiteral(" file "))
            + QString::number(int(info.permissions() & ~userBits), 16);
        if (info.isFile()) {
            entry += QStringLiteral(" %1 %2 ").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                + sha1Of(fileBytes(info.filePath()));
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}
#endif
