// A second process for the settings tests: it writes through the store (or holds
// the write lock) while the test watches, kills it or races it.
//
//   store_helper write-keys PATH SECTION COUNT      keyI=valueI for I < COUNT
//   store_helper alternate PATH SECTION KEY SIZE    SIZE 'a's, SIZE 'b's, ... until killed
//   store_helper hold-lock LOCKPATH                 takes the lock and keeps it
//   store_helper write PATH SECTION KEY VALUE [--as-nobody] [--max-file-size BYTES]
//       one write; prints "written" or the error message
//   store_helper may-write PATH [--as-nobody | --effective-nobody]
//       prints "yes" or "no": may this process write the file
//
// Exit codes: 0 done, 2 the store refused, 3 the requested conditions could not be set up.

#include "exception.h"
#include "inifile.h"
#include "unprivileged.h"
#include "userfiles.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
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

int holdLock(const QStringList &args)
{
    QLockFile lock(args[0]);
    if (!lock.tryLock(5000))
        return 3;
    say(QStringLiteral("locked"));
    forever
        QThread::sleep(1);
}

int writeOnce(QStringList args)
{
    if (args.removeAll(QStringLiteral("--as-nobody")) && !becomeNobody())
        return 3;
    if (const qsizetype at = args.indexOf(QStringLiteral("--max-file-size")); at >= 0) {
        if (!limitFileSize(args.value(at + 1).toULongLong()))
            return 3;
        args.remove(at, 2);
    }
    TIniFile ini(args[0]);
    ini.WriteString(args[1], args[2], args[3]);
    say(QStringLiteral("written"));
    return 0;
}

int mayWrite(QStringList args)
{
    if (args.removeAll(QStringLiteral("--as-nobody")) && !becomeNobody())
        return 3;
    if (args.removeAll(QStringLiteral("--effective-nobody")) && !actAsNobody())
        return 3;
    say(Platform::mayWriteFile(args[0]) ? QStringLiteral("yes") : QStringLiteral("no"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == u"write-keys" && args.size() == 3)
            return writeKeys(args);
        if (command == u"alternate" && args.size() == 4)
            return alternate(args);
        if (command == u"hold-lock" && args.size() == 1)
            return holdLock(args);
        if (command == u"write" && args.size() >= 4)
            return writeOnce(args);
        if (command == u"may-write" && args.size() >= 1)
            return mayWrite(args);
    } catch (const Exception &e) {
        say(e.Message);
        return 2;
    }
    std::fprintf(stderr, "store_helper: bad arguments\n");
    return 3;
}
