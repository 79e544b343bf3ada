#include "settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// A QTest column needs a type that the metatype system knows.
Q_DECLARE_METATYPE(ExecutableStyle)

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void pathFromExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<ExecutableStyle>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows exe") << u"D:\\x.exe"_s << ExecutableStyle::Windows << u"D:\\x.INI"_s;
        QTest::newRow("windows folder") << u"C:\\Apps\\clock.EXE"_s << ExecutableStyle::Windows
                                        << u"C:\\Apps\\clock.INI"_s;
        // Four characters go whatever they are.
        QTest::newRow("windows no extension") << u"C:\\a\\clock"_s << ExecutableStyle::Windows
                                              << u"C:\\a\\c.INI"_s;
        // Three characters are fewer than the four to drop, so nothing is left in front of the
        // suffix.
        QTest::newRow("windows shorter than four") << u"abc"_s << ExecutableStyle::Windows << u".INI"_s;
        QTest::newRow("unix") << u"/opt/zorbel"_s << ExecutableStyle::Unix << u"/opt/zorbel.INI"_s;
        // Unix names lose nothing: ".bin" stays and the suffix is appended after it.
        QTest::newRow("unix with dot") << u"/opt/zorbel.bin"_s << ExecutableStyle::Unix
                                       << u"/opt/zorbel.bin.INI"_s;
    }

    void pathFromExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(ExecutableStyle, style);
        QFETCH(QString, expected);
        QCOMPARE(settingsFilePathFor(executable, style), expected);
    }

    void settingsFileBesideThisExecutable()
    {
#ifdef Q_OS_WIN
        const QString exe = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        // chopped(4) below cuts the right part only from a name that ends in these four
        // characters.
        QVERIFY(exe.endsWith(u".exe"_s));
        QCOMPARE(SettingsFilePath(), exe.chopped(4) + u".INI"_s);
#else
        QCOMPARE(SettingsFilePath(), QCoreApplication::applicationFilePath() + u".INI"_s);
#endif
    }

    void sectionFromLoginName_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("section");
        QTest::newRow("plain") << u"Novak"_s << u"Novak"_s;
        QTest::newRow("Czech letters kept") << u"Jiří"_s << u"Jiří"_s;
        // Each letter without a Windows-1250 form becomes one question mark; the letters between
        // them stay.
        QTest::newRow("no Windows-1250 form") << u"Ωmega用"_s << u"?mega?"_s;
        QTest::newRow("no name") << QString() << u"Zorbel"_s;
    }

    void sectionFromLoginName()
    {
        QFETCH(QString, login);
        QFETCH(QString, section);
        QCOMPARE(userSectionFor(login), section);
    }

    void sectionOfTheRunningUser()
    {
#ifdef Q_OS_WIN
        // The system's own record of who logged on, apart from GetUserNameW.
        const QString login = qEnvironmentVariable("USERNAME");
        if (login.isEmpty())
            QSKIP("USERNAME is not set to tell the login name");
        QCOMPARE(UserSection(), userSectionFor(login));
#else
        QProcess id;
        id.start(u"id"_s, {u"-un"_s});
        if (!id.waitForFinished(5000) || id.exitCode() != 0)
            QSKIP("id -un is not available to tell the login name");
        const QString login = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
        QCOMPARE(UserSection(), userSectionFor(login));
#endif
    }

#ifndef Q_OS_WIN
    // The tick reads the file again only when stat says it may have changed: in
    // place, replaced, through a link, or its seed while it is missing; and a
    // file changed within the last two seconds is read every time.
    void stampTellsEveryChange()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"zorbel.INI"_s), seed = dir.filePath(u"seed.INI"_s);
        const auto write = [](const QString &path, const QByteArray &bytes) { // in place
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.write(bytes) == bytes.size() && f.resize(bytes.size()));
        };
        const auto statOf = [](const QString &path) {
            struct stat st {};
            stat(QFile::encodeName(path).constData(), &st);
            return st;
        };
        const auto setModified = [](const QString &path, time_t when) {
            const timespec times[2] = {{when, 0}, {when, 0}};
            QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        };
        // The file system's clock steps coarsely: wait until it moved past `path`'s change.
        const auto afterChangeOf = [&](const QString &path) {
            const timespec before = statOf(path).st_ctim;
            const QString probe = dir.filePath(u"probe"_s);
            const auto probeIsLater = [&] {
                write(probe, "x");
                const timespec now = statOf(probe).st_ctim;
                return now.tv_sec != before.tv_sec || now.tv_nsec != before.tv_nsec;
            };
            QTRY_VERIFY(probeIsLater());
        };
        const qint64 later = time(nullptr) + 60; // long after every change here
        SettingsFileStamp stamp({file, seed});

        QVERIFY(stamp.mustRead(later)); // neither there: the first read is made
        QVERIFY(!stamp.mustRead(later));
        write(seed, "[a]\r\nNula=1\r\n");
        QVERIFY(stamp.mustRead(later)); // the missing file's seed
        QVERIFY(!stamp.mustRead(later));
        write(file, "[a]\r\ndatum=0\r\n");
        QVERIFY(stamp.mustRead(later));
        QVERIFY(!stamp.mustRead(later));

        // Just changed: read every time until two seconds have gone by.
        const qint64 changed = statOf(file).st_ctim.tv_sec;
        QVERIFY(stamp.mustRead(changed + 1));
        QVERIFY(stamp.mustRead(changed + 1));
        QVERIFY(stamp.mustRead(later));
        QVERIFY(!stamp.mustRead(later));

        // The same size and the same modification time, in place.
        setModified(file, 1700000000);
        QVERIFY(stamp.mustRead(later));
        afterChangeOf(file);
        write(file, "[a]\r\ndatum=1\r\n");
        setModified(file, 1700000000);
        QVERIFY(stamp.mustRead(later));
        QVERIFY(!stamp.mustRead(later));

        // Replaced by another file of the same size and times.
        const QString other = dir.filePath(u"other"_s);
        write(other, "[a]\r\ndatum=0\r\n");
        setModified(other, 1700000000);
        QVERIFY(QFile::remove(file) && QFile::rename(other, file));
        QVERIFY(stamp.mustRead(later));
        QVERIFY(!stamp.mustRead(later));

        // A link: what it leads to changes, or it is pointed elsewhere.
        const QString target = dir.filePath(u"target"_s);
        write(target, "[a]\r\ndatum=0\r\n");
        QVERIFY(QFile::remove(file) && QFile::link(target, file));
        QVERIFY(stamp.mustRead(later));
        QVERIFY(!stamp.mustRead(later));
        afterChangeOf(target);
        write(target, "[a]\r\ndatum=1\r\n");
        QVERIFY(stamp.mustRead(later));
        QVERIFY(!stamp.mustRead(later));
        QVERIFY(QFile::remove(file) && QFile::link(seed, file));
        QVERIFY(stamp.mustRead(later));
    }
#endif
};

// applicationFilePath() needs an application object, but no window system.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
