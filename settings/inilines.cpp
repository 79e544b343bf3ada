#include "settings/inilines.h"

#include "settings/windows1250.h"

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

// A header's name lies between the '[' and the last ']' on the line, so a name
// that itself holds ']' still finds its own header again. A '[' line without any
// ']' is still a header - a hand edit that lost the bracket should not make the
// section's keys vanish into the one above - and its name is the rest of the line.
QByteArrayView headerName(QByteArrayView afterBracket)
{
    const qsizetype close = afterBracket.lastIndexOf(']');
    return trimmed(close < 0 ? afterBracket : afterBracket.first(close));
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

IniLineBounds iniLineBounds(QByteArrayView bytes, qsizetype start)
{
    qsizetype stop = start;
    while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
        ++stop;
    IniLineBounds bounds;
    bounds.textEnd = stop;
    if (stop < bytes.size())
        stop += (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
    bounds.end = stop;
    return bounds;
}

bool isIniHeader(QByteArrayView text)
{
    const qsizetype first = firstNonBlank(text);
    return first < text.size() && text[first] == '[';
}

IniLineView classifyIniLine(QByteArrayView text)
{
    IniLineView line;
    const qsizetype first = firstNonBlank(text);
    if (isIniHeader(text)) {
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

QByteArray iniText(QByteArrayView trimmed)
{
    return trimmed.toByteArray().replace('\0', ' ');
}

bool isUtf8Ini(QByteArrayView bytes)
{
    return bytes.startsWith(utf8Bom);
}

qsizetype iniBodyStart(QByteArrayView bytes)
{
    return isUtf8Ini(bytes) ? utf8Bom.size() : 0;
}

QString decodeIniText(QByteArrayView bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : decodeWindows1250(bytes);
}

QByteArray encodeIniText(QStringView text, bool utf8)
{
    return utf8 ? text.toUtf8() : encodeWindows1250(text);
}

bool sameIniName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (!isAsciiLetter(x) || !isAsciiLetter(y) || (x | 0x20) != (y | 0x20))
            return false;
    }
    return true;
}

IniDocument parseIni(const QByteArray &bytes)
{
    IniDocument doc;
    doc.utf8 = isUtf8Ini(bytes);
    doc.bodyStart = iniBodyStart(bytes);

    qsizetype pos = doc.bodyStart;
    while (pos < bytes.size()) {
        const IniLineBounds bounds = iniLineBounds(bytes, pos);
        const IniLineView text =
            classifyIniLine(QByteArrayView(bytes).sliced(pos, bounds.textEnd - pos));
        IniLine line;
        line.kind = text.kind;
        line.start = pos;
        line.textEnd = bounds.textEnd;
        line.end = bounds.end;
        line.name = iniText(text.name);
        line.value = iniText(text.value);
        doc.lines.append(std::move(line));
        pos = bounds.end;
    }
    return doc;
}

QString IniDocument::decode(const QByteArray &bytes) const
{
    return decodeIniText(bytes, utf8);
}

QByteArray IniDocument::encode(QStringView text) const
{
    return encodeIniText(text, utf8);
}

std::optional<qsizetype> IniDocument::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == IniLine::Kind::Header && sameIniName(decode(lines[i].name), section))
            return i;
    }
    return std::nullopt;
}

qsizetype IniDocument::sectionEnd(qsizetype headerIndex) const
{
    qsizetype i = headerIndex + 1;
    while (i < lines.size() && lines[i].kind != IniLine::Kind::Header)
        ++i;
    return i;
}

std::optional<qsizetype> IniDocument::findKey(qsizetype headerIndex, QStringView key) const
{
    const qsizetype end = sectionEnd(headerIndex);
    for (qsizetype i = headerIndex + 1; i < end; ++i) {
        const IniLine &line = lines[i];
        const bool named = line.kind == IniLine::Kind::Entry || line.kind == IniLine::Kind::BareWord;
        if (named && sameIniName(decode(line.name), key))
            return i;
    }
    return std::nullopt;
}
