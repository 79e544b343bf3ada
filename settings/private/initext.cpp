#include "initext.h"

#include "windows1250.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

// The file is read as lines found in its own bytes, never parsed as a whole. The
// characters that give a line its shape ('[', ']', ';', '=', quotes, blanks) are
// ASCII, which neither Windows-1250 nor UTF-8 uses inside another character, so
// offsets found here are exact places to splice new text into the untouched rest
// of the file.
//
// Names compare with ASCII letters in any case and every other character
// exactly. Wanted names are Windows-1250 text (see asWindows1250Text), as every
// name the store handles is.

namespace {

struct IniLine
{
    enum class Kind {
        Blank,    // nothing but spaces and tabs
        Comment,  // first non-blank character ';'
        Header,   // first non-blank character '['
        Entry,    // name=value
        BareWord, // a name without '=': counts as that key, with no value
    };

    Kind kind = Kind::Blank;
    qsizetype start = 0;   // first byte of the line
    qsizetype textEnd = 0; // where the line ending (CRLF, LF, CR) starts
    qsizetype end = 0;     // just past the line ending
    // Both point into the file's bytes and are trimmed; NUL bytes are still in
    // them (they read as spaces: see readText and withoutNuls).
    QByteArrayView name;  // header name, entry key or bare word
    QByteArrayView value; // entry value, quotes still on

    bool hasEnding() const { return textEnd != end; }
};

const QByteArray utf8Bom("\xEF\xBB\xBF");

bool isBlank(char c)
{
    // A NUL byte in the file is damage, not text: it is treated as a space so it
    // neither ends a name early nor hides the rest of the line.
    return c == ' ' || c == '\t' || c == '\0';
}

qsizetype firstNonBlank(QByteArrayView text)
{
    qsizetype first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    return first;
}

QByteArrayView trimmed(QByteArrayView bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return bytes.sliced(from, to - from);
}

bool isUtf8(QByteArrayView bytes)
{
    return bytes.startsWith(utf8Bom);
}

// Lines begin past a UTF-8 BOM.
qsizetype bodyStart(QByteArrayView bytes)
{
    return isUtf8(bytes) ? utf8Bom.size() : 0;
}

QString decodeText(QByteArrayView bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : decodeWindows1250(bytes);
}

// A name or value as it is read: decoded, each NUL as a space.
QString readText(QByteArrayView bytes, bool utf8)
{
    QString text = decodeText(bytes, utf8);
    text.replace(QChar(0), u' ');
    return text;
}

QByteArray encodeText(QStringView text, bool utf8)
{
    return utf8 ? text.toUtf8() : encodeWindows1250(text);
}

// A wanted name in the file's encoding, to compare with the names in the file as
// they stand. Names are short and every read looks for two, so they are encoded
// on the stack.
class EncodedName
{
public:
    EncodedName(QStringView text, bool utf8)
    {
        if (utf8) {
            QStringEncoder encoder(QStringEncoder::Utf8);
            bytes.resize(encoder.requiredSpace(text.size()));
            bytes.resize(encoder.appendToBuffer(bytes.data(), text) - bytes.data());
        } else {
            bytes.resize(text.size());
            bytes.resize(encodeWindows1250(text, bytes.data()) - bytes.data());
        }
    }

    operator QByteArrayView() const { return QByteArrayView(bytes.data(), bytes.size()); }

private:
    QVarLengthArray<char, 128> bytes;
};

// Where the line that starts at `start` ends: textEnd is where its line ending
// (CRLF, LF or CR) starts, end is just past it.
struct LineBounds
{
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

// The first CR or LF at or after start, or the end. Every read and write walks
// lines, so this looks with memchr, which goes a word at a time, rather than byte
// by byte; a short window at a time, so that a file using only one kind of line
// ending is not searched to its end for the other kind on every line.
qsizetype lineEndFrom(QByteArrayView bytes, qsizetype start)
{
    constexpr qsizetype window = 256;
    const char *const data = bytes.data();
    for (qsizetype from = start; from < bytes.size(); from += window) {
        const qsizetype length = std::min(window, bytes.size() - from);
        const auto *lf = static_cast<const char *>(std::memchr(data + from, '\n', length));
        const qsizetype upTo = lf ? lf - data : from + length;
        if (const auto *cr = static_cast<const char *>(std::memchr(data + from, '\r', upTo - from)))
            return cr - data;
        if (lf)
            return upTo;
    }
    return bytes.size();
}

LineBounds lineBounds(QByteArrayView bytes, qsizetype start)
{
    qsizetype stop = lineEndFrom(bytes, start);
    LineBounds bounds;
    bounds.textEnd = stop;
    if (stop < bytes.size())
        stop += (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
    bounds.end = stop;
    return bounds;
}

// A header's name lies between the '[' and the last ']' on the line, so a name
// that itself holds ']' still finds its own header again. A '[' line without any
// ']' is still a header - a hand edit that lost the bracket should not make the
// section's keys vanish into the one above - and its name is the rest of the line.
QByteArrayView headerName(QByteArrayView afterBracket)
{
    const qsizetype close = afterBracket.lastIndexOf(']');
    return trimmed(close < 0 ? afterBracket : afterBracket.first(close));
}

// One line's text (without its ending) classified without copying anything: the
// one place that decides what a line is, for the jump between headers and the
// walk through a section alike.
struct LineView
{
    IniLine::Kind kind = IniLine::Kind::Blank;
    QByteArrayView name;  // trimmed, NULs still in
    QByteArrayView value; // trimmed, NULs still in
};

LineView classify(QByteArrayView text)
{
    LineView line;
    const qsizetype first = firstNonBlank(text);
    if (first < text.size() && text[first] == '[') {
        line.kind = IniLine::Kind::Header;
        line.name = headerName(text.sliced(first + 1));
    } else if (first == text.size()) {
        line.kind = IniLine::Kind::Blank;
    } else if (text[first] == ';') {
        line.kind = IniLine::Kind::Comment;
    } else if (const qsizetype eq = text.indexOf('='); eq >= 0) {
        line.kind = IniLine::Kind::Entry;
        line.name = trimmed(text.first(eq));
        line.value = trimmed(text.sliced(eq + 1));
    } else {
        line.kind = IniLine::Kind::BareWord;
        line.name = trimmed(text);
    }
    return line;
}

// The line that starts at start, classified.
IniLine lineAt(QByteArrayView bytes, qsizetype start)
{
    const LineBounds bounds = lineBounds(bytes, start);
    const LineView text = classify(bytes.sliced(start, bounds.textEnd - start));
    return {text.kind, start, bounds.textEnd, bounds.end, text.name, text.value};
}

// A NUL byte reads as a space (see readText), so it neither ends the text early
// nor reaches the caller as a control character; a name written back is spelled
// the same way.
QByteArray withoutNuls(QByteArrayView text)
{
    return text.toByteArray().replace('\0', ' ');
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a name or value in the file reads as the wanted text, compared as
// bytes: the wanted text is encoded into the file's encoding once, and each name
// or value in the file is compared as it stands, undecoded. Names match with
// ASCII letters in any case (anyCase), values exactly.
//
// That is the same answer as comparing decoded text. Windows-1250 gives every
// byte its own character, so bytes are equal exactly when their characters are,
// and a byte is an ASCII letter exactly when its character is. A UTF-8 name
// decodes to the wanted text only if it is that text's own encoding: anything
// malformed decodes to U+FFFD, which Windows-1250 text never holds. The one
// exception is a leading BOM, which decoding drops, so a name may begin with one
// and still match.
bool readsAs(QByteArrayView inFile, QByteArrayView wanted, bool utf8, bool anyCase)
{
    if (utf8 && inFile.startsWith(utf8Bom))
        inFile = inFile.sliced(utf8Bom.size());
    if (inFile.size() != wanted.size())
        return false;
    if (inFile == wanted) // the usual answer, from one memory compare
        return true;
    for (qsizetype i = 0; i < inFile.size(); ++i) {
        const char x = inFile[i] == '\0' ? ' ' : inFile[i]; // as readText reads it
        const char y = wanted[i];
        if (x == y)
            continue;
        if (!anyCase || !isAsciiLetter(x) || !isAsciiLetter(y) || (x | 0x20) != (y | 0x20))
            return false;
    }
    return true;
}

bool isWantedName(QByteArrayView inFile, QByteArrayView wanted, bool utf8)
{
    return readsAs(inFile, wanted, utf8, true);
}

bool isNamed(IniLine::Kind kind)
{
    return kind == IniLine::Kind::Entry || kind == IniLine::Kind::BareWord;
}

// The header line of the first section named `wanted`, or nothing.
//
// Before that section only headers matter, and every header holds a '[': so
// rather than walking the lines one by one (most of the file, in the lines of
// other users' sections), jump from one '[' to the next with memchr, and look at
// the line around it only. That line starts just past the last CR or LF before
// the '[' - every CR and LF ends a line - and from there it is cut and judged
// exactly as every other line is. Lines with a '[' that are not headers are skipped
// as a whole, like the ones without.
//
// Only the first header of the name counts: a later one of the same name is
// never looked into, by reads or by writes.
std::optional<IniLine> sectionHeader(QByteArrayView bytes, QByteArrayView wanted, bool utf8)
{
    const char *const data = bytes.data();
    qsizetype pos = bodyStart(bytes); // always the start of a line
    while (pos < bytes.size()) {
        const auto *bracket = static_cast<const char *>(std::memchr(data + pos, '[', bytes.size() - pos));
        if (!bracket)
            return std::nullopt;
        qsizetype lineStart = bracket - data;
        while (lineStart > pos && data[lineStart - 1] != '\r' && data[lineStart - 1] != '\n')
            --lineStart;
        const IniLine line = lineAt(bytes, lineStart);
        if (line.kind == IniLine::Kind::Header && isWantedName(line.name, wanted, utf8))
            return line;
        pos = line.end;
    }
    return std::nullopt;
}

// Where key is, or would go, in the first section named section, found in the
// bytes as they are rather than by parsing the whole file: the clock reads three
// keys every second from a file that may hold a thousand users' sections, and a
// parse costs an allocation or two per line. Before the section it jumps from
// one '[' to the next; the section itself it walks line by line. Only the first
// section of a name counts, and in it the first entry or bare word of the key.
struct IniKeyPlace
{
    bool utf8 = false;         // the file starts with a UTF-8 BOM; else it is Windows-1250
    bool endsWithLine = false; // the file has no line, or its last line has an ending
    std::optional<IniLine> header; // the section's header line
    std::optional<IniLine> key;    // the key's line in the section
    IniLine last; // without the key: the section's last line that is not blank (its header when it has no other)
};

IniKeyPlace findKey(QByteArrayView bytes, QStringView section, QStringView key)
{
    IniKeyPlace place;
    place.utf8 = isUtf8(bytes);
    place.endsWithLine = bytes.size() == bodyStart(bytes) || bytes.endsWith('\r') || bytes.endsWith('\n');
    place.header = sectionHeader(bytes, EncodedName(section, place.utf8), place.utf8);
    if (!place.header)
        return place;

    // The section itself is short: its lines one by one, up to the next header.
    const EncodedName wantedKey(key, place.utf8);
    place.last = *place.header;
    qsizetype pos = place.header->end;
    while (pos < bytes.size()) {
        const IniLine line = lineAt(bytes, pos);
        if (line.kind == IniLine::Kind::Header)
            break;
        if (isNamed(line.kind) && isWantedName(line.name, wantedKey, place.utf8)) {
            place.key = line;
            break;
        }
        if (line.kind != IniLine::Kind::Blank)
            place.last = line;
        pos = line.end;
    }
    return place;
}

// The value of key in section, decoded as Windows-1250 text: nothing when there is
// no such section or key, or when the key's line is a bare word.
std::optional<QString> scanValue(QByteArrayView bytes, QStringView section, QStringView key)
{
    const IniKeyPlace place = findKey(bytes, section, key);
    // A bare word is the key with no value: it hides any later entry.
    if (!place.key || place.key->kind != IniLine::Kind::Entry)
        return std::nullopt;
    // A Windows-1250 file's text is Windows-1250 text already.
    const QString value = readText(place.key->value, place.utf8);
    return place.utf8 ? asWindows1250Text(value) : value;
}

// The longest value a read hands out: a 2048-byte buffer less its closing zero.
constexpr qsizetype maxReadLength = 2047;

constexpr QByteArrayView newLine("\r\n");

// A blank once cleaned: line breaks and NULs become spaces.
bool isBlankOrBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\0';
}

// Text without the blanks around it, as it will be once its line breaks and NULs
// are spaces.
QStringView trimmedForLine(QStringView text)
{
    while (!text.isEmpty() && isBlankOrBreak(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlankOrBreak(text.back()))
        text.chop(1);
    return text;
}

// Section and key as the file will hold them: Windows-1250 text with no line
// breaks or NULs, without surrounding blanks. Most are so already and come back
// shared, not copied, for the cost of one table look-up a character.
QString cleaned(const QString &text)
{
    const QStringView view = trimmedForLine(text);
    const unsigned kinds = windows1250Kinds(view);
    if (kinds == Windows1250Kind::AllKept)
        return view.size() == text.size() ? text : view.toString();
    QString result = asWindows1250Text(view);
    if (kinds & Windows1250Kind::LineBreak) {
        for (const char16_t lineBreak : {u'\r', u'\n', u'\0'})
            result.replace(QChar(lineBreak), u' ');
    }
    return result;
}

// A value as the file will hold it: cleaned the same way, and in the file's
// encoding. Values can be thousands of characters long: for a Windows-1250 file
// this is one pass over them, not one to clean and one to encode.
QByteArray storedValue(const QString &value, bool utf8)
{
    const QStringView text = trimmedForLine(value);
    QByteArray bytes = utf8 ? asWindows1250Text(text).toUtf8() : encodeWindows1250(text);
    for (const char lineBreak : {'\r', '\n', '\0'})
        bytes.replace(lineBreak, ' ');
    return bytes;
}

// One pair of matching quotes around text dropped: in place, so a read's own
// string is not copied for it.
QString withoutQuotePair(QString text)
{
    const QStringView view(text); // no detaching to look
    if (view.size() >= 2 && view.front() == view.back() && (view.front() == u'"' || view.front() == u'\'')) {
        text.chop(1);
        text.remove(0, 1);
    }
    return text;
}

// What a read returns of Windows-1250 text: one pair of matching quotes dropped,
// cut to the buffer.
QString asReadResult(QString text)
{
    text = withoutQuotePair(std::move(text));
    text.truncate(maxReadLength);
    return text;
}

// The file with the bytes from..to replaced by the parts, built in one piece: a
// write copies the whole file once, and allocates once.
QByteArray spliced(const QByteArray &file, qsizetype from, qsizetype to,
                   std::initializer_list<QByteArrayView> parts)
{
    const QByteArrayView bytes(file);
    qsizetype size = file.size() - (to - from);
    for (const QByteArrayView part : parts)
        size += part.size();
    QByteArray result;
    result.reserve(size);
    result.append(bytes.first(from));
    for (const QByteArrayView part : parts)
        result.append(part);
    result.append(bytes.sliced(to));
    return result;
}

} // namespace

namespace IniText {

std::optional<QString> lookup(const QByteArray &file, const QString &section, const QString &key)
{
    auto value = scanValue(file, cleaned(section), cleaned(key));
    if (!value)
        return std::nullopt;
    return asReadResult(std::move(*value));
}

QString readString(const QByteArray &file, const QString &section, const QString &key,
                   const QString &def)
{
    if (auto value = lookup(file, section, key))
        return *value;
    qsizetype end = def.size();
    while (end > 0 && def[end - 1] == u' ')
        --end;
    QString text = def; // shared: copied only if something comes off
    text.truncate(end);
    text = asWindows1250Text(text);
    return asReadResult(std::move(text));
}

std::optional<QByteArray> applyWrite(const QByteArray &file, const QString &section,
                                     const QString &key, const QString &value)
{
    const QString cleanSection = cleaned(section);
    const QString cleanKey = cleaned(key);
    const IniKeyPlace place = findKey(file, cleanSection, cleanKey);
    const QByteArray stored = storedValue(value, place.utf8);

    if (!place.header) {
        // A new section goes at the very end, after any blank lines there.
        return spliced(file, file.size(), file.size(),
                       {place.endsWithLine ? QByteArrayView() : newLine, "[",
                        encodeText(cleanSection, place.utf8), "]", newLine,
                        encodeText(cleanKey, place.utf8), "=", stored, newLine});
    }

    if (const auto &line = place.key) {
        // Replace in place, keeping the file's spelling of the name and the
        // line's own ending.
        if (line->kind == IniLine::Kind::Entry && readsAs(line->value, stored, place.utf8, false))
            return std::nullopt;
        return spliced(file, line->start, line->textEnd, {withoutNuls(line->name), "=", stored});
    }

    // A new key follows the section's last non-blank line, so blank lines that
    // separate it from the next section stay where they are.
    const IniLine &after = place.last;
    return spliced(file, after.end, after.end,
                   {after.hasEnding() ? QByteArrayView() : newLine, encodeText(cleanKey, place.utf8),
                    "=", stored, newLine});
}

QList<NamedLine> namedLines(QByteArrayView file)
{
    QList<NamedLine> named;
    for (qsizetype pos = bodyStart(file); pos < file.size();) {
        const IniLine line = lineAt(file, pos);
        if (line.kind == IniLine::Kind::Header || isNamed(line.kind))
            named.append({line.kind == IniLine::Kind::Header, withoutNuls(line.name), line.start, line.end});
        pos = line.end;
    }
    return named;
}

} // namespace IniText
