// The date is written as the user's own locale settings write it, whichever of
// LC_ALL, LC_TIME and LANG names the locale; one the system lacks gives C's.

#include "shortdate.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Compiles three locales into a temporary directory, points the C library at it, then formats one
// date under different environments. Each row sets or clears all three variables before a new
// formatter is built, so nothing carries over from the row before. The compiling has to come
// first, as the rows name locales found only through LOCPATH.
class TestShortDate : public QObject
{
    Q_OBJECT

    QTemporaryDir locales; // compiled here, so the test needs no locale installed

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // A skip in initTestCase skips the data rows too.
        QSKIP("Windows' regional settings are the user's, not the environment's");
#endif
        const QString localedef = QStandardPaths::findExecutable(u"localedef"_s);
        if (localedef.isEmpty() || !QFile::exists(u"/usr/share/i18n/locales/cs_CZ"_s))
            QSKIP("no localedef, or no locale sources (Debian's package locales)");
        for (const QString &name : {u"cs_CZ"_s, u"de_DE"_s, u"en_US"_s}) {
            QProcess compile;
            // The slash in the output path makes localedef write a directory there instead of
            // adding to the system's locale archive.
            compile.start(localedef, {u"-i"_s, name, u"-f"_s, u"UTF-8"_s, locales.filePath(name + u".UTF-8"_s)});
            QVERIFY(compile.waitForFinished(60000));
            // The result is checked by the file, not the exit code: localedef can return non-zero
            // for mere warnings.
            QVERIFY2(QFileInfo::exists(locales.filePath(name + u".UTF-8"_s)), qPrintable(name));
        }
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
    }

    void format_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Czech") << "cs_CZ.UTF-8"_ba << ""_ba << ""_ba << u"2.1.2027"_s;
        QTest::newRow("German") << "de_DE.UTF-8"_ba << ""_ba << ""_ba << u"02.01.2027"_s;
        QTest::newRow("US English") << "en_US.UTF-8"_ba << ""_ba << ""_ba << u"01/02/2027"_s;
        QTest::newRow("C") << "C"_ba << ""_ba << ""_ba << u"01/02/27"_s;
        // With LC_ALL unset, LC_TIME decides: 2.1.2027, where LANG would give 01/02/2027.
        QTest::newRow("LC_TIME over LANG") << ""_ba << "cs_CZ.UTF-8"_ba << "en_US.UTF-8"_ba << u"2.1.2027"_s;
        QTest::newRow("LANG alone") << ""_ba << ""_ba << "de_DE.UTF-8"_ba << u"02.01.2027"_s;
        QTest::newRow("a locale the system lacks") << "xx_XX.UTF-8"_ba << ""_ba << ""_ba << u"01/02/27"_s;
    }

    void format()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcTime);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        // An empty column stands for a variable that is not set at all.
        const auto set = [](const char *name, const QByteArray &value) {
            value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
        };
        set("LC_ALL", lcAll);
        set("LC_TIME", lcTime);
        set("LANG", lang);
        // Day 2 and month 1 differ and have one digit each, so both their order and zero padding
        // show.
        QCOMPARE(Platform::ShortDateFormat().format(QDate(2027, 1, 2)), expected);
    }
};

QTEST_GUILESS_MAIN(TestShortDate)
#include "tst_shortdate.moc"
