#include "inifileio.h"

#include "inijournal.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a writer waits for another to finish before it gives up: writes hold
// the lock for milliseconds.
constexpr int lockTimeoutMs = 3000;
// How long a reader waits for a write in progress: it reads every second.
constexpr int readerPatienceMs = 50;
// A temporary copy of the file untouched this long belongs to a dead save.
constexpr time_t deadTemporaryAge = 10;

class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : fd(fd) {}
    Fd(Fd &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }
    bool valid() const { return fd >= 0; }

private:
    int fd = -1;
};

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's rule for links in sticky folders (protected_symlinks), applied
// everywhere: a link is followed only when this user or the folder's owner made
// it. Anyone else who may write the folder could point it at this user's files.
bool isTrustedLink(const struct stat &link, const struct stat &folder)
{
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// As many links as the kernel follows in one path.
constexpr int maxLinksFollowed = 40;

// Folders are held open on the way without being read: a folder this user may
// only pass through can still be walked.
#if defined(O_PATH)
constexpr int walkFlags = O_PATH;
#elif defined(O_SEARCH)
constexpr int walkFlags = O_SEARCH;
#else
constexpr int walkFlags = O_RDONLY;
#endif

Fd openFolderAt(int folder, const char *name)
{
    return Fd(::openat(folder, name, walkFlags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

enum class Found { File, Missing, Refused };

// Where the settings path leads: the folder the file lies in, held open, and the
// file's name there, which is no link. Found::File when something is there,
// Missing when nothing is (a write would create it, in folder; no folder when one
// on the way is missing or a file), Refused when the path may not be followed.
struct Located
{
    Found found = Found::Refused;
    Fd folder;
    QByteArray name;
};

// The path is taken one name at a time, each from a folder held open, so that
// nothing can be swapped in between the check of a name and its use; every link
// on the way, to a folder or to the file, must be trusted where it lies (a
// trusted link is no licence to follow the untrusted ones it leads to), and a
// relative target is taken from the link's own folder, as the kernel does.
Located locate(const QByteArray &path)
{
    Fd folder = openFolderAt(AT_FDCWD, path.startsWith('/') ? "/" : ".");
    if (!folder.valid())
        return {};
    QList<QByteArray> names = path.split('/');
    std::reverse(names.begin(), names.end()); // the next name last
    int linksFollowed = 0;
    while (!names.isEmpty()) {
        const QByteArray name = names.takeLast();
        if (name.isEmpty() || name == ".")
            continue;
        const bool isLast = std::none_of(names.cbegin(), names.cend(),
                                         [](const QByteArray &n) { return !n.isEmpty() && n != "."; });
        if (name == "..") {
            // Never a link; the way up from where this walk is, as the kernel goes.
            folder = openFolderAt(folder.get(), "..");
            if (!folder.valid())
                return {};
            continue;
        }
        struct stat st {};
        if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return {};
            return isLast ? Located{Found::Missing, std::move(folder), name} : Located{Found::Missing, Fd(), {}};
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat here {};
            if (++linksFollowed > maxLinksFollowed || ::fstat(folder.get(), &here) != 0 || !isTrustedLink(st, here))
                return {};
            QByteArray target(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(folder.get(), name.constData(), target.data(), size_t(target.size()));
            if (length <= 0 || length >= target.size())
                return {};
            target.truncate(length);
            if (target.startsWith('/')) {
                folder = openFolderAt(AT_FDCWD, "/");
                if (!folder.valid())
                    return {};
            }
            QList<QByteArray> targetNames = target.split('/');
            std::reverse(targetNames.begin(), targetNames.end());
            names += targetNames;
            continue;
        }
        if (isLast)
            return {Found::File, std::move(folder), name};
        // A file where a folder should be: no settings file can be there.
        if (!S_ISDIR(st.st_mode))
            return {Found::Missing, Fd(), {}};
        // O_NOFOLLOW: a folder swapped for a link since it was looked at is refused.
        folder = openFolderAt(folder.get(), name.constData());
        if (!folder.valid())
            return {};
    }
    // Nothing but folders ("/", "a/.."): no file's name.
    return {};
}

// The settings file opened: its descriptor and state, and where it lies (for a
// missing file, where a write would create it).
struct Opened
{
    Found found = Found::Refused;
    Fd fd;
    struct stat st {};
    Fd folder;
    QByteArray name;
};

// Opens the settings file: never through a stranger's link, never anything but
// a regular file, and never blocking on the way (a FIFO opened for reading would
// wait for a writer forever). The type is checked on what was opened, not by
// name first.
Opened openSettingsFile(const QByteArray &path, int access)
{
    Located located = locate(path);
    Opened opened{located.found, Fd(), {}, std::move(located.folder), located.name};
    if (opened.found != Found::File)
        return opened;
    opened.fd = Fd(::openat(opened.folder.get(), opened.name.constData(),
                            access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!opened.fd.valid()) {
        // Gone meanwhile; a link put there meanwhile (ELOOP) is refused.
        if (errno == ENOENT)
            opened.found = Found::Missing;
        else
            opened.found = Found::Refused;
        return opened;
    }
    if (::fstat(opened.fd.get(), &opened.st) != 0 || !S_ISREG(opened.st.st_mode))
        opened.found = Found::Refused;
    return opened;
}

IniFileContents unreadable()
{
    return {IniFileContents::State::Unreadable, {}};
}

IniFileContents tooBig(const QByteArray &path)
{
    // Once per process: the clock reads its settings every second.
    static std::atomic_bool told = false;
    if (!told.exchange(true))
        qWarning("Settings file %s is larger than 1 MiB and is not used.", path.constData());
    return unreadable();
}

// The whole file: the settings, and a pending copy of new ones at its end while a
// write in place is under way (see inijournal.h).
std::optional<QByteArray> readAll(int fd, const struct stat &st)
{
    const qsizetype limit = IniJournal::largestWithPending(maxIniFileSize);
    if (st.st_size > limit)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.st_size) + 1, '\0');
    qsizetype got = 0;
    // The file may have grown since it was measured: read to its end.
    forever {
        if (got == bytes.size()) {
            if (bytes.size() > limit)
                return std::nullopt;
            bytes.resize(qMin(limit + 1, bytes.size() * 2));
        }
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool endsPending(int fd, const struct stat &st)
{
    const QByteArrayView footer = IniJournal::pendingFooter();
    QByteArray last(footer.size(), '\0');
    return st.st_size >= footer.size()
        && ::pread(fd, last.data(), size_t(last.size()), st.st_size - footer.size()) == last.size()
        && last == footer;
}

bool writeAll(int fd, const char *data, qsizetype size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

bool lockWithin(int fd, int how, const QDeadlineTimer &deadline)
{
    // Writes hold the lock for milliseconds: poll briefly, with a little jitter
    // so two waiters do not stay in step.
    forever {
        if (::flock(fd, how | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
    }
}

// A new file beside the settings file, named after it with six random
// characters; never an existing name, and never through a link.
struct Temporary
{
    Fd fd;
    QByteArray name;
};

Temporary createTemporary(int folder, const QByteArray &name, mode_t mode)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = name + '.';
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        Fd fd(::openat(folder, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.valid())
            return {std::move(fd), candidate};
        if (errno != EEXIST)
            break;
    }
    return {};
}

bool isTemporaryName(const QByteArray &entry, const QByteArray &name)
{
    if (entry.size() != name.size() + 7 || !entry.startsWith(name + '.'))
        return false;
    return std::all_of(entry.end() - 6, entry.end(), [](char c) { return std::isalnum((unsigned char)c); });
}

// A save killed between making its temporary copy and putting it in place
// leaves the copy behind. Only this user's, and only those nobody has touched
// for a while: the caller holds the lock, so no live save of this file is
// making one, but a first save that creates the file takes no lock.
void removeDeadTemporaries(int folder, const QByteArray &name)
{
    Fd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR *dir = listing.valid() ? ::fdopendir(::dup(listing.get())) : nullptr;
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        struct stat st {};
        if (isTemporaryName(entry->d_name, name)
            && ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && now - st.st_mtime > deadTemporaryAge) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

enum class Outcome { Done, NotAllowed, Failed, Raced };

// The new contents in a temporary file beside the old, made durable before it
// takes the old one's name in one step. With a file to stand for, the new one
// first takes that file's owner, group and mode, or is not made (NotAllowed).
Temporary writeTemporary(int folder, const QByteArray &name, mode_t mode, const QByteArray &bytes,
                         const struct stat *standsFor, Outcome &failure)
{
    Temporary temporary = createTemporary(folder, name, mode);
    if (!temporary.fd.valid()) {
        failure = (errno == EACCES || errno == EPERM || errno == EROFS) ? Outcome::NotAllowed : Outcome::Failed;
        return {};
    }
    // Changing the owner or group may clear mode bits: the mode comes after.
    if (standsFor
        && (::fchown(temporary.fd.get(), standsFor->st_uid, standsFor->st_gid) != 0
            || ::fchmod(temporary.fd.get(), standsFor->st_mode & 0777) != 0)) {
        ::unlinkat(folder, temporary.name.constData(), 0);
        failure = Outcome::NotAllowed;
        return {};
    }
    if (!writeAll(temporary.fd.get(), bytes.constData(), bytes.size(), 0) || ::fsync(temporary.fd.get()) != 0) {
        ::unlinkat(folder, temporary.name.constData(), 0);
        failure = Outcome::Failed;
        return {};
    }
    return temporary;
}

// Replaces the file by a new one with the same owner, group and mode. A save
// never gives the file away: its owner's clock must still find it theirs to
// write, and its group theirs to share. Only root may give a file to another
// user, and only a member of a group to that group; whoever cannot gets
// NotAllowed and changes the file in place instead, which it may, since it has
// the file open for writing.
Outcome replaceFile(const Opened &file, const QByteArray &bytes)
{
    Fd folder(::openat(file.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat dir {};
    if (!folder.valid() || ::fstat(folder.get(), &dir) != 0)
        return Outcome::NotAllowed;
    // In a sticky folder only the file's owner, the folder's or root may.
    const uid_t me = ::geteuid();
    if ((dir.st_mode & S_ISVTX) && me != 0 && file.st.st_uid != me && dir.st_uid != me)
        return Outcome::NotAllowed;

    const QByteArray &name = file.name;
    removeDeadTemporaries(folder.get(), name);
    Outcome failure = Outcome::Failed;
    Temporary temporary = writeTemporary(folder.get(), name, file.st.st_mode & 0777, bytes, &file.st, failure);
    if (!temporary.fd.valid())
        return failure;
    if (::renameat(folder.get(), temporary.name.constData(), folder.get(), name.constData()) != 0) {
        const int error = errno;
        ::unlinkat(folder.get(), temporary.name.constData(), 0);
        return (error == EPERM || error == EACCES) ? Outcome::NotAllowed : Outcome::Failed;
    }
    ::fsync(folder.get());
    return Outcome::Done;
}

bool settleInPlace(int fd, const QByteArray &contents)
{
    return writeAll(fd, contents.constData(), contents.size(), 0) && ::fdatasync(fd) == 0
        && ::ftruncate(fd, contents.size()) == 0 && ::fsync(fd) == 0;
}

// For a file whose folder allows no replacement: changed where it is, yet never
// left half old, half new (see inijournal.h). A refusal (a full disk, a size
// limit) can only come while the pending copy is appended, and cutting the file
// back to its old length undoes it.
bool writeInPlace(int fd, QByteArray onDisk, const QByteArray &bytes)
{
    // A pending copy a killed writer left is finished first, so that the file
    // holds at most one.
    if (auto pending = IniJournal::pendingContents(onDisk)) {
        if (!settleInPlace(fd, *pending))
            return false;
        onDisk = *std::move(pending);
    }
    const qsizetype oldSize = onDisk.size();
    const QByteArray tail = IniJournal::pendingTail(oldSize, bytes);
    if (!writeAll(fd, tail.constData(), tail.size(), oldSize) || ::fdatasync(fd) != 0) {
        // Should even this fail, what stays appended is comment lines only.
        [[maybe_unused]] const int cutBack = ::ftruncate(fd, oldSize);
        return false;
    }
    return settleInPlace(fd, bytes);
}

// The first write of a missing file: the whole new file is made beside it and
// given its name only if nobody else has made it meanwhile (Raced: then the
// write is done again on theirs).
Outcome createFile(const Opened &file, const QByteArray &bytes, IniFileOwner owner)
{
    if (!file.folder.valid())
        return Outcome::Failed;
    Fd folder(::openat(file.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return Outcome::Failed;
    const QByteArray &name = file.name;
    Outcome failure = Outcome::Failed;
    Temporary temporary = writeTemporary(folder.get(), name, owner == IniFileOwner::ThisUser ? 0600 : 0666, bytes,
                                         nullptr, failure);
    if (!temporary.fd.valid())
        return Outcome::Failed;
    const int linked = ::linkat(folder.get(), temporary.name.constData(), folder.get(), name.constData(), 0);
    const int error = errno;
    ::unlinkat(folder.get(), temporary.name.constData(), 0);
    if (linked != 0)
        return error == EEXIST ? Outcome::Raced : Outcome::Failed;
    ::fsync(folder.get());
    return Outcome::Done;
}

bool isOwnFolder(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// A per-user file's folder is this user's: made (private, as the XDG rules ask)
// where it is missing, below a folder of this user's; one that exists must be
// this user's own, and so must the nearest one above a missing one. A process never writes into someone else's place: root
// started with a user's HOME would leave files there that the user cannot change.
bool makeOwnFolder(const QByteArray &folder)
{
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (errno != ENOENT || folder == "/" || folder == ".")
        return false;
    const QByteArray parent = folderOf(folder);
    if (!makeOwnFolder(parent))
        return false;
    return (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) && isOwnFolder(folder);
}

} // namespace

IniFileContents readIniFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const Opened file = openSettingsFile(name, O_RDONLY);
    if (file.found == Found::Missing)
        return {IniFileContents::State::Missing, {}};
    if (file.found == Found::Refused)
        return unreadable();
    // A write in place changes the bytes under a reader's eyes: wait for it to
    // end. Anyone who may open the file may also hold its lock, so not for long:
    // then the pending copy still stands for whatever the head holds.
    lockWithin(file.fd.get(), LOCK_SH, QDeadlineTimer(readerPatienceMs));
    // Bigger than a settings file may be only while a pending copy ends it.
    if (file.st.st_size > maxIniFileSize && !endsPending(file.fd.get(), file.st))
        return tooBig(name);
    std::optional<QByteArray> bytes = readAll(file.fd.get(), file.st);
    if (!bytes)
        return file.st.st_size > maxIniFileSize ? tooBig(name) : unreadable();
    // What a writer would start from: a reader that took a copy the writer would
    // not (or the other way round) would show what the next save does not keep.
    bytes = IniJournal::settledContents(*bytes);
    if (bytes->size() > maxIniFileSize)
        return tooBig(name);
    return {IniFileContents::State::Read, *std::move(bytes)};
}

bool updateIniFile(const QString &path, const QString &seed, IniFileOwner owner, const IniChange &change)
{
    const QByteArray name = QFile::encodeName(path);
    if (owner == IniFileOwner::ThisUser && !makeOwnFolder(folderOf(name)))
        return false;
    const QDeadlineTimer deadline(lockTimeoutMs);
    forever {
        const Opened file = openSettingsFile(name, O_RDWR);
        if (file.found == Found::Refused)
            return false;
        if (file.found == Found::Missing) {
            const IniFileContents start = seed.isEmpty() ? IniFileContents{} : readIniFile(seed);
            const auto created = change(start.bytes);
            if (!created)
                return true;
            if (created->size() > maxIniFileSize)
                return false;
            const Outcome outcome = createFile(file, *created, owner);
            if (outcome == Outcome::Raced && !deadline.hasExpired())
                continue;
            return outcome == Outcome::Done;
        }
        // The lock is on the file itself, so every writer takes the same one
        // whatever it may do to the folder. A writer that replaced the file while
        // this one waited leaves the lock on a file that is no longer the
        // settings file: then it is the new one's turn.
        if (!lockWithin(file.fd.get(), LOCK_EX, deadline))
            return false;
        struct stat now {};
        if (::fstatat(file.folder.get(), file.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0
            || !sameFile(now, file.st)) {
            continue;
        }
        if (owner == IniFileOwner::ThisUser && file.st.st_uid != ::geteuid())
            return false;

        const std::optional<QByteArray> onDisk = readAll(file.fd.get(), file.st);
        if (!onDisk)
            return false;
        const QByteArray current = IniJournal::settledContents(*onDisk);
        if (current.size() > maxIniFileSize)
            return false;
        const auto updated = change(current);
        if (!updated)
            return true;
        if (updated->size() > maxIniFileSize)
            return false;
        const Outcome replaced = replaceFile(file, *updated);
        if (replaced != Outcome::NotAllowed)
            return replaced == Outcome::Done;
        return writeInPlace(file.fd.get(), *onDisk, *updated);
    }
}

bool mayWriteIniFile(const QString &path)
{
    // The same walk as the writes take: a path they would refuse may not be written.
    const Located file = locate(QFile::encodeName(path));
    // AT_EACCESS: the effective user decides, as it does for the writes themselves.
    if (file.found == Found::File)
        return ::faccessat(file.folder.get(), file.name.constData(), W_OK, AT_EACCESS) == 0;
    if (file.found == Found::Missing && file.folder.valid())
        return ::faccessat(file.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
    return false;
}

bool liesInOwnFolder(const QString &path)
{
    const Located file = locate(QFile::encodeName(path));
    struct stat folder {};
    return file.found != Found::Refused && file.folder.valid() && ::fstat(file.folder.get(), &folder) == 0
        && folder.st_uid == ::geteuid() && ::faccessat(file.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}
