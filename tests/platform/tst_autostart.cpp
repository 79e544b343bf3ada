// Starting the clock at login: the XDG autostart entry's place and text, and the
// service that writes and removes it (in a temporary configuration folder), or
// on Windows the per-user Run value.

#include "autostart.h"
#include "testfiles.h"
#include "treesnapshot.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Paths an entry can start, and its Exec line for each: in quotes only for a
// space, letters of any alphabet, a letter with a combining mark, and the
// punctuation every launcher passes on.
void executables()
{
    // These rows feed both entryText, which looks at the text alone, and writtenEntryValidates,
    // which writes the entry to disk and runs a validator on it. A path added here has to pass
    // both.
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec"); // the line as written in the entry
    QTest::newRow("plain") << u"/usr/bin/zorbel"_s << u"/usr/bin/zorbel"_s;
    // The one row whose two columns differ: unquoted, the space would split the Exec line into a
    // program and an argument. TryExec takes a bare path, so entryText expects it without quotes.
    QTest::newRow("space and Czech") << u"/tmp/hodiny č/zorbel"_s << uR"("/tmp/hodiny č/zorbel")"_s;
    // The caron is a code point of its own, U+030C, after a plain c. A check that let through
    // letters alone would refuse this path.
    QTest::newRow("combining caron") << u"/tmp/c\u030Cas/zorbel"_s << u"/tmp/c\u030Cas/zorbel"_s;
    QTest::newRow("Greek and Cyrillic") << u"/opt/ωρα/часы/zorbel"_s << u"/opt/ωρα/часы/zorbel"_s;
    QTest::newRow("punctuation") << u"/opt/Zorbel_1.2-3+4,5/zorbel"_s << u"/opt/Zorbel_1.2-3+4,5/zorbel"_s;
}

// Returns what follows "key=" on the first line that starts so. For "Exec" and the line
// "Exec=/usr/bin/zorbel" it drops 4 + 1 characters and gives "/usr/bin/zorbel"; "TryExec=" does
// not match, as the key has to open the line. A missing key gives a null string, which QCOMPARE
// does not tell from an empty value.
QString lineOf(const QByteArray &entry, const QString &key)
{
    for (const QString &line : QString::fromUtf8(entry).split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

// Qt Test runs init before each test function, and before each row of one with data, so no row
// finds an entry left by another. That holds for the files under scratch; the Windows Run value
// lies outside it, and onAndOff looks after that one itself.
class TestAutostart : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> scratch; // a new one for each run
    // Does not exist when a test starts: refusedPaths relies on that to see that nothing was made,
    // and onAndOff to check the permissions of folders the service makes. Tests that need
    // something in place first create it themselves.
    QString configHome;
    QString entry; // where the service should put its entry

private slots:
    // Points the service at a fresh folder through the environment, so that switching on and off
    // does not touch the autostart entry of whoever runs the tests. Replacing the pointer deletes
    // the folder of the run before.
    void init()
    {
        scratch = std::make_unique<QTemporaryDir>();
        // When a check fails in init, Qt Test does not go on to the test function, so no test runs
        // without its folder.
        QVERIFY(scratch->isValid());
        // Two folders that do not exist yet: both are made, for this user alone.
        configHome = scratch->path() + u"/new/config"_s;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        entry = configHome + u"/autostart/zorbel.desktop"_s;
    }

    void entryPath_data()
    {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("path");
        QTest::newRow("XDG_CONFIG_HOME") << u"/cfg"_s << u"/home/eva"_s << u"/cfg/autostart/zorbel.desktop"_s;
        // The base directory rules ask for absolute paths, so "cfg" is passed over as if unset and
        // the place comes from the home folder.
        QTest::newRow("relative XDG_CONFIG_HOME does not count")
            << u"cfg"_s << u"/home/eva"_s << u"/home/eva/.config/autostart/zorbel.desktop"_s;
        QTest::newRow("no XDG_CONFIG_HOME") << QString() << u"/home/eva"_s
                                            << u"/home/eva/.config/autostart/zorbel.desktop"_s;
        // With a relative XDG_CONFIG_HOME and no home there is nothing to build on; the result is
        // an empty path, not one relative to the working directory.
        QTest::newRow("no place at all") << u"cfg"_s << QString() << QString();
    }

    void entryPath()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, path);
        // The folders are handed over as values, so these rows do not depend on the
        // XDG_CONFIG_HOME that init sets.
        Platform::UserConfigFolders folders;
        folders.xdgConfigHome = xdgConfigHome;
        folders.home = home;
        QCOMPARE(Platform::autostartEntryPathFor(folders), path);
    }

    void entryText_data() { executables(); }

    void entryText()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        const QByteArray text = Platform::autostartEntryFor(executable);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QCOMPARE(lineOf(text, u"Exec"_s), exec);
        QCOMPARE(lineOf(text, u"TryExec"_s), executable);
        // An empty refusal means the path is accepted. Text and refusal have to agree: here there
        // is an entry and no message, in refusedPaths a message and an empty entry.
        QCOMPARE(Platform::autostartRefusalFor(executable), QString());
    }

    // A path some launcher would misread gets no entry, and the message names
    // the first character that stands in the way, on one line.
    void refusedPaths_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("message");
        // The part shared by most messages below; the first row spells its message out in full.
        const QString cannot = u" at login: the path holds "_s;
        QTest::newRow("equals sign") << u"/opt/a=b/zorbel"_s
                                     << u"Unable to start /opt/a=b/zorbel at login: the path holds \"=\""_s;
        QTest::newRow("command in $()") << u"/opt/$(id)/zorbel"_s << u"Unable to start "_s + u"/opt/$(id)/zorbel"_s + cannot + u"\"$\""_s;
        QTest::newRow("backquote") << u"/opt/`id`/zorbel"_s << u"Unable to start "_s + u"/opt/`id`/zorbel"_s + cannot + u"\"`\""_s;
        QTest::newRow("double quote") << u"/opt/a\"b/zorbel"_s << u"Unable to start "_s + u"/opt/a\"b/zorbel"_s + cannot + u"\"\"\""_s;
        QTest::newRow("backslash") << uR"(/opt/a\b/zorbel)"_s << uR"(Unable to start /opt/a\b/zorbel)"_s + cannot + uR"("\")"_s;
        QTest::newRow("percent") << u"/opt/100%/zorbel"_s << u"Unable to start "_s + u"/opt/100%/zorbel"_s + cannot + u"\"%\""_s;
        QTest::newRow("apostrophe") << u"/opt/it's/zorbel"_s << u"Unable to start "_s + u"/opt/it's/zorbel"_s + cannot + u"\"'\""_s;
        // The path holds both "(" and "=", and "(" comes first. The space is no obstacle, since
        // such a path is put in quotes.
        QTest::newRow("first one named") << u"/opt/(x86) a=b/zorbel"_s
                                         << u"Unable to start "_s + u"/opt/(x86) a=b/zorbel"_s + cannot + u"\"(\""_s;
        // Being outside ASCII is not the reason: the Greek and Cyrillic letters in executables()
        // pass, while a symbol does not.
        QTest::newRow("symbol beyond ASCII") << u"/opt/⌚/zorbel"_s << u"Unable to start "_s + u"/opt/⌚/zorbel"_s + cannot + u"\"⌚\""_s;
        // The path shows "?" in place of the newline, which keeps the message on one line, and the
        // code point says which character it was.
        QTest::newRow("newline") << u"/opt/a\nb/zorbel"_s
                                 << u"Unable to start "_s + u"/opt/a?b/zorbel"_s + cannot + u"the unprintable character U+000A"_s;
        QTest::newRow("tab") << u"/opt/a\tb/zorbel"_s
                             << u"Unable to start "_s + u"/opt/a?b/zorbel"_s + cannot + u"the unprintable character U+0009"_s;
        // Not a control character like the two above, but just as invisible in a message, so it is
        // named by its code point too.
        QTest::newRow("zero-width space") << u"/opt/a\u200Bb/zorbel"_s
                                          << u"Unable to start "_s + u"/opt/a?b/zorbel"_s + cannot + u"the unprintable character U+200B"_s;
        QTest::newRow("relative") << u"bin/zorbel"_s
                                  << u"Unable to start the clock at login: its path \"bin/zorbel\" is not absolute"_s;
        // An empty path gets the same answer as a relative one instead of a message of its own.
        QTest::newRow("empty") << QString()
                               << u"Unable to start the clock at login: its path \"\" is not absolute"_s;
    }

    void refusedPaths()
    {
        QFETCH(QString, executable);
        QFETCH(QString, message);
        QCOMPARE(Platform::autostartRefusalFor(executable), message);
        QCOMPARE(Platform::autostartEntryFor(executable), QByteArray());
#ifdef Q_OS_UNIX
        QCOMPARE(Platform::setStartsAtLogin(true, executable), message);
        // The refusal has to come before any folder is made: a refused path leaves nothing behind.
        QVERIFY(!QFileInfo::exists(configHome));
        // The entry for such a path is empty, and there is no file to read either. Those two must
        // not be taken for a match.
        QVERIFY(!Platform::startsAtLogin(executable));
#endif
    }

    // Forward slashes become backslashes and the command stands in quotes. This runs on every
    // platform, so the result cannot rest on QDir::toNativeSeparators, which changes nothing on
    // Unix.
    void runCommand()
    {
        QCOMPARE(Platform::runCommandFor(u"C:/Program Files/Zorbel/zorbel.exe"_s),
                 uR"("C:\Program Files\Zorbel\zorbel.exe")"_s);
        QCOMPARE(Platform::runCommandFor(uR"(D:\hodiny č\zorbel.exe)"_s), uR"("D:\hodiny č\zorbel.exe")"_s);
    }

    // The Run value refuses only what would break its command: a quote (which no
    // Windows path holds) and a command past 260 characters. A "%" stays as it
    // is in a plain string value, and so do "$", "`" and an apostrophe.
    void runRefusal_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("message");
        // 3 + 249 + 6 = 258 characters. There is no space in the path, yet the quotes still count
        // towards the limit.
        const QString longest = u"C:/"_s + QString(249, u'a') + u"/z.exe"_s; // 258, 260 with the quotes
        QTest::newRow("spaces") << u"C:/Program Files/Zorbel/zorbel.exe"_s << QString();
        QTest::newRow("percent and others") << uR"(D:\100% $`it's`\zorbel.exe)"_s << QString();
        // A server's share has no drive letter but counts as absolute.
        QTest::newRow("server's share") << uR"(\\server\hodiny\zorbel.exe)"_s << QString();
        QTest::newRow("longest") << longest << QString();
        QTest::newRow("quote") << u"C:/a\"b/zorbel.exe"_s
                               << uR"(Unable to start C:\a"b\zorbel.exe at login: the path holds """)"_s;
        // 259 characters and two quotes make 261, one past the limit. Counting the path alone
        // would let this one through.
        QTest::newRow("one too long")
            << longest + u'e'
            << u"Unable to start "_s + QString(longest + u'e').replace(u'/', u'\\')
                   + u" at login: the Run command would be longer than 260 characters"_s;
        QTest::newRow("relative") << u"zorbel.exe"_s
                                  << u"Unable to start the clock at login: its path \"zorbel.exe\" is not absolute"_s;
        // Windows reads this as relative to the current folder of drive C, so at login it could
        // mean another file.
        QTest::newRow("drive without folder") << u"C:zorbel.exe"_s
                                              << u"Unable to start the clock at login: its path \"C:zorbel.exe\" is not absolute"_s;
    }

    // Also checked away from Windows, where Qt does not regard "C:/" as the start of an absolute
    // path, so the function has to judge drive letters and shares by itself.
    void runRefusal()
    {
        QFETCH(QString, executable);
        QFETCH(QString, message);
        QCOMPARE(Platform::runRefusalFor(executable), message);
    }

    // On, replaced, off, and off once more: each is done and seen by startsAtLogin.
    void onAndOff()
    {
#ifdef Q_OS_WIN
        const QString executable = u"C:/Program Files/Zorbel/zorbel.exe"_s;
        // This is the real key of the user who runs the test; the scratch folder does not shield
        // it.
        QSettings run(uR"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)"_s,
                      QSettings::NativeFormat);
        // Kept so that a value the user already had can be put back at the end.
        const QVariant before = run.value(u"Zorbel"_s);
        // Reads the stored text directly, so the test does not take startsAtLogin's word for it.
        // The sync fetches what was changed through other QSettings objects.
        auto startsWith = [&] {
            run.sync();
            return run.value(u"Zorbel"_s).toString();
        };
        const QString expected = Platform::runCommandFor(executable);
#else
        const QString executable = u"/tmp/hodiny č/zorbel"_s;
        auto startsWith = [&] { return QString::fromUtf8(fileBytes(entry)); };
        const QString expected = QString::fromUtf8(Platform::autostartEntryFor(executable));
#endif
#ifdef Q_OS_WIN
        const QString elsewhere = u"C:/elsewhere/zorbel.exe"_s;
#else
        const QString elsewhere = u"/elsewhere/zorbel"_s;
#endif
        QVERIFY(!Platform::startsAtLogin(executable));
        // Switching off when nothing is there counts as done, not as an error.
        QCOMPARE(Platform::setStartsAtLogin(false, executable), QString());
        QCOMPARE(Platform::setStartsAtLogin(true, elsewhere), QString());
        QVERIFY(Platform::startsAtLogin(elsewhere));
        QVERIFY(!Platform::startsAtLogin(executable)); // not this program: the box shows "off"
        // No switching off in between: the new entry takes the place of the one for the other
        // program, and the checks below see that just one of the two paths counts as on.
        QCOMPARE(Platform::setStartsAtLogin(true, executable), QString());
        QVERIFY(Platform::startsAtLogin(executable));
        QVERIFY(!Platform::startsAtLogin(elsewhere));
        QCOMPARE(startsWith(), expected);
        QCOMPARE(Platform::setStartsAtLogin(false, executable), QString());
        QVERIFY(!Platform::startsAtLogin(executable));
        QCOMPARE(Platform::setStartsAtLogin(false, executable), QString());
#ifdef Q_OS_WIN
        run.sync();
        QVERIFY(!run.contains(u"Zorbel"_s));
        // An invalid variant means there was no value before, so there is nothing to restore.
        if (before.isValid())
            run.setValue(u"Zorbel"_s, before);
#else
        QVERIFY(!QFileInfo::exists(entry));
        // Switching off removes the entry but leaves its folders, so their permissions can still
        // be read. Qt also reports what the current user may do in the User bits; with those
        // masked out, 0700 leaves exactly the three Owner bits, while 0755 would leave group and
        // other bits and fail.
        for (const QString &folder : {configHome, configHome + u"/autostart"_s})
            QCOMPARE(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    }

    void writtenEntryValidates_data() { executables(); }

    void writtenEntryValidates()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows starts programs from the Run key, not from desktop entries");
#endif
        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        QFETCH(QString, executable);
        QCOMPARE(Platform::setStartsAtLogin(true, executable), QString());
        // What is on disk has to be the generated text byte for byte, so that the validator's
        // verdict holds for autostartEntryFor as well.
        QCOMPARE(fileBytes(entry), Platform::autostartEntryFor(executable));
        QProcess validate;
        // Errors and warnings are looked for in one text, whichever stream the validator writes
        // them to.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished());
        const QString said = QString::fromUtf8(validate.readAll());
        QVERIFY2(validate.exitCode() == 0, qPrintable(said));
        // Exit code 0 alone is not enough: a warning fails the test too, and the validator's words
        // become the failure message.
        QVERIFY2(!said.contains(u"error:"_s) && !said.contains(u"warning:"_s), qPrintable(said));
    }

#ifdef Q_OS_UNIX
    // What stands at the entry's place and is no regular file was put there by
    // someone: neither switch follows it, replaces it or removes it.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("on");
        // Four kinds, each with the switch on and off, make eight rows.
        for (const char *kind : {"link", "dangling link", "fifo", "folder"}) {
            QTest::addRow("%s, on", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, off", kind) << QString::fromLatin1(kind) << false;
        }
    }

    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, on);
        QVERIFY(QDir().mkpath(configHome + u"/autostart"_s));
        // Lies inside configHome, so the snapshots cover it too: writing through the link would
        // show up as a change here, and through the dangling link as a new file "nothing".
        const QString target = configHome + u"/elsewhere.desktop"_s;
        QVERIFY(putFile(target, "[Desktop Entry]\nsomeone else's\n"));
        const QByteArray entryName = QFile::encodeName(entry);
        if (kind == u"link")
            QVERIFY(QFile::link(target, entry));
        else if (kind == u"dangling link")
            QVERIFY(QFile::link(configHome + u"/nothing"_s, entry));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(entryName.constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(entry));
        // Taken once the obstacle is in place, so a difference afterwards can come only from the
        // call being tested.
        const QStringList before = treeSnapshot(configHome);

        const QString message = Platform::setStartsAtLogin(on, u"/usr/bin/zorbel"_s);
        // Both switches have to report the obstacle; switching off may not pass it over as nothing
        // to remove.
        QVERIFY2(message.contains(entry) && message.contains(u"not a regular file"_s), qPrintable(message));
        QCOMPARE(treeSnapshot(configHome), before);
    }

    // The box shows "on" only for the entry as it is written for this program, in
    // a regular file of this user's: not for one altered by hand, nor through a
    // link, nor in another user's file, and a FIFO does not keep it waiting.
    void readBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("starts");
        QTest::newRow("as written") << u"as written"_s << true;
        QTest::newRow("for another program") << u"for another program"_s << false;
        // The added line tells a desktop to treat the entry as deleted, so the clock would not
        // start although the rest of the text is right.
        QTest::newRow("hidden by hand") << u"hidden by hand"_s << false;
        // One missing byte is enough for "off": the whole text is compared, not just how it
        // begins.
        QTest::newRow("cut short") << u"cut short"_s << false;
        QTest::newRow("link to one as written") << u"link"_s << false;
        QTest::newRow("another user's") << u"another user's"_s << false;
        QTest::newRow("fifo") << u"fifo"_s << false;
    }

    void readBack()
    {
        QFETCH(QString, kind);
        QFETCH(bool, starts);
        const QString executable = u"/usr/bin/zorbel"_s;
        const QByteArray ours = Platform::autostartEntryFor(executable);
        QVERIFY(QDir().mkpath(configHome + u"/autostart"_s));
        const QByteArray entryName = QFile::encodeName(entry);
        // Another user's file gets the very same bytes, and its owner is changed further down, so
        // ownership alone decides that row.
        if (kind == u"as written" || kind == u"another user's") {
            QVERIFY(putFile(entry, ours));
        } else if (kind == u"for another program") {
            QVERIFY(putFile(entry, Platform::autostartEntryFor(u"/opt/zorbel"_s)));
        } else if (kind == u"hidden by hand") {
            QVERIFY(putFile(entry, ours + "Hidden=true\n"));
        } else if (kind == u"cut short") {
            QVERIFY(putFile(entry, ours.chopped(1)));
        } else if (kind == u"link") {
            // The target holds the right text and belongs to this user, so the link itself is what
            // has to turn the answer to "off".
            QVERIFY(putFile(configHome + u"/elsewhere.desktop"_s, ours));
            QVERIFY(QFile::link(configHome + u"/elsewhere.desktop"_s, entry));
        } else {
            // Nobody opens the other end, so a plain blocking open for reading would wait here for
            // good.
            QCOMPARE(::mkfifo(entryName.constData(), 0600), 0);
        }
        if (kind == u"another user's") {
            if (::geteuid() != 0)
                QSKIP("only root can give the entry to another user");
            const passwd *nobody = ::getpwnam("nobody");
            // getpwnam gives null when there is no such user, and the next line reads through the
            // pointer.
            QVERIFY(nobody);
            QCOMPARE(::chown(entryName.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        QCOMPARE(Platform::startsAtLogin(executable), starts);
    }

    // A configuration folder that cannot hold the autostart folder: switching on
    // says so; switching off has nothing to remove.
    void autostartFolderIsAFile()
    {
        QVERIFY(QDir().mkpath(configHome));
        // A plain file takes the name the folder needs, so the folder cannot be made.
        QVERIFY(putFile(configHome + u"/autostart"_s, "x"));
        // The message names the entry that could not be written, not the file that stands in the
        // way.
        QCOMPARE(Platform::setStartsAtLogin(true, u"/usr/bin/zorbel"_s), u"Unable to write to "_s + entry);
        QVERIFY(!Platform::startsAtLogin(u"/usr/bin/zorbel"_s));
        // Nothing can exist below a plain file, so this counts as already off, and no error is
        // reported.
        QCOMPARE(Platform::setStartsAtLogin(false, u"/usr/bin/zorbel"_s), QString());
    }
#endif
};

// Runs on QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
