#include "inilines.h"

#include "windows1250.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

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
// one place that decides what a line is, for the parse and the scan alike.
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
// exactly as the parse does. Lines with a '[' that are not headers are skipped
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

} // namespace

IniDocument parseIni(const QByteArray &file)
{
    IniDocument doc;
    doc.bytes = file;
    const QByteArrayView bytes(doc.bytes);
    doc.utf8 = isUtf8(bytes);
    // Lines end with LF, CRLF or CR, mostly one of them throughout a file.
    doc.lines.reserve(std::size_t(std::max(bytes.count('\n'), bytes.count('\r')) + 1));
    qsizetype pos = bodyStart(bytes);
    while (pos < bytes.size()) {
        doc.lines.push_back(lineAt(bytes, pos));
        pos = doc.lines.back().end;
    }
    return doc;
}

QString IniDocument::decode(QByteArrayView inFile) const
{
    return readText(inFile, utf8);
}

QByteArray encodeIniText(QStringView text, bool utf8)
{
    return encodeText(text, utf8);
}

QByteArray iniSpelling(QByteArrayView inFile)
{
    return withoutNuls(inFile);
}

bool iniValueReadsAs(QByteArrayView inFile, QByteArrayView encoded, bool utf8)
{
    return readsAs(inFile, encoded, utf8, false);
}

IniKeyPlace findIniKey(QByteArrayView bytes, QStringView section, QStringView key)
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

std::optional<QString> scanIniValue(QByteArrayView bytes, QStringView section, QStringView key)
{
    const IniKeyPlace place = findIniKey(bytes, section, key);
    // A bare word is the key with no value: it hides any later entry.
    if (!place.key || place.key->kind != IniLine::Kind::Entry)
        return std::nullopt;
    // A Windows-1250 file's text is Windows-1250 text already.
    const QString value = readText(place.key->value, place.utf8);
    return place.utf8 ? asWindows1250Text(value) : value;
}
