// A second process for the settings tests: it writes through the store (or holds
// the write lock) while the test watches, kills it or races it.
//
//   store_helper write-keys PATH SECTION COUNT      keyI=valueI for I < COUNT
//   store_helper alternate PATH SECTION KEY SIZE    SIZE 'a's, SIZE 'b's, ... until killed
//   store_helper alternate-save PATH SECTION COUNT  COUNT keys in one write, all 'a' then all 'b'...
//   store_helper hold-lock PATH                     takes the lock writers of PATH take, and keeps it
//   store_helper write PATH SECTION KEY VALUE [--seed SEED] [--max-file-size BYTES]
//       one write; prints "written" or the error message
//   store_helper read PATH SECTION KEY [--seed SEED] [--memory-to-spare BYTES]
//       prints the value, or "(default)"; with no more than BYTES of address
//       space beyond what the helper has mapped so far
//   store_helper read-many PATH COUNT               COUNT reads of the file, then "read"
//   store_helper may-write PATH                     prints "yes" or "no": may this process write the file
//   store_helper own-folder PATH                    prints "yes" or "no": does it lie in a folder of this user's
//
// Every command takes --as-nobody (become the unprivileged user), --effective-nobody
// (only the effective user) or --as UID:GID[:GROUP,...] (become that user).
//
// Exit codes: 0 done, 2 the store refused, 3 the requested conditions could not be set up.

#include "exception.h"
#include "inifile.h"
#include "unprivileged.h"
#include "inifileio.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_WIN
#include "inifileio_windows.h"
#else
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// Files may not grow past this size: what a full disk looks like to a writer.
// Windows has no per-process file size limit.
bool limitFileSize(qulonglong bytes)
{
#ifdef Q_OS_UNIX
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

// The process may map no more than bytes beyond what it has mapped now: a read
// that sets aside memory for a size it was told rather than one it has seen
// fails. Not under AddressSanitizer, which maps its own memory as it goes, nor
// on Windows, which has no such limit.
bool limitAddressSpace(qulonglong bytes)
{
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(Q_OS_LINUX) && !defined(UNDER_ADDRESS_SANITIZER)
    QFile statm(QStringLiteral("/proc/self/statm"));
    bool numeric = false;
    const qulonglong pages = statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toULongLong(&numeric) : 0;
    if (!numeric)
        return false;
    const rlim_t size = rlim_t(pages * qulonglong(::sysconf(_SC_PAGESIZE)) + bytes);
    const rlimit limit{size, size};
    return setrlimit(RLIMIT_AS, &limit) == 0;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

int writeKeys(const QStringList &args)
{
    TIniFile ini(args[0]);
    const int count = args[2].toInt();
    for (int i = 0; i < count; ++i)
        ini.WriteString(args[1], QStringLiteral("key%1").arg(i), QStringLiteral("value%1").arg(i));
    return 0;
}

int alternate(const QStringList &args)
{
    TIniFile ini(args[0]);
    const qsizetype size = args[3].toLongLong();
    const QString a(size, u'a');
    const QString b(size, u'b');
    for (bool first = true;; first = false) {
        ini.WriteString(args[1], args[2], b);
        if (first)
            say(QStringLiteral("writing"));
        ini.WriteString(args[1], args[2], a);
    }
}

// Every key of a section in one write, the values all of one letter, then all of
// the next: a kill leaves a section all one letter or all the other.
int alternateSave(const QStringList &args)
{
    TIniFile ini(args[0]);
    const int count = args[2].toInt();
    for (int round = 0;; ++round) {
        IniWrites save;
        for (int i = 0; i < count; ++i)
            save.WriteString(args[1], QStringLiteral("key%1").arg(i), QString(64, round % 2 ? u'a' : u'b'));
        ini.Write(save);
        if (round == 0)
            say(QStringLiteral("writing"));
    }
}

int holdLock(const QStringList &args)
{
#ifdef Q_OS_WIN
    QLockFile lock(iniLockPath(resolvedIniPath(args[0])));
    if (!lock.tryLock(5000))
        return 3;
#else
    // Writers lock the settings file itself.
    const int fd = ::open(QFile::encodeName(args[0]).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 3;
#endif
    say(QStringLiteral("locked"));
    forever
        QThread::sleep(1);
}

// Takes "--name VALUE" out of args.
QString option(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return {};
    const QString value = args.value(at + 1);
    args.remove(at, qMin<qsizetype>(2, args.size() - at));
    return value;
}

int writeOnce(QStringList args)
{
    if (const QString limit = option(args, QStringLiteral("--max-file-size")); !limit.isEmpty()) {
        if (!limitFileSize(limit.toULongLong()))
            return 3;
    }
    TIniFile ini(args[0], option(args, QStringLiteral("--seed")));
    ini.WriteString(args[1], args[2], args[3]);
    say(QStringLiteral("written"));
    return 0;
}

int readOnce(QStringList args)
{
    if (const QString spare = option(args, QStringLiteral("--memory-to-spare")); !spare.isEmpty()) {
        if (!limitAddressSpace(spare.toULongLong()))
            return 3;
    }
    const TIniFile ini(args[0], option(args, QStringLiteral("--seed")));
    say(ini.ReadString(args[1], args[2], QStringLiteral("(default)")));
    return 0;
}

int readMany(const QStringList &args)
{
    const TIniFile ini(args[0]);
    const int count = args[1].toInt();
    for (int i = 0; i < count; ++i)
        ini.Snapshot();
    say(QStringLiteral("read"));
    return 0;
}

int mayWrite(const QStringList &args)
{
    say(mayWriteIniFile(args[0]) ? QStringLiteral("yes") : QStringLiteral("no"));
    return 0;
}

int ownFolder(const QStringList &args)
{
    say(liesInOwnFolder(args[0]) ? QStringLiteral("yes") : QStringLiteral("no"));
    return 0;
}

// Who the helper runs as: false when that cannot be arranged here.
bool becomeRequestedUser(QStringList &args)
{
    if (args.removeAll(QStringLiteral("--as-nobody")) && !becomeNobody())
        return false;
    if (args.removeAll(QStringLiteral("--effective-nobody")) && !actAsNobody())
        return false;
    if (const QString user = option(args, QStringLiteral("--as")); !user.isEmpty())
        return becomeUser(user);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (!becomeRequestedUser(args))
        return 3;
    try {
        if (command == u"write-keys" && args.size() == 3)
            return writeKeys(args);
        if (command == u"alternate" && args.size() == 4)
            return alternate(args);
        if (command == u"alternate-save" && args.size() == 3)
            return alternateSave(args);
        if (command == u"read-many" && args.size() == 2)
            return readMany(args);
        if (command == u"read" && args.size() >= 3)
            return readOnce(args);
        if (command == u"hold-lock" && args.size() == 1)
            return holdLock(args);
        if (command == u"write" && args.size() >= 4)
            return writeOnce(args);
        if (command == u"may-write" && args.size() >= 1)
            return mayWrite(args);
        if (command == u"own-folder" && args.size() >= 1)
            return ownFolder(args);
    } catch (const Exception &e) {
        say(e.Message);
        return 2;
    }
    std::fprintf(stderr, "store_helper: bad arguments\n");
    return 3;
}
