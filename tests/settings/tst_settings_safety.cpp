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

// Each value names one condition set up by the switch in refusedWrites(). The first four are met
// in this process. The last four need a helper process, with another user or a file-size limit,
// and are skipped on Windows.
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

// 22 bytes with CRLF line ends; the size sums below build on that length. The tests change k,
// while section t is there to show that a write keeps the keys it was not asked to change.
const QByteArray settings = "[s]\r\nk=old\r\n[t]\r\nx=1\r\n";

bool setMode(const QString &path, QFile::Permissions mode)
{
    return QFile::setPermissions(path, mode);
}

// On a folder the Exe bits allow entering it and reaching the files inside. Without the write
// bits, no entry can be created, renamed or removed there.
const auto readOnlyDir = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::ExeOther;
const auto openDir = readOnlyDir | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
const auto readOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const auto writeOnlyFile = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

} // namespace

// Makes the enum usable as a test data column with addColumn and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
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
        // The size is taken before the append, so the total is 22 + 1 + (maxIniFileSize - 22), one
        // byte over the limit. The filler is a comment line, so the keys before it would still be
        // valid if the file were read.
        big += ';' + QByteArray(maxIniFileSize - big.size(), 'x');
        QVERIFY(putFile(path, big));
        const TIniFile ini(path);

        const QRegularExpression warning(u"larger than 1 MiB"_s);
        // ignoreMessage also fails the test if the warning never comes, so the first read has to
        // give it. From failOnWarning on, a second matching warning is a failure, which is why the
        // order of these calls matters.
        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"default"_s);
        QTest::failOnWarning(warning);
        QCOMPARE(ini.ReadInteger(u"t"_s, u"x"_s, 7), 7);

        // One byte less is a settings file like any other.
        big.chop(1);
        // The file is now exactly maxIniFileSize bytes, which is still accepted. The same ini
        // object gives the new content, so it does not hold on to the earlier result.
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

    // Each row sets up its condition, takes a snapshot of the scratch tree, tries the write here
    // or in the helper, and then expects the refusal message for the path and an unchanged tree.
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
        // QTemporaryDir creates its folder for the owner alone, so another user could not get as
        // far as the file inside.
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
            // A regular file stands where the path needs a folder, so the settings file can be
            // neither found nor created.
            QVERIFY(putFile(folder + u"/file"_s, settings));
            path = folder + u"/file/zorbel.INI"_s;
            readsAs = u"default"_s;
            break;
        case Refusal::PathIsADirectory:
            QVERIFY(QDir().mkdir(path));
            readsAs = u"default"_s;
            break;
        case Refusal::FileOverLimit:
            // 22 + 1 + maxIniFileSize bytes, so the file is already too large before the write and
            // reads as defaults.
            QVERIFY(putFile(path, settings + ';' + QByteArray(maxIniFileSize, 'x')));
            readsAs = u"default"_s;
            break;
        case Refusal::WouldPassLimit:
            // 22 + 1 + (maxIniFileSize - 25) + 2 bytes is exactly the limit, so the old value
            // still reads. Ten characters in place of the three of "old" would make it 7 bytes too
            // large; "new" would have fitted.
            QVERIFY(putFile(path, settings + ';' + QByteArray(maxIniFileSize - settings.size() - 3, 'x') + "\r\n"));
            value = QString(10, u'v');
            break;
        case Refusal::ReadOnlyFolderAndFile:
            QVERIFY(putFile(path, settings) && setMode(path, readOnlyFile));
            folderMode = readOnlyDir;
            helperOptions << u"--as-nobody"_s;
            break;
        case Refusal::ReadOnlyFile:
            // The folder stays writable, and on Unix that is enough to rename another file over
            // this one. The refusal therefore has to come from the file's own mode.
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
            // The limit is 122 bytes, while the file with 500 characters in place of "old" would
            // need 519. The existing file fits, and only the new content does not.
            helperOptions << u"--max-file-size"_s << QString::number(settings.size() + 100);
            break;
        }
        // Done after the files are in place, since a read-only folder would not let them be
        // created, and before the snapshot, so that both snapshots see the same modes.
        QVERIFY(setMode(folder, folderMode));
        const QStringList before = treeSnapshot(scratch.path());

        QString message;
        // Dropping to another user or limiting the file size affects a whole process, so those
        // cases run in the helper and leave the test itself untouched. readsAs is checked in this
        // branch only.
        if (helperOptions.isEmpty()) {
            QCOMPARE(TIniFile(path).ReadString(u"s"_s, u"k"_s, u"default"_s), readsAs);
            message = writeMessage([&] { TIniFile(path).WriteString(u"s"_s, u"k"_s, value); });
        } else {
            const HelperResult result =
                runStoreHelper(QStringList{u"write"_s, path, u"s"_s, u"k"_s, value} + helperOptions);
            if (result.exitCode == 3)
                QSKIP("cannot set up these conditions here");
            message = result.output;
        }
        QCOMPARE(message, refusalMessage(path));
        QCOMPARE(treeSnapshot(scratch.path()), before);
        // The folder must be writable again for QTemporaryDir to remove what is in it.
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
        QVERIFY(setMode(path, readOnlyFile | writeOnlyFile));

        const HelperResult result =
            runStoreHelper({u"write"_s, path, u"s"_s, u"k"_s, u"new"_s, u"--as-nobody"_s});
        if (result.exitCode == 3)
            QSKIP("cannot run as an unprivileged user here");
        QCOMPARE(result.output, u"written"_s);
        QCOMPARE(fileBytes(path), QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n"));
        // Hidden entries are listed too, so a lock or temporary file left beside the settings file
        // would show.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"zorbel.INI"_s});
        QVERIFY(setMode(scratch.path(), openDir));
    }

    // Links of this user's own are followed, one after another and through
    // folders, with relative targets taken from the link's folder (one of another
    // user's is not: see tst_hardening_sharing). A target that does not exist yet
    // is created. Each link is "link=target", "@" standing for the scratch folder.
    void writesThroughOwnLinksToTheirTarget_data()
    {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("target"); // the file the write lands in
        QTest::addColumn<bool>("targetExists");
        const QStringList one{u"app/zorbel.INI=../real/settings.ini"_s};
        QTest::newRow("one link") << one << u"real/settings.ini"_s << true;
        QTest::newRow("one link, its target missing") << one << u"real/settings.ini"_s << false;
        // The path leads to mid/zorbel.INI, from there by an absolute target to conf/settings.ini,
        // and through conf, itself a link, to real/settings.ini.
        const QStringList chain{u"app/zorbel.INI=../mid/zorbel.INI"_s, u"mid/zorbel.INI=@/conf/settings.ini"_s,
                                u"conf=real"_s};
        QTest::newRow("a chain through a folder link") << chain << u"real/settings.ini"_s << true;
        QTest::newRow("a chain through a folder link, its target missing")
            << chain << u"real/settings.ini"_s << false;
        // Here app is a link to mid, so the file link really lies in mid, and its relative target
        // is taken from there.
        QTest::newRow("a folder link on the way to the link")
            << QStringList{u"app=mid"_s, u"mid/zorbel.INI=../real/./settings.ini"_s} << u"real/settings.ini"_s
            << true;
    }

    void writesThroughOwnLinksToTheirTarget()
    {
#ifdef Q_OS_WIN
        QSKIP("symbolic links need a privilege on Windows, and QFile::link makes a shortcut");
#endif
        QFETCH(QStringList, links);
        QFETCH(QString, target);
        QFETCH(bool, targetExists);
        QTemporaryDir scratch;
        const QDir root(scratch.path());
        for (const QString &folder : {u"real"_s, u"mid"_s, u"app"_s})
            QVERIFY(root.mkpath(folder));
        // Link path to the target read back just after creation, kept to compare with after the
        // write.
        QMap<QString, QString> made;
        for (const QString &link : links) {
            // Only the first "=" separates name and target.
            const QString name = link.section(u'=', 0, 0), to = link.section(u'=', 1).replace(u'@', scratch.path());
            // A link can take the name of a folder made above, as app does in the last row. The
            // empty folder has to go first, because a link cannot be created over an existing
            // entry.
            if (QFileInfo(root.filePath(name)).isDir())
                QVERIFY(root.rmdir(name));
            QVERIFY(QFile::link(to, root.filePath(name)));
            made[root.filePath(name)] = QFile::symLinkTarget(root.filePath(name));
        }
        if (targetExists)
            QVERIFY(putFile(root.filePath(target), settings));
        const QString path = root.filePath(u"app/zorbel.INI"_s);

        QCOMPARE(TIniFile(path).ReadString(u"s"_s, u"k"_s, u"default"_s), targetExists ? u"old"_s : u"default"_s);
        // An empty message means that the write was not refused.
        QCOMPARE(writeMessage([&] { TIniFile(path).WriteString(u"s"_s, u"k"_s, u"new"_s); }), QString());
        QCOMPARE(fileBytes(root.filePath(target)),
                 targetExists ? QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n") : QByteArray("[s]\r\nk=new\r\n"));
        // Renaming a new file over the path would turn the link into a regular file and leave the
        // target as it was. Every link must still be one and point where it did.
        for (auto link = made.cbegin(); link != made.cend(); ++link) {
            QVERIFY2(QFileInfo(link.key()).isSymLink(), qPrintable(link.key()));
            QCOMPARE(QFile::symLinkTarget(link.key()), link.value());
        }
        QVERIFY(mayWriteIniFile(path));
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
        QCOMPARE(fileBytes(path), QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n"));
        // Qt also reports what the current user may do, in the User flags. They are masked out so
        // that only the owner, group and other bits are compared; a file made afresh under a umask
        // of 022 would show group and other read here.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 privateMode);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSafety)
#include "tst_settings_safety.moc"
