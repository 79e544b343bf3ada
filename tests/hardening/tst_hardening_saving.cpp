// Faults while saving that the store's own tests (tests/settings) leave out: a
// full disk while the file is written in place (the folder allows no new file),
// a really full file system rather than a size limit, and write locks that were
// abandoned before they said whose they are.

#include "exception.h"
#include "inifile.h"
#include "inifileio.h"
#ifdef Q_OS_WIN
#include "inifileio_windows.h"
#endif
#include "storehelper.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

enum class Full {
    SizeLimitInPlace, // RLIMIT_FSIZE, read-only folder: the file is written where it is
    TmpfsBeside,      // a full tmpfs, writable folder: new file beside, then rename
    TmpfsInPlace,     // a full tmpfs, read-only folder
};

const QByteArray settings = "[s]\r\nk=old\r\n[t]\r\nx=1\r\n";

const auto openDir = QFile::Permissions(0x7755);

// Runs in a mount namespace of its own, so the small tmpfs disappears with it
// whatever happens: mounts it, puts the settings file in it, fills it up, lets the
// helper try its write, and copies out what is left.
const char *tmpfsScript = R"(
set -u
mnt=$1 helper=$2 original=$3 out=$4 placement=$5 value=$6
mount -t tmpfs -o size=256k,mode=0755 tmpfs "$mnt" || exit 1
: >"$out/mounted"
mkdir -m 0755 "$mnt/app"
cp "$original" "$mnt/app/zorbel.INI" && chmod 0666 "$mnt/app/zorbel.INI"
as=""
if [ "$placement" = in-place ]; then chmod 0555 "$mnt/app"; as=--as-nobody; fi
# Two pages stay free: room for the lock, none for the new contents.
head -c 8192 /dev/zero >"$mnt/reserve"
cat /dev/zero >"$mnt/filler" 2>/dev/null
rm "$mnt/reserve"
"$helper" write "$mnt/app/zorbel.INI" s k "$value" $as >"$out/message"
echo $? >"$out/status"
cp "$mnt/app/zorbel.INI" "$out/after.ini"
ls -A "$mnt/app" >"$out/listing"
)";

#ifdef Q_OS_WIN
// Only Windows writers have a lock file that can be left behind.
bool setMtimeSecondsAgo(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}
#endif

} // namespace

Q_DECLARE_METATYPE(Full)

class TestSaving : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<Full>("full");
        QTest::newRow("file-size limit, file written in place") << Full::SizeLimitInPlace;
        QTest::newRow("full tmpfs, new file beside the old") << Full::TmpfsBeside;
        QTest::newRow("full tmpfs, file written in place") << Full::TmpfsInPlace;
    }

    void fullDiskLeavesTheFileAsItWas()
    {
        QFETCH(Full, full);
#ifdef Q_OS_WIN
        QSKIP("Windows has no per-process file-size limit, tmpfs, mount namespace or unprivileged user to switch to");
#endif
        QTemporaryDir scratch;
        QVERIFY(QFile::setPermissions(scratch.path(), openDir));

        QString path;
        QString message;
        QByteArray after;
        QStringList listing;
        if (full == Full::SizeLimitInPlace) {
            const QString folder = scratch.filePath(u"app"_s);
            QVERIFY(QDir().mkdir(folder));
            path = folder + u"/zorbel.INI"_s;
            QVERIFY(putFile(path, settings));
            QVERIFY(QFile::setPermissions(path, QFile::Permissions(0x6666)));
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x5555)));
            const HelperResult result = runStoreHelper(
                {u"write"_s, path, u"s"_s, u"k"_s, QString(500, u'v'), u"--as-nobody"_s,
                 u"--max-file-size"_s, QString::number(settings.size() + 100)});
            QVERIFY(QFile::setPermissions(folder, openDir));
            if (result.exitCode == 3)
                QSKIP("cannot set up an unprivileged writer with a file-size limit here");
            message = result.output;
            after = fileBytes(path);
            listing = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        } else {
            const QString mnt = scratch.filePath(u"mnt"_s);
            const QString out = scratch.filePath(u"out"_s);
            QVERIFY(QDir().mkdir(mnt) && QDir().mkdir(out));
            QVERIFY(putFile(scratch.filePath(u"original.ini"_s), settings));
            QProcess shell;
            // Four pages: more than the disk has left, however the file grows.
            shell.start(u"unshare"_s,
                        {u"-m"_s, u"sh"_s, u"-c"_s, QString::fromLatin1(tmpfsScript), u"sh"_s, mnt,
                         storeHelperPath(), scratch.filePath(u"original.ini"_s), out,
                         full == Full::TmpfsInPlace ? u"in-place"_s : u"beside"_s, QString(16000, u'v')});
            QVERIFY(shell.waitForFinished(30000));
            if (!QFileInfo::exists(out + u"/mounted"_s))
                QSKIP("cannot mount a small tmpfs in a mount namespace here (needs root)");
            const QString status = QString::fromLatin1(fileBytes(out + u"/status"_s)).trimmed();
            if (status == u"3")
                QSKIP("cannot run as an unprivileged user here");
            path = mnt + u"/app/zorbel.INI"_s;
            message = QString::fromUtf8(fileBytes(out + u"/message"_s)).trimmed();
            after = fileBytes(out + u"/after.ini"_s);
            listing = QString::fromUtf8(fileBytes(out + u"/listing"_s)).split(u'\n', Qt::SkipEmptyParts);
        }

        QCOMPARE(message, refusalMessage(path));
        QCOMPARE(after, settings);
        // No temporary file or lock left behind either.
        QCOMPARE(listing, QStringList{u"zorbel.INI"_s});
    }

    // A lock file that names no live process on this machine, once older than
    // the store's stale time, must not keep writes out: a writer killed between
    // creating the lock and writing its ID into it leaves an empty one.
    void abandonedLocksAreTakenOver_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::newRow("empty lock file of a writer killed while taking it") << QByteArray();
        QTest::newRow("another machine's lock") << QByteArray("4242\nzorbel\nanother-machine\n");
    }

    void abandonedLocksAreTakenOver()
    {
        QFETCH(QByteArray, lock);
#ifndef Q_OS_WIN
        QSKIP("on Unix writers lock the settings file itself: there is no lock file to abandon");
#else
        QTemporaryDir scratch;
        const QString path = scratch.filePath(u"zorbel.INI"_s);
        QVERIFY(putFile(path, settings));
        const QString lockPath = iniLockPath(resolvedIniPath(path));
        QVERIFY(putFile(lockPath, lock));
        QVERIFY(setMtimeSecondsAgo(lockPath, 60));

        QElapsedTimer timer;
        timer.start();
        TIniFile(path).WriteString(u"s"_s, u"k"_s, u"new"_s);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(u"waited %1 ms"_s.arg(timer.elapsed())));
        QCOMPARE(fileBytes(path), QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n"));
        QVERIFY(!QFileInfo::exists(lockPath));
#endif
    }
};

QTEST_GUILESS_MAIN(TestSaving)
#include "tst_hardening_saving.moc"
