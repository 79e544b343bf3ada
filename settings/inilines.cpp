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

QByteArray trimmed(QByteArrayView bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    QByteArray result = bytes.sliced(from, to - from).toByteArray();
    return result.replace('\0', ' ');
}

// A header's name lies between the '[' and the last ']' on the line, so a name
// that itself holds ']' still finds its own header again. A '[' line without any
// ']' is still a header - a hand edit that lost the bracket should not make the
// section's keys vanish into the one above - and its name is the rest of the line.
QByteArray headerName(QByteArrayView afterBracket)
{
    const qsizetype close = afterBracket.lastIndexOf(']');
    return trimmed(close < 0 ? afterBracket : afterBracket.first(close));
}

void classify(IniLine &line, QByteArrayView text)
{
    qsizetype first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    if (first == text.size()) {
        line.kind = IniLine::Kind::Blank;
    } else if (text[first] == '[') {
        line.kind = IniLine::Kind::Header;
        line.name = headerName(text.sliced(first + 1));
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
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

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
    doc.utf8 = bytes.startsWith(utf8Bom);
    doc.bodyStart = doc.utf8 ? utf8Bom.size() : 0;

    qsizetype pos = doc.bodyStart;
    while (pos < bytes.size()) {
        IniLine line;
        line.start = pos;
        qsizetype stop = pos;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        line.textEnd = stop;
        if (stop < bytes.size())
            stop += (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
        line.end = stop;
        classify(line, QByteArrayView(bytes).sliced(line.start, line.textEnd - line.start));
        doc.lines.append(std::move(line));
        pos = stop;
    }
    return doc;
}

QString IniDocument::decode(const QByteArray &bytes) const
{
    return utf8 ? QString::fromUtf8(bytes) : decodeWindows1250(bytes);
}

QByteArray IniDocument::encode(QStringView text) const
{
    return utf8 ? text.toUtf8() : encodeWindows1250(text);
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
