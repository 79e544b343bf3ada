// Writes the system refuses leave everything as it was and say so; writes that
// can go through land where they belong.

#include "inifile.h"
#include "inifileio.h"
#include "storehelper.h"
#include "testfiles.h"
#include "treesnapshot.h"
#include "writemessage.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks that TIniFile either stores a value where it belongs or refuses and leaves the disk
// untouched. The refusal test runs once per value of this enum: it builds an obstacle in a fresh
// temporary folder, takes a snapshot of the tree, attempts one write, and compares both the
// message and the tree afterwards. Writes go through TIniFile in this process, or through a helper
// process where the obstacle needs an unprivileged user or a file-size limit. The remaining tests
// cover the size limit on reading and writes that must succeed without disturbing folders, links
// or permissions.
enum class Refusal {
    ParentIsAFile,
    PathIsADirectory,
    FileOverLimit,
    WouldPassLimit,
    ReadOnlyFolderAndFile,
    ReadOnlyFile,
    UnreadableFile,
    DiskFull,
};

// 22 bytes, which the size sums below build on. The second section shows whether a write to k
// keeps its neighbours, and the CRLF endings show whether line ends survive.
const QByteArray settings = "[s]\r\nk=old\r\n[t]\r\nx=1\r\n";

bool setMode(const QString &path, QFile::Permissions mode)
{
    return QFile::setPermissions(path, mode);
}

const auto readOnlyDir = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::ExeOther;
// Adds the write bits to the read and search bits, giving mode 0777. Without the write bits,
// entries in a folder cannot be created, renamed or removed by an ordinary user.
const auto openDir = readOnlyDir | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
const auto readOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const auto writeOnlyFile = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

} // namespace

// Lets the enum travel through QTest's data table as a column type. The macro has to stand at
// global scope, so it comes after the unnamed namespace closes.
Q_DECLARE_METATYPE(Refusal)

class TestSafety : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the warning comes once per process, and later tests meet big
    // files too.
    void oversizedFileReadsAsDefaultsAndWarnsOnce()
    {
        QTemporaryDir scratch;
        const QString path = scratch.filePath(u"zorbel.INI"_s);
        QByteArray big = settings;
        // One byte over the limit: big.size() is still 22 when the filler is sized, so the total
        // is 22 + 1 + (maxIniFileSize - 22) = maxIniFileSize + 1.
        big += ';' + QByteArray(maxIniFileSize - big.size(), 'x');
        QVERIFY(putFile(path, big));
        const TIniFile ini(path);

        const QRegularExpression warning(u"larger than 1 MiB"_s);
        // Must come before the read, and the test fails if the warning never arrives. The
        // failOnWarning call after that read then turns a repeat of it into a failure.
        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"default"_s);
        QTest::failOnWarning(warning);
        QCOMPARE(ini.ReadInteger(u"t"_s, u"x"_s, 7), 7);

        // One byte less is a settings file like any other.
        big.chop(1);
        // The file now has exactly maxIniFileSize bytes, so the limit itself is still allowed. The
        // same ini object must see the new content, so it may not hold on to the earlier result.
        QVERIFY(putFile(path, big));
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"old"_s);
    }

    void refusedWrites_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("parent is a regular file") << Refusal::ParentIsAFile;
        QTest::newRow("path is a directory") << Refusal::PathIsADirectory;
        QTest::newRow("file over 1 MiB") << Refusal::FileOverLimit;
        QTest::newRow("write would pass 1 MiB") << Refusal::WouldPassLimit;
        QTest::newRow("read-only folder and file") << Refusal::ReadOnlyFolderAndFile;
        QTest::newRow("read-only file in writable folder") << Refusal::ReadOnlyFile;
        QTest::newRow("file that cannot be read") << Refusal::UnreadableFile;
        QTest::newRow("disk full") << Refusal::DiskFull;
    }

    // The permission cases go to a helper because root ignores mode bits, and the disk-full case
    // because a file-size limit set here would bind the whole test process.
    void refusedWrites()
    {
        QFETCH(Refusal, refusal);
#ifdef Q_OS_WIN
        if (refusal == Refusal::ReadOnlyFolderAndFile || refusal == Refusal::ReadOnlyFile
            || refusal == Refusal::UnreadableFile) {
            QSKIP("Unix mode bits met by an unprivileged user: Windows has access lists and no such user to switch to");
        }
        if (refusal == Refusal::DiskFull)
            QSKIP("Windows has no per-process file-size limit to stand in for a full disk");
#endif
        QTemporaryDir scratch;
        QVERIFY(setMode(scratch.path(), openDir)); // reachable for the unprivileged helper
        const QString folder = scratch.filePath(u"app"_s);
        QVERIFY(QDir().mkdir(folder));
        QString path = folder + u"/zorbel.INI"_s;
        QString value = u"new"_s;
        QString readsAs = u"old"_s; // what a read of the key gives, in this process
        QStringList helperOptions; // empty: write in this process
        QFile::Permissions folderMode = openDir;

        switch (refusal) {
        case Refusal::ParentIsAFile:
            QVERIFY(putFile(folder + u"/file"_s, settings));
            path = folder + u"/file/zorbel.INI"_s;
            readsAs = u"default"_s;
            break;
        case Refusal::PathIsADirectory:
            QVERIFY(QDir().mkdir(path));
            readsAs = u"default"_s;
            break;
        case Refusal::FileOverLimit:
            // 23 bytes over the limit before any write, so the existing keys already read as
            // defaults.
            QVERIFY(putFile(path, settings + ';' + QByteArray(maxIniFileSize, 'x')));
            readsAs = u"default"_s;
            break;
        case Refusal::WouldPassLimit:
            // The file starts at 22 + 1 + (maxIniFileSize - 25) + 2 = maxIniFileSize - 2 bytes, so
            // it still reads normally. Replacing the 3 characters of "old" with 10 adds 7, which
            // would end 5 bytes over the limit.
            QVERIFY(putFile(path, settings + ';' + QByteArray(maxIniFileSize - settings.size() - 3, 'x') + "\r\n"));
            value = QString(10, u'v');
            break;
        case Refusal::ReadOnlyFolderAndFile:
            // The content goes in before the mode changes, since a read-only file could not be
            // filled by an ordinary user.
            QVERIFY(putFile(path, settings) && setMode(path, readOnlyFile));
            folderMode = readOnlyDir;
            helperOptions << u"--as-nobody"_s;
            break;
        case Refusal::ReadOnlyFile:
            QVERIFY(putFile(path, settings) && setMode(path, readOnlyFile));
            helperOptions << u"--as-nobody"_s;
            break;
        case Refusal::UnreadableFile:
            // Writing without reading would throw away every other key.
            QVERIFY(putFile(path, settings) && setMode(path, writeOnlyFile));
            helperOptions << u"--as-nobody"_s;
            break;
        case Refusal::DiskFull:
            QVERIFY(putFile(path, settings));
            value = QString(500, u'v');
            // The limit is 122 bytes: the present 22 fit, but the new content needs 22 - 3 + 500 =
            // 519, so the write breaks off partway.
            helperOptions << u"--max-file-size"_s << QString::number(settings.size() + 100);
            break;
        }
        // Waits until the switch has created the file, because a read-only folder would not accept
        // it.
        QVERIFY(setMode(folder, folderMode));
        // Covers the whole scratch folder, not just the settings file, so a leftover beside it
        // would count as a change too.
        const QStringList before = treeSnapshot(scratch.path());

        QString message;
        if (helperOptions.isEmpty()) {
            QCOMPARE(TIniFile(path).ReadString(u"s"_s, u"k"_s, u"default"_s), readsAs);
            message = writeMessage([&] { TIniFile(path).WriteString(u"s"_s, u"k"_s, value); });
        } else {
            const HelperResult result =
                runStoreHelper(QStringList{u"write"_s, path, u"s"_s, u"k"_s, value} + helperOptions);
            // Exit code 3 means the helper could not arrange the conditions, which skips the row
            // rather than failing it.
            if (result.exitCode == 3)
                QSKIP("cannot set up these conditions here");
            message = result.output;
        }
        QCOMPARE(message, refusalMessage(path));
        QCOMPARE(treeSnapshot(scratch.path()), before);
        // Removing the temporary folder's contents needs write permission on the folder again.
        QVERIFY(setMode(folder, openDir));
    }

    // A folder the user may not change, holding a file they may: the write goes
    // into the file in place, and the lock lives in the temporary folder.
    void writesInPlaceWhereOnlyTheFileIsWritable()
    {
#ifdef Q_OS_WIN
        QSKIP("Unix mode bits met by an unprivileged user: Windows has access lists and no such user to switch to");
#endif
        QTemporaryDir scratch;
        QVERIFY(setMode(scratch.path(), readOnlyDir));
        const QString path = scratch.filePath(u"zorbel.INI"_s);
        QVERIFY(putFile(path, settings));
        // Together the two masks give 0666, so the helper's user can write the file through the
        // bits for others.
        QVERIFY(setMode(path, readOnlyFile | writeOnlyFile));

        const HelperResult result =
            runStoreHelper({u"write"_s, path, u"s"_s, u"k"_s, u"new"_s, u"--as-nobody"_s});
        if (result.exitCode == 3)
            QSKIP("cannot run as an unprivileged user here");
        QCOMPARE(result.output, u"written"_s);
        QCOMPARE(fileBytes(path), QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n"));
        // Hidden entries are listed as well, so a lock or temporary file with a leading dot would
        // be noticed.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"zorbel.INI"_s});
        QVERIFY(setMode(scratch.path(), openDir));
    }

    // A link of this user's own is followed (one of another user's is not: see
    // tst_hardening_sharing).
    void writesThroughASymlinkToItsTarget()
    {
#ifdef Q_OS_WIN
        QSKIP("symbolic links need a privilege on Windows, and QFile::link makes a shortcut");
#endif
        QTemporaryDir scratch;
        QVERIFY(QDir(scratch.path()).mkpath(u"real"_s) && QDir(scratch.path()).mkpath(u"app"_s));
        const QString target = scratch.filePath(u"real/settings.ini"_s);
        const QString link = scratch.filePath(u"app/zorbel.INI"_s);
        QVERIFY(putFile(target, settings));
        // The relative target is resolved from the folder holding the link, app, and not from the
        // current directory.
        QVERIFY(QFile::link(u"../real/settings.ini"_s, link));

        TIniFile(link).WriteString(u"s"_s, u"k"_s, u"new"_s);
        // Renaming a new file over the link's own path would leave a regular file here and the
        // target unchanged.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        QCOMPARE(fileBytes(target), QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n"));

        // A link whose target does not exist yet: the write creates the target.
        const QString dangling = scratch.filePath(u"app/other.INI"_s);
        QVERIFY(QFile::link(u"../real/other.ini"_s, dangling));
        TIniFile(dangling).WriteString(u"s"_s, u"k"_s, u"v"_s);
        QVERIFY(QFileInfo(dangling).isSymLink());
        QCOMPARE(fileBytes(scratch.filePath(u"real/other.ini"_s)), QByteArray("[s]\r\nk=v\r\n"));
    }

    // The replacement file takes the place of the old one, not its permissions
    // from the umask: a private settings file stays private.
    void keepsTheFilesPermissions()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows files carry access lists, not mode bits, and Qt sets no list of its own");
#endif
        QTemporaryDir scratch;
        const QString path = scratch.filePath(u"zorbel.INI"_s);
        QVERIFY(putFile(path, settings));
        const auto privateMode = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(setMode(path, privateMode));
        TIniFile(path).WriteString(u"s"_s, u"k"_s, u"new"_s);
        // Proves that the write happened; otherwise unchanged permissions would show nothing.
        QCOMPARE(fileBytes(path), QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n"));
        // Qt also reports what the current user may do, in separate User flags. They are masked
        // out so that only the owner, group and other bits are compared.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 privateMode);
    }
};

QTEST_GUILESS_MAIN(TestSafety)
#include "tst_settings_safety.moc"
