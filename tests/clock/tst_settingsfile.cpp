/*
 * Checks two mappings with tables of inputs, then ties each of them to the process that runs the
 * tests. The first turns an executable path and a style into a settings path, the second a login
 * name into a section name. Each _data slot fills the rows that the slot of the same name then
 * fetches one at a time. The slots without a table compare the live results with values got by
 * another way: the application path from Qt and the login name from the system.
 */
#include "settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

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
        // False when the command could not start or ran past five seconds.
        if (!id.waitForFinished(5000) || id.exitCode() != 0)
            QSKIP("id -un is not available to tell the login name");
        // The command ends its output with a line break, which is no part of the name.
        const QString login = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
        QCOMPARE(UserSection(), userSectionFor(login));
#endif
    }
};

// applicationFilePath() needs an application object, but no window system.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
