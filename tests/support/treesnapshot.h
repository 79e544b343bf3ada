#pragma once

#include "testfiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

// Everything under root: kind, mode, owner, group, size, modification time, a
// hash of the bytes of each regular file and where each link points. Equal
// snapshots: nothing written, added, removed or handed to someone else. A
// folder's own time is left out: a write's temporary file comes and goes there.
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
        if (S_ISREG(st.st_mode)) {
            entry += u' ' + QString::fromLatin1(
                QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex());
        } else if (S_ISLNK(st.st_mode)) {
            entry += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}
#endif
