// Lookups and writes on file bytes for what the reference cases leave open:
// damaged files, line breaks smuggled in through names or values, odd endings.

#include "foundvalue.h"
#include "initext.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test runs the method named like a `_data` method once per row of its table, so a new case is
// usually just a new row.
class TestIniText : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Found>("expected");

        // A '[' line without ']' is still a section header, named by the rest of
        // its line, so the keys under it are neither lost nor lent to the section
        // above.
        QTest::newRow("header without bracket")
            << QByteArray("[Novak\r\nvelikost=40\r\n") << u"Novak"_s << u"velikost"_s << Found(u"40"_s);
        QTest::newRow("header without bracket ends the section above")
            << QByteArray("[Jana]\r\n[Novak\r\nvelikost=40\r\n") << u"Jana"_s << u"velikost"_s << Found();
        QTest::newRow("name with bracket uses the last one")
            << QByteArray("[a]b] ; note\r\nk=1\r\n") << u"a]b"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("keys before any section belong to none")
            << QByteArray("k=1\r\n[s]\r\n") << u"s"_s << u"k"_s << Found();
        // NUL bytes read as spaces: they end neither the line nor the file.
        QTest::newRow("NUL inside a value")
            << QByteArray("[s]\r\npismo=Ar\0ial\r\n", 20) << u"s"_s << u"pismo"_s << Found(u"Ar ial"_s);
        // The size is passed because a QByteArray built from a bare literal stops at the first
        // NUL. Here it is 5 bytes of header, 5 for the three NULs with CR LF, and 5 for the key
        // line.
        QTest::newRow("key after a NUL line")
            << QByteArray("[s]\r\n\0\0\0\r\nk=1\r\n", 15) << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("NUL around a name")
            << QByteArray("[s]\r\n\0k\0=2\r\n", 12) << u"s"_s << u"k"_s << Found(u"2"_s);
        // A lone CR ends a line, and the last line counts although nothing ends it.
        QTest::newRow("CR-only endings")
            << QByteArray("[s]\ra=1\rk=2") << u"s"_s << u"k"_s << Found(u"2"_s);
        // Read names get the same line-break mapping as written ones.
        QTest::newRow("line break in the names asked for")
            << QByteArray("[a b]\r\nc  d=4\r\n") << u"a\nb"_s << u"c\r\0d"_s << Found(u"4"_s);
        // The BOM makes the bytes read as UTF-8, yet the text is still narrowed to Windows-1250:
        // CE A9 is Ω, which becomes '?', while x stays.
        QTest::newRow("UTF-8 letter without a Windows-1250 form")
            << QByteArray("\xEF\xBB\xBF[s]\r\nk=\xCE\xA9x\r\n") << u"s"_s << u"k"_s << Found(u"?x"_s);
        // After a blank line the three BOM bytes are ordinary text, so the line does not begin
        // with '[' and opens no section; k then belongs to none.
        QTest::newRow("BOM only at the very start")
            << QByteArray("\r\n\xEF\xBB\xBF[s]\r\nk=5\r\n") << u"s"_s << u"k"_s << Found();
    }

    void lookups()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(Found, expected);
        // shown() puts a value in quotes, so Found(u""_s) and Found() differ as text too.
        QCOMPARE(shown(IniText::lookup(file, section, key)), shown(expected));
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        // The new key goes below the section's last key, and the damaged header is left as it was.
        QTest::newRow("into a header without bracket")
            << QByteArray("[Novak\r\nvelikost=40\r\n") << u"Novak"_s << u"pismo"_s << u"Arial"_s
            << QByteArray("[Novak\r\nvelikost=40\r\npismo=Arial\r\n");
        QTest::newRow("CR-only file: replaced line keeps CR")
            << QByteArray("[s]\ra=1\rk=2") << u"s"_s << u"a"_s << u"9"_s
            << QByteArray("[s]\ra=9\rk=2");
        // The unended k=2 first gets a CR LF, otherwise the new key would run on in the same line.
        // The CR endings above stay.
        QTest::newRow("CR-only file: new key after an unended line")
            << QByteArray("[s]\ra=1\rk=2") << u"s"_s << u"n"_s << u"3"_s
            << QByteArray("[s]\ra=1\rk=2\r\nn=3\r\n");
        // A new key goes after the last line that is not blank, so the gap before [t] is kept.
        QTest::newRow("line of spaces counts as blank")
            << QByteArray("[s]\r\nk=1\r\n \t \r\n[t]\r\n") << u"s"_s << u"n"_s << u"2"_s
            << QByteArray("[s]\r\nk=1\r\nn=2\r\n \t \r\n[t]\r\n");
        QTest::newRow("NUL bytes elsewhere survive")
            << QByteArray("[s]\r\nx=\0\r\nk=1\r\n", 15) << u"s"_s << u"k"_s << u"2"_s
            << QByteArray("[s]\r\nx=\0\r\nk=2\r\n", 15);
        // The stored name k NUL j matches "k j" because NUL reads as a space; the rewritten line
        // holds a real space.
        QTest::newRow("NUL in the replaced line's name is not written back")
            << QByteArray("[s]\r\nk\0j=1\r\n", 12) << u"s"_s << u"k j"_s << u"2"_s
            << QByteArray("[s]\r\nk j=2\r\n");
        // CR and LF each become one space, hence the double spaces, and the NUL at the end leaves
        // nothing. Otherwise [evil] would start a section of its own.
        QTest::newRow("line breaks in a value stay on one line")
            << QByteArray("[s]\r\nk=1\r\n") << u"s"_s << u"k"_s << u"a\r\n[evil]\r\nx=1\0"_s
            << QByteArray("[s]\r\nk=a  [evil]  x=1\r\n");
        QTest::newRow("line breaks in names stay on one line")
            << QByteArray() << u"a\rb"_s << u"c\nd"_s << u"v"_s
            << QByteArray("[a b]\r\nc d=v\r\n");
        QTest::newRow("section name with bracket")
            << QByteArray() << u"a]b"_s << u"k"_s << u"v"_s << QByteArray("[a]b]\r\nk=v\r\n");
        // A file with a BOM is written in UTF-8, so ž becomes C5 BE instead of its single
        // Windows-1250 byte.
        QTest::newRow("new section into a BOM-only file")
            << QByteArray("\xEF\xBB\xBF") << u"Jiří"_s << u"k"_s << u"ž"_s
            << QByteArray("\xEF\xBB\xBF[Ji\xC5\x99\xC3\xAD]\r\nk=\xC5\xBE\r\n");
        // The emoji is two UTF-16 units but one character, so the two characters give two question
        // marks.
        QTest::newRow("text without a Windows-1250 form")
            << QByteArray() << u"s"_s << u"k"_s << u"Ω😀"_s << QByteArray("[s]\r\nk=??\r\n");
    }

    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);

        const auto written = IniText::applyWrite(before, section, key, value);
        // An empty result means there is nothing to change, so each row has to alter its file. A
        // failed QVERIFY leaves the method, which keeps the dereference below from an empty
        // result.
        QVERIFY(written);
        QCOMPARE(*written, after);
        // What was written is found again, and writing it again changes nothing.
        QVERIFY(IniText::lookup(*written, section, key));
        QVERIFY(!IniText::applyWrite(*written, section, key, value));
    }

    void defaults_data()
    {
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("expected");
        // Quotes are taken off only as a pair.
        QTest::newRow("lone quote stays") << u"\""_s << u"\""_s;
        QTest::newRow("cut to 2047") << QString(3000, u'd') << QString(2047, u'd');
        QTest::newRow("as Windows-1250 text") << u"Ωř"_s << u"?ř"_s;
    }

    void defaults()
    {
        QFETCH(QString, def);
        QFETCH(QString, expected);
        // The section exists but the key does not, so the default itself is returned, after the
        // same quote, length and character rules.
        QCOMPARE(IniText::readString("[s]\r\n", u"s"_s, u"missing"_s, def), expected);
    }
};

QTEST_APPLESS_MAIN(TestIniText)
#include "tst_settings_text.moc"
