// The scanning lookup against the straightforward one (the whole file parsed into
// lines, then searched): both must give the same answer for any bytes at all.
// The rows pin down the corners where a byte-level scan could drift from decoded
// names; the generated files then mix every kind of line, ending and encoding.

#include "foundvalue.h"
#include "initext.h"
#include "windows1250.h"

#include <QRandomGenerator>
#include <QTest>

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

// Bytes as a C string literal's body, so a failing generated file can be pasted
// into a row: a hex digit right after a \x escape is split off with "" so the
// escape does not swallow it.
QString escaped(const QByteArray &bytes)
{
    QString text;
    bool afterHex = false;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x20 || b >= 0x7F) {
            text += u"\\x%1"_s.arg(b, 2, 16, QChar(u'0'));
            afterHex = true;
            continue;
        }
        if (afterHex && std::isxdigit(b))
            text += u"\"\""_s;
        afterHex = false;
        if (b == '\\' || b == '"')
            text += u'\\';
        text += QChar(b);
    }
    return text;
}

// A string literal's bytes, NULs included.
template<qsizetype N>
QByteArray raw(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

const QByteArray bom("\xEF\xBB\xBF");

// The reference: the whole file parsed into lines, then the section and the key
// searched among them by decoded names, as the read rules say, with no shortcut
// shared with the scan.
bool sameName(QStringView a, QStringView b)
{
    const auto folded = [](QChar c) { return c.unicode() < 0x80 ? c.toLower() : c; };
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

// Names and values as the store takes them: Windows-1250 text, line breaks and
// NULs as spaces, no surrounding blanks.
QString asStored(const QString &text)
{
    QString result = asWindows1250Text(text);
    for (QChar &c : result)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            c = u' ';
    while (!result.isEmpty() && (result.back() == u' ' || result.back() == u'\t'))
        result.chop(1);
    while (!result.isEmpty() && (result.front() == u' ' || result.front() == u'\t'))
        result.remove(0, 1);
    return result;
}

// A line of the parsed file that a read looks at: blank lines and comments never
// count, so the parse leaves them out.
struct ParsedLine
{
    enum class Kind { Header, Entry, BareWord };
    Kind kind;
    QString name;
    QString value; // an entry's, quotes still on
};

// Spaces and tabs off both ends (NULs are spaces by the time this is asked).
QByteArray withoutBlanksAround(QByteArray text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// The read rules, plainly: a UTF-8 BOM makes the rest of the file UTF-8, else it
// is Windows-1250; CRLF, LF and CR each end a line; a NUL reads as a space. A
// line's first non-blank character makes it a header ('[', named up to its last
// ']' or else to its end) or a comment (';'); else an '=' makes it an entry, and
// without one it is a bare word. Names and values lose the blanks around them.
QList<ParsedLine> parsed(const QByteArray &file)
{
    const bool utf8 = file.startsWith(bom);
    const auto decoded = [utf8](const QByteArray &bytes) {
        return utf8 ? QString::fromUtf8(bytes) : decodeWindows1250(bytes);
    };
    QByteArray body = utf8 ? file.sliced(bom.size()) : file;
    body.replace('\0', ' ').replace("\r\n", "\n").replace('\r', '\n');
    QList<ParsedLine> lines;
    for (const QByteArray &line : body.split('\n')) {
        const QByteArray text = withoutBlanksAround(line);
        if (text.isEmpty() || text.startsWith(';'))
            continue;
        if (text.startsWith('[')) {
            const QByteArray inside = text.sliced(1);
            const qsizetype close = inside.lastIndexOf(']');
            const QByteArray name = withoutBlanksAround(close < 0 ? inside : inside.first(close));
            lines.append({ParsedLine::Kind::Header, decoded(name), {}});
        } else if (const qsizetype eq = text.indexOf('='); eq >= 0) {
            lines.append({ParsedLine::Kind::Entry, decoded(withoutBlanksAround(text.first(eq))),
                          decoded(withoutBlanksAround(text.sliced(eq + 1)))});
        } else {
            lines.append({ParsedLine::Kind::BareWord, decoded(text), {}});
        }
    }
    return lines;
}

Found lookupByParsing(const QByteArray &file, const QString &section, const QString &key)
{
    const QList<ParsedLine> lines = parsed(file);
    qsizetype i = 0;
    while (i < lines.size()
           && !(lines[i].kind == ParsedLine::Kind::Header && sameName(lines[i].name, asStored(section))))
        ++i;
    for (++i; i < lines.size() && lines[i].kind != ParsedLine::Kind::Header; ++i) {
        const ParsedLine &line = lines[i];
        if (!sameName(line.name, asStored(key)))
            continue;
        if (line.kind == ParsedLine::Kind::BareWord)
            return std::nullopt;
        QString value = line.value;
        if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
            value = value.sliced(1, value.size() - 2);
        return asWindows1250Text(value).left(2047);
    }
    return std::nullopt;
}

// Names the generated files use and the queries ask for. They are few, so that
// sections and keys are found often; they hold what name comparison has to get
// right: ASCII case, Czech letters in both cases (which must not fold), inner
// blanks, ']', an empty name, and '?' (what a letter without a Windows-1250 form
// becomes).
const QStringList sectionNames = {
    u"s"_s, u"S"_s, u"Novák"_s, u"NOVÁK"_s, u"Ř"_s, u"ř"_s, u"a b"_s, u"a]b"_s, u""_s, u"?"_s,
};
const QStringList keyNames = {
    u"k"_s, u"K"_s, u"Vteřiny"_s, u"VTEŘINY"_s, u"a b"_s, u""_s, u"?"_s, u"Nula"_s,
};
// Asked for but never written as such: each must match only what its
// Windows-1250 form matches.
const QStringList extraQueries = {u"Ω"_s, u" s\t"_s, u"a\nb"_s, u"\u0081"_s};

const QList<QByteArray> endings = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};

class FileMaker
{
public:
    explicit FileMaker(quint32 seed) : random(seed) {}

    QByteArray file()
    {
        utf8 = chance(3);
        // A few names per file, so that the names asked for are found often.
        fileSections = {pick(sectionNames), pick(sectionNames)};
        fileKeys = {pick(keyNames), pick(keyNames), pick(keyNames)};
        QByteArray bytes = utf8 ? bom : QByteArray();
        const int lines = int(random.bounded(1, 30));
        for (int i = 0; i < lines; ++i) {
            // Most files start with a section, as keys before any are never found.
            bytes += i == 0 && !chance(4) ? header() : line();
            if (i + 1 < lines || chance(2))
                bytes += pick(endings);
        }
        return bytes;
    }

private:
    bool chance(int oneIn) { return random.bounded(oneIn) == 0; }

    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list[random.bounded(int(list.size()))];
    }

    // Blanks as a hand-edited or damaged file may have them, NUL included.
    QByteArray blanks()
    {
        static const QByteArray kinds = raw(" \t\0");
        QByteArray result;
        for (int n = int(random.bounded(3)); n > 0; --n)
            result += kinds[random.bounded(3)];
        return result;
    }

    // A byte any line might hold, the characters that shape a line among them.
    char anyByte()
    {
        static const QByteArray common = raw("[]=;\"' \tks?\0\x80\x81\xC3\xC5\xEF\xBB\xBF\xF8\xE1\xD8");
        return chance(4) ? char(random.bounded(1, 256)) : common[random.bounded(int(common.size()))];
    }

    QByteArray junk()
    {
        QByteArray result;
        for (int n = int(random.bounded(6)); n > 0; --n) {
            const char c = anyByte();
            if (c != '\r' && c != '\n')
                result += c;
        }
        return result;
    }

    // Mostly the file's own encoding, sometimes the other one, with the ASCII
    // letters' case changed now and then, an inner space turned into a NUL (still
    // the same name) or a tab (another name), or a NUL, a BOM or a stray byte added.
    QByteArray name(const QStringList &names)
    {
        const QString text = pick(names);
        const bool asUtf8 = chance(6) ? !utf8 : utf8;
        QByteArray bytes;
        if (asUtf8) {
            bytes = text.toUtf8();
        } else {
            // Windows-1250 for the Czech letters in the names above.
            static const QString czech = u"áÁřŘ"_s;
            static const QByteArray inWindows1250("\xE1\xC1\xF8\xD8");
            for (const QChar c : text) {
                const qsizetype at = czech.indexOf(c);
                bytes += at >= 0 ? inWindows1250[at] : char(c.unicode());
            }
        }
        for (char &c : bytes) {
            if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && chance(3))
                c ^= 0x20;
            else if (c == ' ' && chance(2))
                c = chance(2) ? '\0' : '\t';
        }
        if (chance(12))
            bytes.insert(random.bounded(int(bytes.size()) + 1), chance(2) ? '\0' : anyByte());
        if (chance(12))
            bytes.prepend(bom);
        return bytes;
    }

    QByteArray value()
    {
        static const QList<QByteArray> values = {
            "1", "0", "\"quoted\"", "'single'", "\"", "\"mixed'", "a=b", "Vte\xF8iny",
            "Vte\xC5\x99iny", "\xC3", "\xEF\xBB\xBFv", "\xCE\xA9", "",
        };
        if (chance(40))
            return QByteArray(int(random.bounded(2040, 2060)), 'v');
        return chance(5) ? junk() : pick(values);
    }

    QByteArray header()
    {
        static const QList<QByteArray> closings = {"]", "]", "]", "", "] ; note", "]x]", "]]", " ]\t"};
        return blanks() + '[' + blanks() + name(fileSections) + blanks() + pick(closings);
    }

    QByteArray line()
    {
        switch (random.bounded(8)) {
        case 0:
        case 1:
            return header();
        case 2:
        case 3:
        case 4:
            return blanks() + name(fileKeys) + blanks() + '=' + blanks() + value() + blanks();
        case 5:
            return blanks() + name(fileKeys) + blanks();
        case 6:
            return blanks() + (chance(2) ? ";" + name(fileKeys) + '=' + value() : QByteArray());
        default:
            return junk();
        }
    }

    QRandomGenerator random;
    bool utf8 = false;
    QStringList fileSections;
    QStringList fileKeys;
};

} // namespace

class TestIniLookup : public QObject
{
    Q_OBJECT

private slots:
    void corners_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Found>("expected");

        // QString::fromUtf8 drops a BOM at the start of what it decodes, so a
        // name in a UTF-8 file may begin with one and still match; one only.
        QTest::newRow("UTF-8 header name after a BOM")
            << QByteArray("\xEF\xBB\xBF[\xEF\xBB\xBFs]\r\nk=1\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("UTF-8 key name after a BOM")
            << QByteArray("\xEF\xBB\xBF[s]\r\n \xEF\xBB\xBFk=1\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("UTF-8 name after two BOMs")
            << QByteArray("\xEF\xBB\xBF[\xEF\xBB\xBF\xEF\xBB\xBFs]\r\nk=1\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("UTF-8 value after a BOM")
            << QByteArray("\xEF\xBB\xBF[s]\r\nk=\xEF\xBB\xBFv\r\n") << u"s"_s << u"k"_s << Found(u"v"_s);
        QTest::newRow("BOM bytes in a Windows-1250 name are letters")
            << QByteArray("[\xEF\xBB\xBFs]\r\nk=1\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("BOM bytes in a Windows-1250 name, asked for as letters")
            << QByteArray("[\xEF\xBB\xBFs]\r\nk=1\r\n") << u"ď»żs"_s << u"k"_s << Found(u"1"_s);
        // Malformed UTF-8 decodes to U+FFFD, which a name asked for never holds:
        // it is '?' by then, and only a real '?' matches it.
        QTest::newRow("malformed UTF-8 name")
            << QByteArray("\xEF\xBB\xBF[\xC3]\r\nk=1\r\n[?]\r\nk=2\r\n") << u"\uFFFD"_s << u"k"_s << Found(u"2"_s);
        QTest::newRow("UTF-8 name without a Windows-1250 form")
            << QByteArray("\xEF\xBB\xBF[\xCE\xA9]\r\nk=1\r\n") << u"Ω"_s << u"k"_s << Found();
        QTest::newRow("Windows-1250 '?' for a name without a form")
            << QByteArray("[?]\r\nk=1\r\n") << u"Ω"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("undefined Windows-1250 byte")
            << QByteArray("[\x81]\r\nk=1\r\n") << u"\u0081"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("UTF-8 control character")
            << QByteArray("\xEF\xBB\xBF[\xC2\x81]\r\nk=1\r\n") << u"\u0081"_s << u"k"_s << Found(u"1"_s);
        // Only ASCII letters fold, in either encoding.
        QTest::newRow("Windows-1250 ASCII case folds")
            << QByteArray("[VTE\xF8INY]\r\nk=1\r\n") << u"vteřiny"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("Windows-1250 Czech case does not")
            << QByteArray("[VTE\xD8INY]\r\nk=1\r\n") << u"vteřiny"_s << u"k"_s << Found();
        QTest::newRow("UTF-8 ASCII case folds")
            << QByteArray("\xEF\xBB\xBF[JI\xC5\x99\xC3\xAD]\r\nk=1\r\n") << u"jiří"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("UTF-8 Czech case does not")
            << QByteArray("\xEF\xBB\xBF[JI\xC5\x98\xC3\x8D]\r\nk=1\r\n") << u"jiří"_s << u"k"_s << Found();
        QTest::newRow("'@' is not a capital '`'")
            << QByteArray("[a@]\r\nk=1\r\n") << u"A`"_s << u"k"_s << Found();
        QTest::newRow("'[' is not a capital '{'")
            << QByteArray("[[]\r\nk=1\r\n") << u"{"_s << u"k"_s << Found();
        QTest::newRow("header named '['")
            << QByteArray("[[]\r\nk=1\r\n") << u"["_s << u"k"_s << Found(u"1"_s);
        // NUL reads as a space, inside names too.
        QTest::newRow("NUL inside a header name")
            << raw("[a\0b]\r\nk=1\r\n") << u"a b"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("NUL inside a header name is not nothing")
            << raw("[a\0b]\r\nk=1\r\n") << u"ab"_s << u"k"_s << Found();
        QTest::newRow("NUL inside a key name")
            << raw("[s]\r\nk\0j=1\r\n") << u"s"_s << u"k j"_s << Found(u"1"_s);
        QTest::newRow("NUL-only header name")
            << raw("[\0]\r\nk=1\r\n") << u""_s << u"k"_s << Found(u"1"_s);
        // Which lines count, and where a section ends.
        QTest::newRow("only the first section of a name")
            << QByteArray("[s]\r\na=1\r\n[S]\r\nk=2\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("first key of a name")
            << QByteArray("[s]\r\nk=1\r\nK=2\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("bare word hides a later entry")
            << QByteArray("[s]\r\nk\r\nk=2\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("entry before a bare word")
            << QByteArray("[s]\r\nk=1\r\nk\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("comment that looks like an entry")
            << QByteArray("[s]\r\n\t;k=1\r\nk=2\r\n") << u"s"_s << u"k"_s << Found(u"2"_s);
        QTest::newRow("'[' after blanks starts a header even with '='")
            << QByteArray("[s]\r\n  [t]=1\r\nk=2\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("'[' after the '=' is a value")
            << QByteArray("[s]\r\nx=[t]\r\nk=2\r\n") << u"s"_s << u"k"_s << Found(u"2"_s);
        // Before the section only lines holding a '[' are looked at, each as a
        // whole line.
        QTest::newRow("'[' in an entry of the name before the section")
            << QByteArray("s=[x]\r\nk=1\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("'[' in a bare word of the name before the section")
            << QByteArray("s [\r\nk=1\r\n") << u"s ["_s << u"k"_s << Found();
        QTest::newRow("header after an entry holding its name")
            << QByteArray("x=[s]\r\nk=1\r\n[s]\r\nk=2\r\n") << u"s"_s << u"k"_s << Found(u"2"_s);
        QTest::newRow("header after blanks and NULs")
            << raw("x\r\n\t\0 [s]\r\nk=1\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("header after a CR-only ending")
            << QByteArray("x[\r[s]\rk=1") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("header right after the BOM")
            << QByteArray("\xEF\xBB\xBF[s]\nk=1") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("second '[' on a header line")
            << QByteArray("[t]\r\n[s]x[u\r\nk=1\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("header without ']' ends the section")
            << QByteArray("[s]\r\n[t\r\nk=1\r\n") << u"s"_s << u"k"_s << Found();
        QTest::newRow("header name runs to the last ']'")
            << QByteArray("[a]b]c\r\nk=1\r\n") << u"a]b"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("blank header name")
            << QByteArray("[ \t]\r\nk=1\r\n") << u" "_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("empty key name")
            << QByteArray("[s]\r\n = 5\r\n") << u"s"_s << u""_s << Found(u"5"_s);
        QTest::newRow("'=' in the value")
            << QByteArray("[s]\r\nk = a=b \r\n") << u"s"_s << u"k"_s << Found(u"a=b"_s);
        QTest::newRow("LF then CR is two endings")
            << QByteArray("[s]\n\rk=1") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("CR CR LF is two endings")
            << QByteArray("[s]\r\r\nk=1\r\r\n") << u"s"_s << u"k"_s << Found(u"1"_s);
        QTest::newRow("quotes come off in pairs")
            << QByteArray("[s]\r\nk= \"a b\" \r\n") << u"s"_s << u"k"_s << Found(u"a b"_s);
        QTest::newRow("unmatched quotes stay")
            << QByteArray("[s]\r\nk='a\"\r\n") << u"s"_s << u"k"_s << Found(u"'a\""_s);
        QTest::newRow("file ends in the header") << QByteArray("[s") << u"s"_s << u"k"_s << Found();
        QTest::newRow("file ends in a bare word") << QByteArray("[s]\rk") << u"s"_s << u"k"_s << Found();
        QTest::newRow("file ends after the '='")
            << QByteArray("[s]\rk=") << u"s"_s << u"k"_s << Found(u""_s);
        QTest::newRow("empty file") << QByteArray() << u""_s << u""_s << Found();
        QTest::newRow("BOM only") << bom << u""_s << u""_s << Found();
        QTest::newRow("long value cut")
            << "[s]\r\nk=" + QByteArray(3000, 'v') << u"s"_s << u"k"_s << Found(QString(2047, u'v'));
        QByteArray many;
        for (int i = 0; i < 1000; ++i)
            many += "[user" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
        QTest::newRow("last of many sections") << many << u"USER999"_s << u"k"_s << Found(u"999"_s);
    }

    void corners()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(Found, expected);
        QCOMPARE(shown(lookupByParsing(file, section, key)), shown(expected));
        QCOMPARE(shown(IniText::lookup(file, section, key)), shown(expected));
    }

    void generatedFiles()
    {
        const QStringList sections = sectionNames + extraQueries;
        const QStringList keys = keyNames + extraQueries;
        FileMaker maker(20261215);
        const int files = 3000;
        int filesWithValues = 0;
        for (int round = 0; round < files; ++round) {
            const QByteArray file = maker.file();
            bool valueFound = false;
            for (const QString &section : sections) {
                for (const QString &key : keys) {
                    const Found expected = lookupByParsing(file, section, key);
                    const Found found = IniText::lookup(file, section, key);
                    if (found != expected) {
                        QFAIL(qPrintable(u"file \"%1\", [%2] %3: %4, expected %5"_s.arg(
                            escaped(file), section, key, shown(found), shown(expected))));
                    }
                    valueFound = valueFound || expected;
                }
            }
            filesWithValues += valueFound;
        }
        // Every file has names that are not in it, so misses come by themselves;
        // the comparison proves something only if values are found as well.
        QVERIFY2(filesWithValues > files / 2,
                 qPrintable(u"values found in %1 files of %2"_s.arg(filesWithValues).arg(files)));
    }
};

QTEST_APPLESS_MAIN(TestIniLookup)
#include "tst_settings_lookup.moc"
