#include "inifileio.h"

#include "inifileio_windows.h"
#include "inijournal.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>

#include <io.h>
#include <windows.h>

namespace {

// Windows lets no process replace a file that another holds open, nor open a
// file for the moment another replaces it; and readers of the settings file
// (another copy of the clock reading it every second, a writer checking its value
// before it takes the lock) open it without the write lock. Either refusal lasts
// about as long as a read or a rename, well under a millisecond; one that lasts
// sharingRetryTime is for good.
constexpr std::chrono::milliseconds sharingRetryTime{500};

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

IniFileContents readOnce(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {IniFileContents::State::Missing, {}};
    // Only a regular file: reading a device could block or never end.
    if (!info.isFile())
        return unreadable();
    // Bigger than a settings file only while a write in place is under way.
    const qint64 limit = IniJournal::largestWithPending(maxIniFileSize);
    if (info.size() > limit)
        return tooBig(path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    // The file may grow between the size check and the read.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    // What a writer would start from (see the Unix reader).
    bytes = IniJournal::settledContents(bytes);
    if (bytes.size() > maxIniFileSize)
        return tooBig(path);
    return {IniFileContents::State::Read, std::move(bytes)};
}

// Whether a read that failed may succeed in a moment: the file is being
// replaced (a sharing violation), or it opens by now and is a settings file.
// Anything else (a folder, a file too big, no right to read it) stays as it is.
bool refusedForAMoment(const QString &path)
{
    const std::wstring name = path.toStdWString();
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    const QFileInfo info(path);
    return info.isFile() && info.size() <= maxIniFileSize;
}

void pauseBriefly()
{
    QThread::msleep(1 + QRandomGenerator::global()->bounded(3));
}

bool writeAt(QFile &file, qint64 at, const QByteArray &bytes)
{
    return file.seek(at) && file.write(bytes) == bytes.size() && file.flush();
}

// Puts what was written on the disk itself, not only in the system's cache:
// QFile's flush() empties Qt's own buffer and no more. QFile's handle() is a C
// runtime descriptor made over the file's own HANDLE.
bool flushToDisk(QFile &file)
{
    const int descriptor = file.handle();
    if (descriptor == -1)
        return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
}

// The new contents over the file's head, on the disk before the file is cut to
// their length, and the cut on the disk before the save counts as done.
bool settleInPlace(QFile &file, const QByteArray &contents)
{
    return writeAt(file, 0, contents) && flushToDisk(file) && file.resize(contents.size()) && flushToDisk(file);
}

// For a folder that allows no new file: the file is changed where it is, with a
// pending copy of the new contents at its end first (see inijournal.h), so a
// writer killed half way leaves the old contents or the new ones. Each step is
// on the disk before the next begins, so a power cut leaves them too. A full
// disk can only refuse the copy, and cutting the file back to its old length
// undoes that.
bool overwriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    QByteArray onDisk = file.readAll();
    if (auto pending = IniJournal::pendingContents(onDisk)) {
        if (!settleInPlace(file, *pending))
            return false;
        onDisk = *std::move(pending);
    }
    const qint64 oldSize = onDisk.size();
    if (!writeAt(file, oldSize, IniJournal::pendingTail(oldSize, bytes)) || !flushToDisk(file)) {
        file.resize(oldSize);
        return false;
    }
    return settleInPlace(file, bytes);
}

bool saveIniFile(const QString &resolvedPath, const QByteArray &bytes)
{
    QSaveFile file(resolvedPath);
    // Unbuffered, so a short write (disk full) shows in what write() returns: a
    // buffered QSaveFile lets the flush at commit() drop the shortfall and puts a
    // truncated file in place of the settings.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QFileInfo(resolvedPath).isFile() && overwriteInPlace(resolvedPath, bytes);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // commit() puts the new file on the disk (FlushFileBuffers) before it takes
    // the old one's name.
    return file.commit();
}

bool saveIniFileRetrying(const QString &resolvedPath, const QByteArray &bytes)
{
    const QDeadlineTimer deadline(sharingRetryTime);
    while (!saveIniFile(resolvedPath, bytes)) {
        if (deadline.hasExpired())
            return false;
        pauseBriefly();
    }
    return true;
}

} // namespace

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

IniWriteLock::IniWriteLock(const QString &lockPath) : lockPath(lockPath), lock(lockPath)
{
    lock.setStaleLockTime(int(staleAfter.count()));
}

bool IniWriteLock::acquire(std::chrono::milliseconds timeout)
{
    // QLockFile's own waiting doubles its pause from 100 ms, which makes busy
    // writers queue for seconds; writes hold the lock for milliseconds, so poll
    // briefly, with a little jitter so two waiters do not stay in step.
    const QDeadlineTimer deadline(timeout);
    forever {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        if (isAbandonedWhileEmpty())
            lock.removeStaleLockFile();
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
    }
}

// A writer killed between creating the lock file and writing its process ID
// into it leaves an empty file, which QLockFile would take over only after
// staleAfter: every save until then fails. A live writer fills the file within
// microseconds, so one still empty after emptyGrace is abandoned. Removal itself
// is safe even then: it needs the holder's own file lock, which no live writer
// gives up.
bool IniWriteLock::isAbandonedWhileEmpty() const
{
    qint64 pid = 0;
    QString hostName, appName;
    if (lock.getLockInfo(&pid, &hostName, &appName))
        return false;
    const QFileInfo file(lockPath);
    return file.exists()
        && file.lastModified().msecsTo(QDateTime::currentDateTime()) > emptyGrace.count();
}

IniFileContents readIniFile(const QString &path)
{
    IniFileContents contents = readOnce(path);
    const QDeadlineTimer deadline(sharingRetryTime);
    while (contents.state == IniFileContents::State::Unreadable && !deadline.hasExpired()
           && refusedForAMoment(path)) {
        pauseBriefly();
        contents = readOnce(path);
    }
    return contents;
}

bool updateIniFile(const QString &path, const QString &seed, IniFileOwner owner, const IniChange &change)
{
    const QString target = resolvedIniPath(path);
    // A per-user file may be the first thing in its folder. The folder comes
    // first, before the lock: the lock lives beside the file only when the folder
    // exists, and every writer must pick the same lock.
    if (owner == IniFileOwner::ThisUser && !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    IniWriteLock lock(iniLockPath(target));
    if (!lock.acquire())
        return false;

    // The file as it is now, under the lock; still missing, it starts from the
    // seed's bytes of this moment.
    IniFileContents latest = readIniFile(target);
    if (latest.state == IniFileContents::State::Missing && !seed.isEmpty())
        latest.bytes = readIniFile(seed).bytes;
    if (latest.state == IniFileContents::State::Unreadable)
        return false;
    const auto updated = change(IniJournal::settledContents(latest.bytes));
    if (!updated)
        return true;
    // A file past the size limit would read as defaults from then on.
    return updated->size() <= maxIniFileSize && saveIniFileRetrying(target, *updated);
}

// Windows answers for access lists only by trying: a file opened for writing (and
// closed unchanged), or a scratch file made and removed in the folder.
bool mayWriteIniFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    }
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/zorbel-probe-XXXXXX"));
    return probe.open();
}

// A folder the user may create files in is theirs: Windows gives a user's own
// folders to them, and an installed copy's to the administrators.
bool liesInOwnFolder(const QString &path)
{
    QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/zorbel-probe-XXXXXX"));
    return probe.open();
}
