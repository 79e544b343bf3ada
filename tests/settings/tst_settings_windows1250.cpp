/*
 * Checks the conversion between Windows-1250 bytes and QString in both directions. Bytes must
 * survive decoding and encoding unchanged, while characters the code page lacks turn into question
 * marks. The last test derives the expected flags of each UTF-16 unit from the encoder and decoder
 * themselves, so the quick classification and the real conversion cannot drift apart.
 */
#include "windows1250.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWindows1250 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = decodeWindows1250(all);
        // One UTF-16 unit per byte, with the NUL at the front counted too.
        QCOMPARE(text.size(), 256);
        QCOMPARE(encodeWindows1250(text), all);
    }

    void letters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Czech") << QByteArray("\xF8\xED\x9A\x9E\x9D\xE8\xEC\xF9") << u"říšžťčěů"_s;
        QTest::newRow("capitals") << QByteArray("\x8A\x8E\xC8\xD8\xCC") << u"ŠŽČŘĚ"_s;
        QTest::newRow("Polish and Hungarian") << QByteArray("\xA3\xB9\xF5\xFB") << u"Łąőű"_s;
        QTest::newRow("punctuation") << QByteArray("\x80\x84\x93\x96\xA0\xFF") << u"€„“–\u00A0˙"_s;
        // Bytes the code page leaves undefined become the control character of the same number,
        // 0x81 to U+0081, which is what lets every byte round-trip.
        QTest::newRow("undefined bytes") << QByteArray("\x81\x83\x88\x90\x98")
                                         << u"\u0081\u0083\u0088\u0090\u0098"_s;
    }

    void letters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeWindows1250(bytes), text);
        QCOMPARE(encodeWindows1250(text), bytes);
    }

    void charactersWithoutAFormBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Latin-1 only") << u"\u00E6\u00F1"_s << QByteArray("??");
        QTest::newRow("Greek and CJK") << u"aΩ用b"_s << QByteArray("a??b");
        QTest::newRow("surrogate pair is one character") << u"x😀y"_s << QByteArray("x?y");
        // A low surrogate followed by a high one is no pair, so the last two units give two
        // question marks.
        QTest::newRow("unpaired surrogates are one each")
            << u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + QChar(0xD800) << QByteArray("a?b??");
    }

    void charactersWithoutAFormBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeWindows1250(text), bytes);
        // The expected bytes are plain ASCII, so reading them as Latin-1 gives the same
        // characters.
        QCOMPARE(asWindows1250Text(text), QString::fromLatin1(bytes));
    }

    // The kinds the store tests whole names and values by, against the encoding
    // itself: a character is foreign exactly when it does not survive the trip
    // to bytes and back.
    void kindsOfEveryUnit()
    {
        // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
        // loop would never end.
        for (char32_t code = 0; code <= 0xFFFF; ++code) {
            const QString unit{QChar(char16_t(code))};
            const unsigned kinds = windows1250Kinds(unit);
            // A real '?' comes back as itself and is not foreign; a lone surrogate comes back as
            // '?' and is.
            const bool foreign = decodeWindows1250(encodeWindows1250(unit)) != unit;
            const bool lineBreak = code == u'\r' || code == u'\n' || code == 0;
            // The code in hex, printed on failure to tell which of the 65536 units it was.
            const QByteArray where = QByteArray::number(code, 16);
            QVERIFY2(bool(kinds & Windows1250Kind::Foreign) == foreign, where);
            QVERIFY2(bool(kinds & Windows1250Kind::LineBreak) == lineBreak, where);
            QVERIFY2(bool(kinds & Windows1250Kind::Surrogate) == unit.front().isSurrogate(), where);
        }
        // The kinds of all characters are combined: the CR gives LineBreak, the emoji both others,
        // and ě adds nothing.
        QCOMPARE(windows1250Kinds(u"a\rb😀ě"), unsigned(Windows1250Kind::LineBreak | Windows1250Kind::Foreign
                                                        | Windows1250Kind::Surrogate));
        QCOMPARE(windows1250Kinds(u"Čau, světe"), unsigned(Windows1250Kind::AllKept));
    }
};

QTEST_APPLESS_MAIN(TestWindows1250)
#include "tst_settings_windows1250.moc"
