// Fuzz target for the settings store's text layer (settings/private/initext.h):
// arbitrary file bytes, a few reads and writes, and the promises a user relies on
// checked after every step, not only "it did not crash":
//
//  - every read ends and hands out at most 2047 characters (one byte each in
//    Windows-1250), and a read of a missing key gives the default as documented;
//  - a read gives what the file holds for that section and key, by the rules
//    below;
//  - after a write of (section, key, value) the key reads back as the value the
//    file stores: Windows-1250 text, line breaks and NULs as spaces, no blanks
//    around it, one pair of matching quotes around it dropped;
//  - every other (section, key) reads as it did before the write;
//  - writing the same thing again leaves the file alone;
//  - a write in place (settings/private/inijournal.h) cut anywhere reads as before
//    or as after, and a file that ends in a pending copy it did not write (the
//    input itself) costs no more memory than its lines and keeps the sections
//    its head shows.
//
// The expected results come from those rules, written out here, never from the
// code under test. To check "every other key" without a full lookup per key, each
// state of the file is parsed once, by this file's own reading of the rules, into
// what every reachable (section, key) holds (a Model), and the models before and
// after a write are compared in one pass. A few reads through the store per state
// then tie the store's reads to that model. The store's Windows-1250 table (which
// its own tests check byte by byte) is used only where bytes of the file have to
// become characters: to turn the file's names into probes and its values into
// what a read of them gives.
//
// Input layout: the file's bytes first, then (read from the end backwards) the
// operations. A plain INI file is therefore already a useful input: the fuzzer
// takes its last bytes as the operations and the rest as the file.
//
// Key names are limited to what the program can use as a key: a cleaned key holds
// no '=' and does not start with ';' or '[' (such a name could never be read back
// from an INI line, and no caller passes one). Section names are not limited.

#include "inijournal.h"
#include "initext.h"
#include "windows1250.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maxRead = 2047; // a 2048-byte read buffer less its closing zero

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
    // The input's own bytes, not a copy: libFuzzer hands each run a buffer of
    // exactly the input's size, so a read past the file's end is still caught.
    QByteArray rest() const { return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(end)); }

private:
    const uint8_t *data;
    size_t end;
};

// The characters names and values are made of, each with what it becomes as
// Windows-1250 text and the byte that stands for it in a Windows-1250 file:
// itself, or '?' when Windows-1250 has no such character (a surrogate pair is one
// character; an unpaired surrogate is none).
struct Letter
{
    std::u16string_view raw;
    char16_t as1250;
    char byte;
};

constexpr Letter letters[] = {
    {u" ", u' ', ' '}, {u"\t", u'\t', '\t'}, {u"\r", u'\r', '\r'}, {u"\n", u'\n', '\n'},
    {std::u16string_view(u"\0", 1), u'\0', '\0'},
    {u"a", u'a', 'a'}, {u"A", u'A', 'A'}, {u"b", u'b', 'b'}, {u"Z", u'Z', 'Z'},
    {u"i", u'i', 'i'}, {u"I", u'I', 'I'}, {u"0", u'0', '0'}, {u"?", u'?', '?'},
    {u"=", u'=', '='}, {u"[", u'[', '['}, {u"]", u']', ']'}, {u";", u';', ';'},
    {u"\"", u'"', '"'}, {u"'", u'\'', '\''}, {u"#", u'#', '#'},
    {u"ř", u'ř', '\xF8'}, {u"Ř", u'Ř', '\xD8'}, {u"Š", u'Š', '\x8A'}, {u"é", u'é', '\xE9'},
    {u"€", u'€', '\x80'}, {u"…", u'…', '\x85'}, {u"\u00A0", u'\u00A0', '\xA0'},
    {u"\u0081", u'\u0081', '\x81'}, // a byte Windows-1250 leaves undefined
    {u"è", u'?', '?'}, {u"ı", u'?', '?'}, {u"ℵ", u'?', '?'}, {u"\u0085", u'?', '?'},
    {u"😀", u'?', '?'}, {u"\xD800", u'?', '?'},
};

// A name or value as the caller passes it and as the store keeps it.
struct Text
{
    QString raw;
    QString cleaned;   // as the file stores it: Windows-1250 text, line breaks and NULs as spaces, no outer blanks
    QByteArray stored; // cleaned, in the bytes of a Windows-1250 file
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

template <typename View>
View trimBlanks(View text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == u'\0';
}

// The blanks around a Text's cleaned and stored forms dropped, in place: both are
// one character per letter, so they lose the same ones.
Text trimmed(Text text)
{
    const QStringView kept = trimBlanks(QStringView(text.cleaned));
    const qsizetype from = kept.data() - QStringView(text.cleaned).data();
    const qsizetype to = from + kept.size();
    text.cleaned.truncate(to);
    text.cleaned.remove(0, from);
    if (!text.stored.isEmpty()) {
        text.stored.truncate(to);
        text.stored.remove(0, from);
    }
    return text;
}

// A name or value as generated: line breaks already spaces in cleaned and stored,
// but not yet trimmed. as1250, when asked for, gets the text as a Windows-1250
// program would hold it, line breaks and all.
Text spelled(Input &in, unsigned maxLetters, bool mayBeLong = false, QString *as1250 = nullptr)
{
    Text s;
    const unsigned count = in.upTo(maxLetters);
    s.raw.reserve(2 * count);
    s.cleaned.reserve(count);
    s.stored.reserve(count);
    if (as1250)
        as1250->reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const Letter &l = letters[in.byte() % std::size(letters)];
        s.raw.append(QStringView(l.raw));
        const bool lineBreak = isBreak(l.as1250); // then its byte is the same break
        s.cleaned.append(lineBreak ? u' ' : QChar(l.as1250));
        s.stored.append(lineBreak ? ' ' : l.byte);
        if (as1250)
            as1250->append(QChar(l.as1250));
    }
    // Now and then (it costs as much as many short ones) a value around the
    // 2047-character read limit.
    if (mayBeLong && count > 0 && in.upTo(31) == 31) {
        const qsizetype length = 2000 + in.upTo(100);
        const qsizetype copies = (length + count - 1) / count;
        s = {s.raw.repeated(copies), s.cleaned.repeated(copies), s.stored.repeated(copies)};
        if (as1250)
            *as1250 = as1250->repeated(copies);
    }
    return s;
}

Text generated(Input &in, unsigned maxLetters, bool mayBeLong = false, QString *as1250 = nullptr)
{
    return trimmed(spelled(in, maxLetters, mayBeLong, as1250));
}

bool usableKey(QStringView cleaned)
{
    return !cleaned.contains(u'=') && !cleaned.startsWith(u';') && !cleaned.startsWith(u'[');
}

Text generatedKey(Input &in)
{
    Text key = spelled(in, 8);
    if (!usableKey(trimBlanks(QStringView(key.cleaned)))) {
        key.raw.replace(u'=', u'-').prepend(u'k');
        key.cleaned.replace(u'=', u'-').prepend(u'k');
        key.stored.replace('=', '-').prepend('k');
    }
    return trimmed(std::move(key));
}

QStringView withoutQuotePair(QStringView text)
{
    if (text.size() >= 2 && text.front() == text.back() && (text.front() == u'"' || text.front() == u'\''))
        return text.sliced(1, text.size() - 2);
    return text;
}

// What a read of a stored value gives.
QStringView readBack(const Text &value)
{
    return withoutQuotePair(value.cleaned).left(maxRead);
}

// What a read of a missing key gives for this default, as a Windows-1250 program
// holds it: trailing spaces (only spaces) and one pair of matching quotes go,
// nothing else is cleaned.
QStringView defaultRead(QStringView as1250)
{
    while (as1250.endsWith(u' '))
        as1250.chop(1);
    return withoutQuotePair(as1250).left(maxRead);
}

// ---------------------------------------------------------------------------
// The rules of the file, read straight from its bytes.
//
// A file that starts with a UTF-8 BOM is UTF-8 after it, any other is
// Windows-1250. Lines end at CRLF, LF or CR. Blanks are spaces, tabs and NUL
// bytes (damage, read as spaces). A line whose first non-blank is '[' is a header
// naming the text up to its last ']' (all of it when there is none); nothing but
// blanks is a blank line; a first non-blank ';' makes a comment; a line holding
// '=' is an entry, its name before the first '=' and its value after it; anything
// else is a bare word, the key with no value. Names and values are trimmed of
// blanks, with NULs inside as spaces.
//
// Names match as text: ASCII letters in any case, every other character exactly.
// Only the first section of a name counts, and in it only the first entry or bare
// word of a key's name: a read of a bare word finds nothing.

bool isFileBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\0';
}

// A name's byte as it compares: a NUL reads as a space, ASCII letters in one case.
unsigned char folded(char c)
{
    if (c == '\0')
        return ' ';
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    return static_cast<unsigned char>(c);
}

// Names in the same encoding, ordered so that matching names are equal.
int compareNames(QByteArrayView a, QByteArrayView b)
{
    if (a.data() == b.data() && a.size() == b.size()) // a section's entries share its name
        return 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (const int d = int(folded(a.data()[i])) - int(folded(b.data()[i])))
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Values compare byte for byte, a NUL as the space it reads as.
bool sameValue(QByteArrayView a, QByteArrayView b)
{
    const auto read = [](char c) { return c == '\0' ? ' ' : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return read(x) == read(y); });
}

struct Entry
{
    QByteArrayView section; // as it compares (see Model::comparable)
    QByteArrayView key;
    QByteArrayView value; // trimmed, quotes and NULs (which read as spaces) still in
    bool bare = false;
    qsizetype line = 0; // its place in the file: of a name, the first counts
};

int compareEntries(const Entry &a, const Entry &b)
{
    const int bySection = compareNames(a.section, b.section);
    return bySection ? bySection : compareNames(a.key, b.key);
}

// The order of a model: by name, and of one name the first in the file first.
bool inModelOrder(const Entry &a, const Entry &b)
{
    const int byName = compareEntries(a, b);
    return byName ? byName < 0 : a.line < b.line;
}

struct Named
{
    QByteArrayView section; // as in the file
    QByteArrayView key;
};

// What reads of one state of the file give: every (section, key) a read can
// reach, sorted by name, pointing into the file's bytes.
struct Model
{
    QByteArray file; // a shared copy, which the views below point into
    bool utf8 = false;
    std::vector<Entry> entries;
    QVarLengthArray<Named, 8> named; // the first few keys in the file, shadowed ones too
    QList<QByteArray> decoded; // names of a UTF-8 file as they compare, when not plain ASCII

    // A name of a UTF-8 file compares as the UTF-8 decoder reads it, which drops a
    // BOM before it and turns malformed bytes into U+FFFD; a name that is ASCII
    // only is its own text. Windows-1250 gives every byte its own character.
    QByteArrayView comparable(QByteArrayView name)
    {
        if (!utf8 || std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; }))
            return name;
        decoded.append(QString::fromUtf8(name).toUtf8());
        return decoded.back();
    }

    const Entry *find(QByteArrayView section, QByteArrayView key) const
    {
        const Entry wanted{section, key, {}, false, 0};
        const auto it = std::lower_bound(entries.begin(), entries.end(), wanted,
                                         [](const Entry &a, const Entry &b) { return compareEntries(a, b) < 0; });
        return it != entries.end() && compareEntries(*it, wanted) == 0 ? &*it : nullptr;
    }
};

QByteArrayView trimmedIn(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isFileBlank(text[from]))
        ++from;
    while (to > from && isFileBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

Model modelOf(const QByteArray &bytes)
{
    Model model;
    model.file = bytes;
    const QByteArrayView file(model.file);
    model.utf8 = file.startsWith("\xEF\xBB\xBF");

    // Each line as it stands; then only what a read can reach. The lists for that
    // are kept from run to run (cleared, their room kept): under ASan an
    // allocation costs more than parsing a short file.
    struct Header
    {
        QByteArrayView name;
        bool reachable = false;
    };
    static std::vector<Header> headers;
    static std::vector<std::pair<qsizetype, Entry>> keys; // with the index of their header, -1 before any
    static std::vector<qsizetype> byName;                 // indexes of headers
    headers.clear();
    keys.clear();
    model.entries.reserve(std::size_t(file.count('\n') + file.count('\r') + 1));
    // The next CR and the next LF, each looked up again only once passed.
    qsizetype cr = -1;
    qsizetype lf = -1;
    const auto next = [&](char c, qsizetype &found, qsizetype from) {
        if (found < from) {
            found = file.indexOf(c, from);
            if (found < 0)
                found = file.size();
        }
        return found;
    };
    qsizetype pos = model.utf8 ? 3 : 0;
    while (pos < file.size()) {
        const qsizetype lineEnd = std::min(next('\r', cr, pos), next('\n', lf, pos));
        const QByteArrayView line = file.sliced(pos, lineEnd - pos);
        const QByteArrayView text = trimmedIn(line);
        if (text.startsWith('[')) {
            const QByteArrayView inside = text.sliced(1);
            const qsizetype close = inside.lastIndexOf(']');
            const QByteArrayView name = trimmedIn(close < 0 ? inside : inside.first(close));
            headers.push_back({model.comparable(name)});
        } else if (!text.isEmpty() && !text.startsWith(';')) {
            const qsizetype eq = text.indexOf('=');
            Entry entry;
            entry.bare = eq < 0;
            const QByteArrayView name = trimmedIn(entry.bare ? text : text.first(eq));
            entry.key = model.comparable(name);
            if (!entry.bare)
                entry.value = trimmedIn(text.sliced(eq + 1));
            entry.line = qsizetype(keys.size());
            keys.push_back({qsizetype(headers.size()) - 1, entry});
            if (model.named.size() < 8)
                model.named.push_back({headers.empty() ? QByteArrayView() : headers.back().name, name});
        }
        pos = lineEnd;
        if (pos < file.size())
            pos += (file[pos] == '\r' && pos + 1 < file.size() && file[pos + 1] == '\n') ? 2 : 1;
    }

    // Only the first section of a name counts.
    byName.resize(headers.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [](qsizetype a, qsizetype b) {
        const int order = compareNames(headers[a].name, headers[b].name);
        return order ? order < 0 : a < b;
    });
    for (std::size_t i = 0; i < byName.size(); ++i) {
        headers[byName[i]].reachable =
            i == 0 || compareNames(headers[byName[i - 1]].name, headers[byName[i]].name) != 0;
    }

    // In it, only the first entry or bare word of a name.
    for (auto &[header, entry] : keys) {
        if (header >= 0 && headers[header].reachable) {
            entry.section = headers[header].name;
            model.entries.push_back(entry);
        }
    }
    std::sort(model.entries.begin(), model.entries.end(), inModelOrder);
    model.entries.erase(std::unique(model.entries.begin(), model.entries.end(),
                                    [](const Entry &a, const Entry &b) { return compareEntries(a, b) == 0; }),
                        model.entries.end());
    return model;
}

// A name of the file as a caller would pass it, to probe and write real entries.
Text fromFile(QByteArrayView name, bool utf8)
{
    QByteArray bytes = name.toByteArray().replace('\0', ' ');
    const QString text = utf8 ? asWindows1250Text(QString::fromUtf8(bytes)) : decodeWindows1250(bytes);
    // A name in the file holds no line break, and its NULs are spaces now: what
    // is left to clean is blanks that decoding a BOM may leave around it.
    return trimmed({text, text, utf8 ? QByteArray() : std::move(bytes)});
}

// A cleaned name or value as the file holds it.
QByteArray inFile(const Text &text, bool utf8)
{
    return utf8 ? text.cleaned.toUtf8() : text.stored;
}

// A value of the file as characters: what a read starts from.
QString decoded(const Model &model, QByteArrayView value)
{
    QByteArray spaced; // NULs read as spaces; most values have none, and need no copy
    if (value.contains('\0')) {
        spaced = value.toByteArray().replace('\0', ' ');
        value = spaced;
    }
    return model.utf8 ? QString::fromUtf8(value) : decodeWindows1250(value);
}

// What a read of (section, key) gives by the rules: the value decoded, one pair of
// matching quotes dropped, as Windows-1250 text, cut to the read buffer.
std::optional<QString> expectedRead(const Model &model, const Text &section, const Text &key)
{
    const Entry *entry = model.find(inFile(section, model.utf8), inFile(key, model.utf8));
    if (!entry || entry->bare)
        return std::nullopt;
    QString read = asWindows1250Text(withoutQuotePair(decoded(model, entry->value)));
    read.truncate(maxRead);
    return read;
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

QString percent(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toPercentEncoding(" "));
}

QString show(const Entry *entry)
{
    if (!entry)
        return u"(none)"_s;
    return entry->bare ? u"(bare word)"_s : u'[' + percent(entry->value) + u']';
}

std::optional<QString> checkedLookup(const QByteArray &file, const Probe &p)
{
    std::optional<QString> value = IniText::lookup(file, p.section.raw, p.key.raw);
    if (value && value->size() > maxRead)
        violated("a read returns at most 2047 characters", describe(p) + u"\nread "_s + show(value));
    return value;
}

// A read of one (section, key) through the store against the model of the same
// bytes. readString is lookup with the default for a missing key, so one call
// checks both, with one scan of the file.
void checkRead(const QByteArray &file, const Model &model, const Probe &p, const QString &def,
               QStringView defaultExpected)
{
    const QString read = IniText::readString(file, p.section.raw, p.key.raw, def);
    if (read.size() > maxRead)
        violated("a read returns at most 2047 characters", describe(p) + u"\nread "_s + read);
    const std::optional<QString> stored = expectedRead(model, p.section, p.key);
    const QStringView expected = stored ? QStringView(*stored) : defaultExpected;
    if (read != expected) {
        violated("a read gives what the file holds, or the default when it holds nothing",
                 describe(p) + u"\nread ["_s + read + u"]\nexpected ["_s + expected.toString() + u"]\nfile holds "_s
                     + show(stored));
    }
}

// Every reachable (section, key) but the written one holds what it held: one pass
// over the two models, which are sorted alike.
void checkOthersUnchanged(const Model &before, const Model &after, const Entry &written, const Probe &w)
{
    auto a = before.entries.begin();
    auto b = after.entries.begin();
    while (a != before.entries.end() || b != after.entries.end()) {
        const Entry *was = nullptr;
        const Entry *now = nullptr;
        const int order = a == before.entries.end() ? 1 : b == after.entries.end() ? -1 : compareEntries(*a, *b);
        if (order <= 0)
            was = &*a++;
        if (order >= 0)
            now = &*b++;
        const Entry &where = was ? *was : *now;
        if (compareEntries(where, written) == 0)
            continue;
        if (!was || !now || was->bare != now->bare || !sameValue(was->value, now->value)) {
            violated("a write changes no other key",
                     u"wrote "_s + describe(w) + u"\nchanged section ["_s + percent(where.section) + u"] key ["_s
                         + percent(where.key) + u"]\nfrom "_s + show(was) + u"\nto "_s + show(now));
        }
    }
}

// The names of the section headers in bytes, by the rules above.
std::vector<QByteArrayView> headerNames(QByteArrayView bytes)
{
    std::vector<QByteArrayView> names;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView text = trimmedIn(bytes.sliced(pos, end - pos));
        if (text.startsWith('[')) {
            const QByteArrayView inside = text.sliced(1);
            const qsizetype close = inside.lastIndexOf(']');
            names.push_back(trimmedIn(close < 0 ? inside : inside.first(close)));
        }
        pos = end + 1;
    }
    return names;
}

} // namespace

// Any bytes at all as a file that may end in a pending copy, as another user or a
// damaged disk can leave one: what the file stands for comes from the file's own
// lines, costs no more memory than they do, and never drops a section the head
// shows but for the one line an interrupted write may have torn.
void checkRawTail(const QByteArray &file)
{
    const std::optional<QByteArray> pending = IniJournal::pendingContents(file);
    const QByteArray settled = IniJournal::settledContents(file);
    if (settled.size() > file.size())
        violated("what a file stands for is no longer than the file", percent(file));
    if (!pending)
        return;
    if (*pending != settled)
        violated("a writer starts from the pending copy a reader takes", percent(file));
    // Each byte of the copy takes two hexadecimal digits in the file.
    if (pending->size() > file.size() / 2)
        violated("a pending copy holds no more than its lines", percent(file));
    const QByteArrayView head = QByteArrayView(file).first(file.lastIndexOf(";zorbel pending "));
    const std::vector<QByteArrayView> kept = headerNames(*pending);
    int lost = 0;
    for (const QByteArrayView name : headerNames(head)) {
        lost += std::none_of(kept.begin(), kept.end(),
                             [&](QByteArrayView k) { return compareNames(k, name) == 0; });
    }
    if (lost > 1)
        violated("a pending copy keeps every section the head shows", percent(file));
}

// A pending copy forged after the head, as another user who may write the file
// can put there: of a slice of the head itself (none at all, or a few bytes cut
// off its end), declaring its true size or one the input picks (up to 2^64 - 1),
// with its true digest or not. The copy is written out here, line by line, as
// the writer lays it out.
struct Forgery
{
    unsigned how = 0;
    unsigned share = 0;       // of the head's bytes the copy holds, in 255ths
    quint64 declaredSize = 0; // when how & 1
};

Forgery forgery(Input &in)
{
    Forgery f{in.byte(), in.byte(), 0};
    if (f.how & 1) {
        for (int i = 0; i < 8; ++i)
            f.declaredSize = f.declaredSize << 8 | in.byte();
        f.declaredSize >>= in.upTo(63);
    }
    return f;
}

QByteArray forgedTail(const Forgery &f, const QByteArray &head)
{
    const QByteArray contents = head.left(qsizetype(f.share) * head.size() / 255);
    const quint64 size = f.how & 1 ? f.declaredSize : quint64(contents.size());
    const QByteArray digest =
        QCryptographicHash::hash(f.how & 2 ? head : contents, QCryptographicHash::Sha256).toHex();
    QByteArray tail = "\r\n;zorbel pending " + QByteArray::number(size) + ' ' + digest;
    for (qsizetype at = 0; at < contents.size(); at += 48)
        tail += "\r\n;" + contents.mid(at, 48).toHex();
    return tail + "\r\n;zorbel complete\r\n";
}

// A write in place, cut anywhere: while the pending copy is appended the file
// reads as before; once it is whole, whatever the head holds, as after.
void checkPending(const QByteArray &before, const QByteArray &after, const Probe &p, unsigned pick)
{
    const QByteArray appended = before + IniJournal::pendingTail(before.size(), after);
    const auto seen = [](const QByteArray &file, const Probe &probe) {
        return IniText::lookup(IniJournal::pendingContents(file).value_or(file), probe.section.raw, probe.key.raw);
    };
    const qsizetype tail = appended.size() - before.size();
    const QByteArray cut = appended.left(before.size() + qsizetype(pick) % tail);
    if (seen(cut, p) != IniText::lookup(before, p.section.raw, p.key.raw))
        violated("a file whose pending copy is not whole reads as before", describe(p));
    if (IniText::lookup(IniJournal::settledContents(cut), p.section.raw, p.key.raw)
        != IniText::lookup(before, p.section.raw, p.key.raw))
        violated("a writer starts from the file as before while the pending copy is not whole", describe(p));
    QByteArray overwriting = appended;
    const qsizetype head = after.isEmpty() ? 0 : qsizetype(pick) % (after.size() + 1);
    overwriting.replace(0, head, after.first(head));
    if (IniJournal::pendingContents(overwriting) != after || seen(overwriting, p) != IniText::lookup(after, p.section.raw, p.key.raw))
        violated("a file with a whole pending copy reads as after", describe(p));
    if (IniJournal::settledContents(overwriting) != after)
        violated("a writer starts from a whole pending copy", describe(p));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The whole input as a file too: a pending copy must end it.
    checkRawTail(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    Input in(data, size);
    const unsigned writes = 1 + in.upTo(2);

    // The operations first (they come from the end), then the file is what is left.
    struct Write
    {
        Text section, key, value;
    };
    QVarLengthArray<Write, 3> ops;
    QVarLengthArray<Probe, 5> probes;
    for (unsigned i = 0; i < writes; ++i)
        ops.append({generated(in, 8), generatedKey(in), generated(in, 40, true)});
    // A name of no entry, most likely; the file's own names follow.
    probes.append({generated(in, 6), generatedKey(in)});
    QString defAs1250;
    const QString def = generated(in, 12, true, &defAs1250).raw;
    const QStringView defRead = defaultRead(defAs1250);
    const unsigned pick = in.byte();
    const Forgery forged = forgery(in);
    QByteArray file = in.rest();
    checkRawTail(file);
    checkRawTail(file + forgedTail(forged, file));
    Model model = modelOf(file);

    // Probes and writes that use the file's own names: existing sections and keys,
    // those the first section of a name hides too.
    if (const qsizetype n = qsizetype(model.named.size())) {
        for (qsizetype k = 0; k < std::min(n, qsizetype(4)); ++k) {
            const Named &named = model.named[(pick + k) % n];
            probes.append({fromFile(named.section, model.utf8), fromFile(named.key, model.utf8)});
        }
        for (qsizetype i = 0; i < ops.size(); ++i) {
            if (pick & (1u << i))
                ops[i].section = fromFile(model.named[(pick + i) % n].section, model.utf8);
            if (pick & (0x10u << i)) {
                const Text key = fromFile(model.named[(pick / 3 + i) % n].key, model.utf8);
                if (usableKey(key.cleaned))
                    ops[i].key = key;
            }
        }
    }

    for (const Probe &p : std::as_const(probes))
        checkRead(file, model, p, def, defRead);
    const QByteArray original = file;

    for (qsizetype i = 0; i < ops.size(); ++i) {
        const Write &w = ops[i];
        const Probe written{w.section, w.key};
        const std::optional<QByteArray> changed = IniText::applyWrite(file, w.section.raw, w.key.raw, w.value.raw);
        const QByteArray after = changed ? *changed : file;
        Model next = modelOf(after);

        // The file holds the value as written, by the rules, and the store reads it so.
        const QByteArray section = inFile(w.section, next.utf8);
        const QByteArray key = inFile(w.key, next.utf8);
        const QByteArray value = inFile(w.value, next.utf8);
        const Entry *stored = next.find(section, key);
        const bool asWritten = stored && !stored->bare
            && (next.utf8 ? decoded(next, stored->value) == w.value.cleaned : sameValue(stored->value, value));
        if (!asWritten) {
            violated("the file holds a written value as written",
                     u"wrote "_s + describe(written) + u"\nvalue ["_s + w.value.raw + u"]\nfile holds "_s
                         + show(stored) + u"\nexpected ["_s + percent(value) + u']');
        }
        const std::optional<QString> read = checkedLookup(after, written);
        if (!read || *read != readBack(w.value)) {
            violated("a written value reads back as written",
                     describe(written) + u"\nvalue ["_s + w.value.raw + u"]\nread "_s + show(read)
                         + u"\nexpected ["_s + readBack(w.value).toString() + u']');
        }

        checkOthersUnchanged(model, next, *stored, written);

        if (const auto again = IniText::applyWrite(after, w.section.raw, w.key.raw, w.value.raw)) {
            violated("writing the same value again leaves the file alone",
                     describe(written) + u"\nvalue ["_s + w.value.raw + u"]\nfirst  "_s
                         + QString::fromLatin1(after.toPercentEncoding()) + u"\nsecond "_s
                         + QString::fromLatin1(again->toPercentEncoding()));
        }

        file = after;
        model = std::move(next);
    }
    // One more key of the changed file read through the store.
    checkRead(file, model, probes[pick % probes.size()], def, defRead);
    checkPending(original, file, probes[pick % probes.size()], pick);
    return 0;
}
