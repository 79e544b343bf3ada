// Fuzz target for the settings store's text layer (settings/initext.h): arbitrary
// file bytes, a few reads and writes, and the promises a user relies on checked
// after every step, not only "it did not crash":
//
//  - every read ends and hands out at most 2047 characters (one byte each in
//    Windows-1250), and a read of a missing key gives the default as documented;
//  - after a write of (section, key, value) the key reads back as the value the
//    file stores: Windows-1250 text, line breaks and NULs as spaces, no blanks
//    around it, one pair of matching quotes around it dropped;
//  - every other (section, key) reads as it did before the write;
//  - writing the same thing again leaves the file alone.
//
// The expected results come from those rules, written out here, never from the
// code under test. (The store's Windows-1250 table is used only to turn the
// file's own names into probes, so that reads and writes hit real entries.)
//
// Input layout: the file's bytes first, then (read from the end backwards) the
// operations. A plain INI file is therefore already a useful input: the fuzzer
// takes its last bytes as the operations and the rest as the file.
//
// Key names are limited to what the program can use as a key: a cleaned key holds
// no '=' and does not start with ';' or '[' (such a name could never be read back
// from an INI line, and no caller passes one). Section names are not limited.

#include "initext.h"
#include "windows1250.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void violated(const char *property, const QString &detail)
{
    std::fprintf(stderr, "PROPERTY VIOLATED: %s\n%s\n", property, qUtf8Printable(detail));
    std::abort();
}

// Reads the operations from the end of the input; the untouched front is the file.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : data(data), end(size) {}

    unsigned byte()
    {
        return end > 0 ? data[--end] : 0;
    }
    unsigned upTo(unsigned n) { return byte() % (n + 1); }
    QByteArray rest() const { return QByteArray(reinterpret_cast<const char *>(data), qsizetype(end)); }

private:
    const uint8_t *data;
    size_t end;
};

// The characters names and values are made of, each with what it becomes as
// Windows-1250 text: itself, or '?' when Windows-1250 has no such character (a
// surrogate pair is one character; an unpaired surrogate is none).
struct Letter
{
    QString raw;
    QString as1250;
};

const QList<Letter> &letters()
{
    static const QList<Letter> all = {
        {u" "_s, u" "_s}, {u"\t"_s, u"\t"_s}, {u"\r"_s, u"\r"_s}, {u"\n"_s, u"\n"_s},
        {QString(QChar(0)), QString(QChar(0))},
        {u"a"_s, u"a"_s}, {u"A"_s, u"A"_s}, {u"b"_s, u"b"_s}, {u"Z"_s, u"Z"_s},
        {u"i"_s, u"i"_s}, {u"I"_s, u"I"_s}, {u"0"_s, u"0"_s}, {u"?"_s, u"?"_s},
        {u"="_s, u"="_s}, {u"["_s, u"["_s}, {u"]"_s, u"]"_s}, {u";"_s, u";"_s},
        {u"\""_s, u"\""_s}, {u"'"_s, u"'"_s}, {u"#"_s, u"#"_s},
        {u"ř"_s, u"ř"_s}, {u"Ř"_s, u"Ř"_s}, {u"Š"_s, u"Š"_s}, {u"é"_s, u"é"_s},
        {u"€"_s, u"€"_s}, {u"…"_s, u"…"_s}, {u"\u00A0"_s, u"\u00A0"_s},
        {u"\u0081"_s, u"\u0081"_s}, // a byte Windows-1250 leaves undefined
        {u"è"_s, u"?"_s}, {u"ı"_s, u"?"_s}, {u"ℵ"_s, u"?"_s}, {u"\u0085"_s, u"?"_s},
        {u"😀"_s, u"?"_s}, {QString(QChar(0xD800)), u"?"_s},
    };
    return all;
}

// A name or value as the caller passes it and as the store keeps it.
struct Text
{
    QString raw;
    QString as1250;  // what a Windows-1250 program would hold
    QString cleaned; // as the file stores it: no line breaks or NULs, no outer blanks
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

QString breaksToSpaces(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    return text;
}

Text makeText(const QString &raw, const QString &as1250)
{
    return {raw, as1250, trimBlanks(breaksToSpaces(as1250))};
}

Text generated(Input &in, unsigned maxLetters, bool mayBeLong = false)
{
    QString raw;
    QString as1250;
    const unsigned count = in.upTo(maxLetters);
    for (unsigned i = 0; i < count; ++i) {
        const Letter &l = letters()[in.byte() % letters().size()];
        raw += l.raw;
        as1250 += l.as1250;
    }
    // Now and then a value around the 2047-character read limit.
    if (mayBeLong && !raw.isEmpty() && in.upTo(7) == 7) {
        const QString r = raw;
        const QString w = as1250;
        const qsizetype length = 2000 + in.upTo(100);
        while (raw.size() < length) {
            raw += r;
            as1250 += w;
        }
    }
    return makeText(raw, as1250);
}

Text generatedKey(Input &in)
{
    Text key = generated(in, 8);
    if (key.cleaned.contains(u'=') || key.cleaned.startsWith(u';') || key.cleaned.startsWith(u'[')) {
        key.raw.replace(u'=', u'-');
        key.as1250.replace(u'=', u'-');
        key = makeText(u'k' + key.raw, u'k' + key.as1250);
    }
    return key;
}

// Names compare with ASCII letters in any case, every other character exactly.
bool sameName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const bool letters = ((x | 0x20) >= u'a' && (x | 0x20) <= u'z');
        if (x != y && !(letters && (x | 0x20) == (y | 0x20)))
            return false;
    }
    return true;
}

QString withoutQuotePair(const QString &text)
{
    if (text.size() >= 2 && text.front() == text.back() && (text.front() == u'"' || text.front() == u'\''))
        return text.sliced(1, text.size() - 2);
    return text;
}

// What a read of a stored value gives.
QString readBack(const Text &value)
{
    return withoutQuotePair(value.cleaned).left(2047);
}

// What a read of a missing key gives for this default: trailing spaces (only
// spaces) and one pair of matching quotes go, nothing else is cleaned.
QString defaultRead(const Text &def)
{
    QString text = def.as1250;
    while (text.endsWith(u' '))
        text.chop(1);
    return withoutQuotePair(text).left(2047);
}

// Section and key names as they stand in the file, so the probes hit real
// entries. Only a rough cut: a name that matches nothing still makes a probe.
QList<Text> namesIn(const QByteArray &file)
{
    QList<Text> names;
    for (const QByteArray &piece : file.split('\n')) {
        for (const QByteArray &line : piece.split('\r')) {
            QByteArray name = line.trimmed();
            if (name.startsWith('['))
                name = name.mid(1, name.lastIndexOf(']') > 0 ? name.lastIndexOf(']') - 1 : -1);
            else if (name.contains('='))
                name = name.left(name.indexOf('='));
            const QString text = decodeWindows1250(name);
            names.append(makeText(text, text));
            if (names.size() >= 12)
                return names;
        }
    }
    return names;
}

struct Probe
{
    Text section;
    Text key;
};

QString show(const std::optional<QString> &value)
{
    return value ? u'[' + *value + u']' : u"(none)"_s;
}

QString describe(const Probe &p)
{
    return u"section [%1] key [%2]"_s.arg(p.section.raw, p.key.raw);
}

void checkRead(const QByteArray &file, const Probe &p, const Text &def)
{
    const std::optional<QString> value = IniText::lookup(file, p.section.raw, p.key.raw);
    if (value && value->size() > 2047)
        violated("a read returns at most 2047 characters", describe(p));
    const QString read = IniText::readString(file, p.section.raw, p.key.raw, def.raw);
    if (read.size() > 2047)
        violated("a read with a default returns at most 2047 characters", describe(p));
    const QString expected = value ? *value : defaultRead(def);
    if (read != expected) {
        violated("readString gives the stored value, or the default when there is none",
                 describe(p) + u"\nread "_s + read + u"\nexpected "_s + expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const unsigned writes = 1 + in.upTo(3);

    // The operations first (they come from the end), then the file is what is left.
    struct Write
    {
        Text section, key, value;
    };
    QList<Write> ops;
    QList<Probe> probes;
    for (unsigned i = 0; i < writes; ++i) {
        Write w{generated(in, 8), generatedKey(in), generated(in, 40, true)};
        ops.append(w);
        probes.append({generated(in, 6), generatedKey(in)});
    }
    const Text def = generated(in, 12, true);
    const unsigned pick = in.byte();
    QByteArray file = in.rest();

    // Probes and writes that use the file's own names: existing sections and keys.
    const QList<Text> names = namesIn(file);
    if (!names.isEmpty()) {
        for (qsizetype i = 0; i < names.size(); ++i)
            probes.append({names[i], names[(i + 1) % names.size()]});
        for (qsizetype i = 0; i < ops.size(); ++i) {
            if (pick & (1u << i))
                ops[i].section = names[(pick + i) % names.size()];
            if (pick & (0x10u << i)) {
                const Text &k = names[(pick / 3 + i) % names.size()];
                if (!k.cleaned.contains(u'=') && !k.cleaned.startsWith(u';') && !k.cleaned.startsWith(u'['))
                    ops[i].key = k;
            }
        }
    }

    for (const Probe &p : probes)
        checkRead(file, p, def);

    QList<std::optional<QString>> before;
    for (const Probe &p : probes)
        before.append(IniText::lookup(file, p.section.raw, p.key.raw));

    for (const Write &w : ops) {
        const std::optional<QByteArray> changed = IniText::applyWrite(file, w.section.raw, w.key.raw, w.value.raw);
        const QByteArray after = changed ? *changed : file;
        const Probe written{w.section, w.key};

        const std::optional<QString> read = IniText::lookup(after, w.section.raw, w.key.raw);
        if (read != readBack(w.value)) {
            violated("a written value reads back as written",
                     describe(written) + u"\nvalue ["_s + w.value.raw + u"]\nread "_s + show(read)
                         + u"\nexpected ["_s + readBack(w.value) + u']');
        }
        for (qsizetype i = 0; i < probes.size(); ++i) {
            const Probe &p = probes[i];
            const std::optional<QString> now = IniText::lookup(after, p.section.raw, p.key.raw);
            const bool same = sameName(p.section.cleaned, w.section.cleaned) && sameName(p.key.cleaned, w.key.cleaned);
            if (!same && now != before[i]) {
                violated("a write changes no other key",
                         u"wrote "_s + describe(written) + u"\nchanged "_s + describe(p) + u"\nfrom "_s
                             + show(before[i]) + u"\nto "_s + show(now));
            }
            before[i] = now;
        }
        if (const auto again = IniText::applyWrite(after, w.section.raw, w.key.raw, w.value.raw)) {
            violated("writing the same value again leaves the file alone",
                     describe(written) + u"\nvalue ["_s + w.value.raw + u"]\nfirst  "_s
                         + QString::fromLatin1(after.toPercentEncoding()) + u"\nsecond "_s
                         + QString::fromLatin1(again->toPercentEncoding()));
        }
        file = after;
        probes.append(written);
        before.append(read);
        checkRead(file, written, def);
    }
    return 0;
}
