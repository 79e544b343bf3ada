// Which settings file a run uses: the one beside the executable while this user
// may write it, else the user's own, seeded from the one beside the executable.
// A packaged copy always uses the user's own, seeded from a system-wide preset.

#include "inifileio.h"
#include "settingsfile.h"
#include "storehelper.h"
#include "testfiles.h"
#include "userfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(UserFolderStyle)

namespace {

#ifdef Q_OS_UNIX
// The same rights for owner, group and others, so that owning a file is no help.
const QFile::Permissions everyoneWrites = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// Read and execute for everybody, 0555, or 0777 when writable. The execute bit lets a user pass
// through the folder to the files in it; the write bit lets them create and remove entries there.
QFile::Permissions folderMode(bool writable)
{
    const QFile::Permissions mode = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    return writable ? mode | everyoneWrites : mode;
}

// 0444, or 0666 when writable. There is no execute bit, since these are plain data files.
QFile::Permissions fileMode(bool writable)
{
    const QFile::Permissions mode = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    return writable ? mode | everyoneWrites : mode;
}
#endif

} // namespace

// The tests come in two kinds. choice and packaged hand made-up paths to functions that only work
// out an answer, so nothing on the disk matters and the Windows rules are tested on any system.
// The others build real folders with real owners and modes, and where the answer depends on who
// asks, they put the question through a helper process that runs as another user.
class TestSettingsLocation : public QObject
{
    Q_OBJECT

    const QString besideUnixExe = u"/opt/zorbel/bin/zorbel.INI"_s;
    const QString besideWindowsExe = uR"(C:\Program Files\Zorbel\zorbel.INI)"_s;

private slots:
    // Each row gives the environment and whether the file beside the executable may be written,
    // then the file to use and its seed. An empty seed means that the chosen file stands alone,
    // which is the case whenever it is the one beside the executable.
    void choice_data()
    {
        QTest::addColumn<UserFolderStyle>("style");
        QTest::addColumn<bool>("besideWritable");
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("localAppData");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("seed");

        const QString beside = besideUnixExe;
        const auto xdg = UserFolderStyle::Xdg;
        // XDG_CONFIG_HOME is set here and still loses: a writable file beside the executable comes
        // before the environment.
        QTest::newRow("writable beside: used alone") << xdg << true << u"/cfg"_s << u"/home/eva"_s
                                                     << QString() << beside << QString();
        QTest::newRow("XDG_CONFIG_HOME absolute") << xdg << false << u"/cfg"_s << u"/home/eva"_s << QString()
                                                  << u"/cfg/zorbel/zorbel.INI"_s << beside;
        // The slash must not be doubled: "/cfg/" and "/cfg" have to give the same text, since the
        // paths are compared as strings.
        QTest::newRow("XDG_CONFIG_HOME with a trailing slash")
            << xdg << false << u"/cfg/"_s << u"/home/eva"_s << QString() << u"/cfg/zorbel/zorbel.INI"_s << beside;
        QTest::newRow("XDG_CONFIG_HOME unset: ~/.config") << xdg << false << QString() << u"/home/eva"_s
                                                          << QString() << u"/home/eva/.config/zorbel/zorbel.INI"_s
                                                          << beside;
        // A relative folder would depend on the directory the program was started in, so it counts
        // as unset and the home folder decides.
        QTest::newRow("XDG_CONFIG_HOME relative: ~/.config")
            << xdg << false << u"cfg"_s << u"/home/eva"_s << QString()
            << u"/home/eva/.config/zorbel/zorbel.INI"_s << beside;
        // Writes then fail and say so, naming the file beside the executable.
        QTest::newRow("no place of the user's own: beside")
            << xdg << false << u"cfg"_s << u"home"_s << QString() << beside << QString();

        const QString besideExe = besideWindowsExe;
        const auto windows = UserFolderStyle::Windows;
        QTest::newRow("windows, writable beside") << windows << true << QString() << QString()
                                                  << uR"(C:\Users\eva\AppData\Local)"_s << besideExe << QString();
        // The XDG values are filled in to show that the Windows style passes them over. The
        // trailing backslash is joined without a second one, as with the slash above.
        QTest::newRow("windows, LOCALAPPDATA")
            << windows << false << u"/cfg"_s << u"/home/eva"_s << uR"(C:\Users\eva\AppData\Local\)"_s
            << uR"(C:\Users\eva\AppData\Local\Zorbel\zorbel.INI)"_s << besideExe;
        // HOME is set but is no fallback in the Windows style: without LOCALAPPDATA the file
        // beside the executable is used, though it cannot be written.
        QTest::newRow("windows, no LOCALAPPDATA: beside")
            << windows << false << u"/cfg"_s << u"/home/eva"_s << QString() << besideExe << QString();
    }

    void choice()
    {
        QFETCH(UserFolderStyle, style);
        QFETCH(bool, besideWritable);
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, localAppData);
        QFETCH(QString, file);
        QFETCH(QString, seed);
        // The data rows use the same two constants, so the path beside the executable has to
        // follow the row's style.
        const QString beside = style == UserFolderStyle::Windows ? besideWindowsExe : besideUnixExe;
        // The folders are given by position: XDG config home, home, local app data, preset
        // folders. They are strings, so two swapped ones would still compile. The last is empty
        // because only a packaged copy looks for presets.
        const SettingsLocation chosen =
            settingsLocationFor(beside, besideWritable, {xdgConfigHome, home, localAppData, {}}, style);
        QCOMPARE(chosen.file, file);
        QCOMPARE(chosen.seed, seed);
    }

    // Nothing beside the executable counts, whoever runs it: root's file is root's
    // own too. The preset stands in until the user's own file exists.
    void packaged_data()
    {
        // There is no column for the executable: a packaged copy does not take its folder into
        // account. The expected seed is the preset to start from, and it is empty when the preset
        // itself has to serve as the file.
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("xdgConfigDirs");
        QTest::addColumn<QStringList>("existing"); // the presets that are there
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("seed");

        const QString etc = u"/etc/xdg/zorbel/zorbel.INI"_s;
        const QString local = u"/usr/local/etc/xdg/zorbel/zorbel.INI"_s;
        // The seed is named even though no preset exists, so a preset installed later has a known
        // place to be found.
        QTest::newRow("no preset: /etc/xdg all the same")
            << u"/cfg"_s << u"/home/eva"_s << QString() << QStringList() << u"/cfg/zorbel/zorbel.INI"_s << etc;
        QTest::newRow("root: ~/.config") << QString() << u"/root"_s << QString() << QStringList{etc}
                                         << u"/root/.config/zorbel/zorbel.INI"_s << etc;
        // The order of the list decides, not the order of the existing files. The first folder has
        // no preset, the second has one, so the search ends there and /etc/xdg is not reached.
        QTest::newRow("XDG_CONFIG_DIRS: the first folder that has one")
            << u"/cfg"_s << u"/home/eva"_s << u"/etc/xdg/xdg-plasma:/usr/local/etc/xdg:/etc/xdg"_s
            << QStringList{etc, local} << u"/cfg/zorbel/zorbel.INI"_s << local;
        // /etc/xdg is not in the list here, yet it is the fallback once no listed folder has a
        // preset.
        QTest::newRow("XDG_CONFIG_DIRS without one: /etc/xdg")
            << u"/cfg"_s << u"/home/eva"_s << u"/opt/xdg"_s << QStringList{etc} << u"/cfg/zorbel/zorbel.INI"_s
            << etc;
        // The list splits at the colons into a relative folder, an empty one and "/opt/xdg/". The
        // relative one has a preset among the existing files, so a search that did not pass it
        // over would find that one first and fail the row.
        QTest::newRow("XDG_CONFIG_DIRS: empty and relative folders do not count")
            << u"/cfg"_s << u"/home/eva"_s << u"usr/local/etc/xdg::/opt/xdg/"_s
            << QStringList{u"usr/local/etc/xdg/zorbel/zorbel.INI"_s, u"/opt/xdg/zorbel/zorbel.INI"_s}
            << u"/cfg/zorbel/zorbel.INI"_s << u"/opt/xdg/zorbel/zorbel.INI"_s;
        // Writes then fail and say so, naming the preset.
        QTest::newRow("no place of the user's own: the preset")
            << u"cfg"_s << u"home"_s << QString() << QStringList{etc} << etc << QString();
    }

    void packaged()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, xdgConfigDirs);
        QFETCH(QStringList, existing);
        QFETCH(QString, file);
        QFETCH(QString, seed);
        // The function asks about presets through this callback, so the row's list stands in for
        // the disk and the result does not depend on what is installed on the test machine.
        const SettingsLocation chosen = packagedSettingsLocationFor(
            {xdgConfigHome, home, QString(), xdgConfigDirs},
            [&](const QString &path) { return existing.contains(path); });
        QCOMPARE(chosen.file, file);
        QCOMPARE(chosen.seed, seed);
    }

    // Judged for the effective user: root may write anything, nobody only what
    // others may write; a set-user-ID style process (real root, effective nobody)
    // counts as nobody.
    // Root started with a user's HOME (sudo -E, su -m) must not take that user's
    // folders for its own: their files would become root's.
    void configFoldersAreThisUsersOwn_data()
    {
        // The rows without a config folder matter because there is then no owner of it to look up,
        // and the answer must still be the right one.
        QTest::addColumn<bool>("ownedByAnother");
        QTest::addColumn<bool>("configHomeExists");
        QTest::newRow("this user's folders") << false << true;
        QTest::newRow("this user's, the config folder not made yet") << false << false;
        QTest::newRow("another user's folders") << true << true;
        QTest::newRow("another user's, the config folder not made yet") << true << false;
    }

    void configFoldersAreThisUsersOwn()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names the folder by the account, not by environment variables another user could keep");
#else
        QFETCH(bool, ownedByAnother);
        QFETCH(bool, configHomeExists);
        // Only root may give a folder away, so without root just the rows with this user's own
        // folders run.
        if (ownedByAnother && geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir home;
        const QString configHome = home.filePath(u".config"_s);
        if (configHomeExists)
            QVERIFY(QDir().mkdir(configHome));
        if (ownedByAnother) {
            // chown takes a bare number, so no account with this one has to exist. The config
            // folder was made by this process and stays its own until it is given away separately.
            QVERIFY(::chown(QFile::encodeName(home.path()).constData(), 61002, 61002) == 0);
            if (configHomeExists)
                QVERIFY(::chown(QFile::encodeName(configHome).constData(), 61002, 61002) == 0);
        }
        // The environment belongs to the whole process. The values read here go back in before the
        // first check, because a failing QCOMPARE leaves the function at once and would skip
        // anything after it.
        const QByteArray oldHome = qgetenv("HOME"), oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        const Platform::UserConfigFolders folders = Platform::userConfigFolders();
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfigHome);

        if (ownedByAnother) {
            // Both variables are refused: the config home comes back empty, and home is the one
            // the password database holds for the effective user. These rows run only as root, so
            // that is root's home.
            QCOMPARE(folders.xdgConfigHome, QString());
            QVERIFY(folders.home != home.path());
            QCOMPARE(folders.home, QFile::decodeName(getpwuid(geteuid())->pw_dir));
        } else {
            QCOMPARE(folders.xdgConfigHome, configHome);
            QCOMPARE(folders.home, home.path());
        }
#endif
    }

    // An existing file is judged by its own mode, a missing one by whether its folder lets it be
    // created. fileWritable has no effect in the rows where the file is missing.
    void writability_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("unprivileged"); // the answer for a user who owns nothing here
        QTest::newRow("writable file") << true << true << true << true;
        QTest::newRow("missing file, writable folder") << false << false << true << true;
        // The writable folder would allow the file to be deleted and replaced, but that does not
        // count as being allowed to write it.
        QTest::newRow("read-only file") << true << false << true << false;
        QTest::newRow("missing file, read-only folder") << false << false << false << false;
        // Writing an existing file in place needs no right to the folder, so the answer is yes.
        QTest::newRow("writable file, read-only folder") << true << true << false << true;
    }

    void writability()
    {
        QFETCH(bool, exists);
        QFETCH(bool, fileWritable);
        QFETCH(bool, folderWritable);
        QFETCH(bool, unprivileged);
#ifdef Q_OS_WIN
        Q_UNUSED(exists);
        Q_UNUSED(fileWritable);
        Q_UNUSED(folderWritable);
        Q_UNUSED(unprivileged);
        QSKIP("Windows decides by access lists, not by these mode bits, and has no unprivileged user to switch to");
#else
        QTemporaryDir scratch;
        QVERIFY(QFile::setPermissions(scratch.path(), folderMode(false))); // reachable for nobody
        const QString folder = scratch.filePath(u"bin"_s);
        const QString path = folder + u"/zorbel.INI"_s;
        QVERIFY(QDir().mkdir(folder));
        if (exists)
            QVERIFY(putFile(path, "[s]\r\n") && QFile::setPermissions(path, fileMode(fileWritable)));
        // The folder gets its mode only after the file is in it: for anyone but root, a read-only
        // folder would refuse the new file.
        QVERIFY(QFile::setPermissions(folder, folderMode(folderWritable)));

        // The files belong to this process's user: as root everything is allowed;
        // otherwise the modes above allow their owner no more than anyone else.
        QCOMPARE(mayWriteIniFile(path), geteuid() == 0 || unprivileged);
        // The helper prints its answer as a word, so the row's expected value is turned into the
        // same word.
        const QString expected = unprivileged ? u"yes"_s : u"no"_s;
        // The second way keeps root as the real user. A check by the real user, as access() makes
        // it, would say yes to the read-only file there, while the first way alone would not show
        // the mistake.
        for (const QString &as : {u"--as-nobody"_s, u"--effective-nobody"_s}) {
            const HelperResult result = runStoreHelper({u"may-write"_s, path, as});
            // Exit code 3 is the helper's sign that it could not change to the other user. That
            // says nothing about the file, so the row is skipped and not failed.
            if (result.exitCode == 3)
                QSKIP("cannot run as an unprivileged user here");
            QCOMPARE(result.output, expected);
        }
        // Trying the write would create the missing file, so a missing file must still be missing
        // after the question.
        QVERIFY(QFile::exists(path) == exists); // asking changed nothing
        QVERIFY(QFile::setPermissions(folder, folderMode(true)));
#endif
    }

    // Beside a copy of the user's own (in a folder that is theirs to write) a
    // read-only settings file is still the one used; beside another user's copy
    // it sends the user to a file of their own.
    void ownFolder_data()
    {
        // The answer is yes only when both hold: the folder belongs to the user and they may write
        // in it. The last row has the write permission without the ownership, as in a shared
        // folder.
        QTest::addColumn<bool>("folderIsTheirs");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("expected");
        QTest::newRow("their own writable folder") << true << true << true;
        QTest::newRow("their own folder, read-only") << true << false << false;
        QTest::newRow("another's folder that everyone may write") << false << true << false;
    }

    void ownFolder()
    {
        QFETCH(bool, folderIsTheirs);
        QFETCH(bool, folderWritable);
#ifndef Q_OS_UNIX
        Q_UNUSED(folderIsTheirs);
        Q_UNUSED(folderWritable);
        QSKIP("Windows decides by access lists, and has no unprivileged user to switch to");
#else
        const passwd *nobody = getpwnam("nobody");
        // Root is needed for chown and for the change of user. getpwnam returns null when there is
        // no such account, so this test has to come before the first use of its fields.
        if (geteuid() != 0 || !nobody)
            QSKIP("giving a folder to the unprivileged user needs root");
        QTemporaryDir scratch;
        QVERIFY(QFile::setPermissions(scratch.path(), folderMode(false))); // reachable for nobody
        const QString folder = scratch.filePath(u"bin"_s);
        const QString path = folder + u"/zorbel.INI"_s;
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(putFile(path, "[nobody]\r\n") && QFile::setPermissions(path, fileMode(false)));
        // 0 is root, which plays the other user. The group is nobody's in both cases, so that
        // between the rows only the owner differs.
        const uid_t owner = folderIsTheirs ? nobody->pw_uid : 0;
        QVERIFY(::chown(QFile::encodeName(folder).constData(), owner, nobody->pw_gid) == 0
                && ::chown(QFile::encodeName(path).constData(), owner, nobody->pw_gid) == 0);
        QVERIFY(QFile::setPermissions(folder, folderMode(folderWritable)));

        const HelperResult mayWrite = runStoreHelper({u"may-write"_s, path, u"--as-nobody"_s});
        if (mayWrite.exitCode == 3)
            QSKIP("cannot run as an unprivileged user here");
        // This secures the starting point: if the file could be written, whose folder it lies in
        // would make no difference to the choice.
        QCOMPARE(mayWrite.output, u"no"_s); // the file is read-only for them
        // The comparison gives a bool, which QTEST checks against the row's "expected" column. The
        // exit code is not looked at again, since the run just before changed user in the same
        // way.
        QTEST(runStoreHelper({u"own-folder"_s, path, u"--as-nobody"_s}).output == u"yes"_s, "expected");
        QVERIFY(QFile::setPermissions(folder, folderMode(true)));
#endif
    }
};

// Makes a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
