#include "settings/inifileio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>

namespace {

IniFileContents unreadable()
{
    return {IniFileContents::State::Unreadable, {}};
}

IniFileContents tooBig(const QString &path)
{
    // Once per process: the clock reads its settings every second.
    static std::atomic_bool told = false;
    if (!told.exchange(true)) {
        qWarning("Settings file %s is larger than 1 MiB and is not used.",
                 qUtf8Printable(QDir::toNativeSeparators(path)));
    }
    return unreadable();
}

} // namespace

IniFileContents readIniFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {IniFileContents::State::Missing, {}};
    // Only a regular file: reading a FIFO or device could block or never end.
    if (!info.isFile())
        return unreadable();
    if (info.size() > maxIniFileSize)
        return tooBig(path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    // The file may grow between the size check and the read.
    QByteArray bytes = file.read(maxIniFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    if (bytes.size() > maxIniFileSize)
        return tooBig(path);
    return {IniFileContents::State::Read, std::move(bytes)};
}

QString resolvedIniPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: the write creates its target.
    return QFileInfo(info.symLinkTarget()).absoluteFilePath();
}

QString iniLockPath(const QString &resolvedPath)
{
    const QFileInfo folder(QFileInfo(resolvedPath).absolutePath());
    if (folder.isDir() && folder.isWritable())
        return resolvedPath + QStringLiteral(".lock");
    const QByteArray hash =
        QCryptographicHash::hash(resolvedPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir::tempPath() + QStringLiteral("/zorbel-settings-")
        + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

bool saveIniFile(const QString &resolvedPath, const QByteArray &bytes)
{
    QSaveFile file(resolvedPath);
    file.setDirectWriteFallback(true);
    // Unbuffered, so a short write (disk full, file size limit) shows in what
    // write() returns: a buffered QSaveFile lets the flush at commit() drop the
    // shortfall and puts a truncated file in place of the settings.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
