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
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Every rule of the Exec line in one place each: quotes, the four escaped
// characters, the string's own backslash, '%', and letters beyond ASCII.
void executables()
{
    // Three columns per path: the raw executable, the expected Exec value and the expected TryExec
    // value. Exec goes through quoting and then string escaping, while TryExec gets string
    // escaping alone, so the two differ for the same input.
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");    // the line as written in the entry
    QTest::addColumn<QString>("tryExec");
    QTest::newRow("plain") << u"/usr/bin/zorbel"_s << u"/usr/bin/zorbel"_s << u"/usr/bin/zorbel"_s;
    QTest::newRow("space and Czech") << u"/tmp/hodiny č/zorbel"_s << uR"("/tmp/hodiny č/zorbel")"_s
                                      << u"/tmp/hodiny č/zorbel"_s;
    // The escapes stack: quoting turns the inner quote into backslash-quote, and string escaping
    // then doubles that backslash, so two backslashes stand before the quote and before the
    // dollar. TryExec is not quoted and keeps both characters bare.
    QTest::newRow("quote and dollar") << uR"(/tmp/hodiny č/zor"bel$)"_s << uR"("/tmp/hodiny č/zor\\"bel\\$")"_s
                                       << uR"(/tmp/hodiny č/zor"bel$)"_s;
    // One backslash becomes two by quoting and four by string escaping. TryExec has the second
    // step alone and ends up with two.
    QTest::newRow("backslash") << uR"(/tmp/a\b/zorbel)"_s << uR"("/tmp/a\\\\b/zorbel")"_s
                                << uR"(/tmp/a\\b/zorbel)"_s;
    // The backtick is escaped inside the quotes, the apostrophe is not.
    QTest::newRow("backtick and apostrophe") << u"/tmp/`it's`/zorbel"_s << uR"("/tmp/\\`it's\\`/zorbel")"_s
                                              << u"/tmp/`it's`/zorbel"_s;
    // A percent sign starts a field code in Exec, so it is doubled there even when the path needs
    // no quotes. TryExec knows no field codes and keeps it single.
    QTest::newRow("percent alone") << u"/tmp/100%/zorbel"_s << u"/tmp/100%%/zorbel"_s << u"/tmp/100%/zorbel"_s;
    QTest::newRow("percent quoted") << u"/tmp/50% off/zorbel"_s << uR"("/tmp/50%% off/zorbel")"_s
                                     << u"/tmp/50% off/zorbel"_s;
    // The input holds a real tab, while both expected values are raw strings with a backslash and
    // a letter t. The tab forces quotes but gets a single backslash, as it is escaped at the
    // string level and not by the quoting.
    QTest::newRow("tab") << u"/tmp/a\tb/zorbel"_s << uR"("/tmp/a\tb/zorbel")"_s << uR"(/tmp/a\tb/zorbel)"_s;
}

// Returns the value still escaped, so the rows compare the bytes as written. Matching the key with
// its equals sign at the start of a line keeps "Exec" from finding the TryExec line. A missing key
// gives a null string, which QCOMPARE treats as equal to an empty one.
QString lineOf(const QByteArray &entry, const QString &key)
{
    for (const QString &line : QString::fromUtf8(entry).split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> scratch; // a new one for each run
    QString configHome;
    QString entry; // where the service should put its entry

private slots:
    // Qt Test calls this before each test function and again before each data row, so no entry is
    // carried over from one row to the next.
    void init()
    {
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        // Two folders that do not exist yet: both are made, for this user alone.
        configHome = scratch->path() + u"/new/config"_s;
        // Must be set before a test switches anything on: this variable steers the service into
        // the scratch folder and away from the real user's autostart entries.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        // Spelled out here instead of asked from Platform, so a service that writes to another
        // place fails the tests.
        entry = configHome + u"/autostart/zorbel.desktop"_s;
    }

    void entryPath_data()
    {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("path");
        QTest::newRow("XDG_CONFIG_HOME") << u"/cfg"_s << u"/home/eva"_s << u"/cfg/autostart/zorbel.desktop"_s;
        QTest::newRow("relative XDG_CONFIG_HOME does not count")
            << u"cfg"_s << u"/home/eva"_s << u"/home/eva/.config/autostart/zorbel.desktop"_s;
        QTest::newRow("no XDG_CONFIG_HOME") << QString() << u"/home/eva"_s
                                            << u"/home/eva/.config/autostart/zorbel.desktop"_s;
        // The relative folder is ignored and there is no home to fall back on, so the path is
        // empty and not something relative to the working directory.
        QTest::newRow("no place at all") << u"cfg"_s << QString() << QString();
    }

    void entryPath()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, path);
        Platform::UserConfigFolders folders;
        folders.xdgConfigHome = xdgConfigHome;
        folders.home = home;
        // The result has to come from the folders passed in: init() has pointed the environment at
        // the scratch folder, which none of the rows expect.
        QCOMPARE(Platform::autostartEntryPathFor(folders), path);
    }

    void entryText_data() { executables(); }

    void entryText()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QFETCH(QString, tryExec);
        const QByteArray text = Platform::autostartEntryFor(executable);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QCOMPARE(lineOf(text, u"Exec"_s), exec);
        QCOMPARE(lineOf(text, u"TryExec"_s), tryExec);
    }

    void noEntryForAnEqualsSign()
    {
        QCOMPARE(Platform::autostartEntryFor(u"/opt/a=b/zorbel"_s), QByteArray());
#ifdef Q_OS_UNIX
        // setStartsAtLogin reports failure as a non-empty message and success as an empty string.
        // The refusal must also leave no file behind.
        QVERIFY(!Platform::setStartsAtLogin(true, u"/opt/a=b/zorbel"_s).isEmpty());
        QVERIFY(!QFileInfo::exists(entry));
#endif
    }

    void runCommand()
    {
        // This runs on Unix too, where QDir::toNativeSeparators leaves slashes alone, so
        // runCommandFor has to turn them into backslashes by itself.
        QCOMPARE(Platform::runCommandFor(u"C:/Program Files/Zorbel/zorbel.exe"_s),
                 uR"("C:\Program Files\Zorbel\zorbel.exe")"_s);
        QCOMPARE(Platform::runCommandFor(uR"(D:\hodiny č\zorbel.exe)"_s), uR"("D:\hodiny č\zorbel.exe")"_s);
    }

    // On, replaced, off, and off once more: each is done and seen by startsAtLogin.
    void onAndOff()
    {
#ifdef Q_OS_WIN
        const QString executable = u"C:/Program Files/Zorbel/zorbel.exe"_s;
        QSettings run(uR"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)"_s,
                      QSettings::NativeFormat);
        const QVariant before = run.value(u"Zorbel"_s);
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
        QVERIFY(!Platform::startsAtLogin());
        QCOMPARE(Platform::setStartsAtLogin(false, executable), QString());
        // Another program is registered first, so the next switch-on has to overwrite an existing
        // entry. startsAtLogin is true for both, and the text comparison below tells them apart.
        QCOMPARE(Platform::setStartsAtLogin(true, u"/elsewhere/zorbel"_s), QString());
        QVERIFY(Platform::startsAtLogin());
        QCOMPARE(Platform::setStartsAtLogin(true, executable), QString());
        QVERIFY(Platform::startsAtLogin());
        QCOMPARE(startsWith(), expected);
        QCOMPARE(Platform::setStartsAtLogin(false, executable), QString());
        QVERIFY(!Platform::startsAtLogin());
        QCOMPARE(Platform::setStartsAtLogin(false, executable), QString());
#ifdef Q_OS_WIN
        run.sync();
        QVERIFY(!run.contains(u"Zorbel"_s));
        if (before.isValid())
            run.setValue(u"Zorbel"_s, before);
#else
        QVERIFY(!QFileInfo::exists(entry));
        // QFileInfo reports the current user's rights beside the owner's, so the User bits are
        // masked out first. What remains must be exactly 0700: a folder made with 0755 would still
        // carry group and other bits and fail.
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
        // Ties the two tests together: the validator's verdict on the file also holds for the text
        // that entryText checks.
        QCOMPARE(fileBytes(entry), Platform::autostartEntryFor(executable));
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished());
        const QString said = QString::fromUtf8(validate.readAll());
        QVERIFY2(validate.exitCode() == 0, qPrintable(said));
        // A warning fails the row even when the exit code is 0. Merged channels make sure it is
        // seen whichever stream it came on.
        QVERIFY2(!said.contains(u"error:"_s) && !said.contains(u"warning:"_s), qPrintable(said));
    }

#ifdef Q_OS_UNIX
    // What stands at the entry's place and is no regular file was put there by
    // someone: neither switch follows it, replaces it or removes it.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("on");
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
        // Lies outside the autostart folder but under configHome, so the snapshot also covers the
        // file a followed link would reach.
        const QString target = configHome + u"/elsewhere.desktop"_s;
        QVERIFY(putFile(target, "[Desktop Entry]\nsomeone else's\n"));
        const QByteArray entryName = QFile::encodeName(entry);
        // Each kind catches a different slip: following the dangling link would create "nothing",
        // and a plain blocking open of the FIFO would wait for its other end.
        if (kind == u"link")
            QVERIFY(QFile::link(target, entry));
        else if (kind == u"dangling link")
            QVERIFY(QFile::link(configHome + u"/nothing"_s, entry));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(entryName.constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(entry));
        // Taken once the obstacle is in place, so any later difference comes from
        // setStartsAtLogin.
        const QStringList before = treeSnapshot(configHome);

        const QString message = Platform::setStartsAtLogin(on, u"/usr/bin/zorbel"_s);
        QVERIFY2(message.contains(entry) && message.contains(u"not a regular file"_s), qPrintable(message));
        QCOMPARE(treeSnapshot(configHome), before);
    }

    // A configuration folder that cannot hold the autostart folder: switching on
    // says so; switching off has nothing to remove.
    void autostartFolderIsAFile()
    {
        QVERIFY(QDir().mkpath(configHome));
        QVERIFY(putFile(configHome + u"/autostart"_s, "x"));
        // With a plain file named autostart, no path below it can exist or be created. The message
        // names the full entry path, not the folder that is in the way.
        QCOMPARE(Platform::setStartsAtLogin(true, u"/usr/bin/zorbel"_s), u"Unable to write to "_s + entry);
        QVERIFY(!Platform::startsAtLogin());
        QCOMPARE(Platform::setStartsAtLogin(false, u"/usr/bin/zorbel"_s), QString());
    }
#endif
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
