#include "settings/inilookup.h"

#include "settings/inilines.h"

#include <cstring>

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// sameIniName, done on bytes: the wanted name is encoded into the file's encoding
// once, and each name in the file is compared as it stands, undecoded.
//
// That is the same answer. Windows-1250 gives every byte its own character, so
// bytes are equal exactly when their characters are, and a byte is an ASCII
// letter exactly when its character is. A UTF-8 name decodes to the wanted text
// only if it is that text's own encoding: anything malformed decodes to U+FFFD,
// which Windows-1250 text never holds. The one exception is a leading BOM, which
// QString::fromUtf8 drops, so a name may begin with one and still match.
bool isWantedName(QByteArrayView inFile, QByteArrayView wanted, bool utf8)
{
    if (utf8 && inFile.startsWith("\xEF\xBB\xBF"))
        inFile = inFile.sliced(3);
    if (inFile.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < inFile.size(); ++i) {
        // A NUL in the file's name reads as a space (see iniText); the wanted name
        // holds none.
        const char x = inFile[i] == '\0' ? ' ' : inFile[i];
        const char y = wanted[i];
        if (x == y)
            continue;
        if (!isAsciiLetter(x) || !isAsciiLetter(y) || (x | 0x20) != (y | 0x20))
            return false;
    }
    return true;
}

// Where the lines of the first section named `wanted` begin (just past its
// header line), or nothing.
//
// Before that section only headers matter, and every header holds a '[': so
// rather than walking the lines one by one (most of the file, in the lines of
// other users' sections), jump from one '[' to the next with memchr, and look at
// the line around it only. That line starts just past the last CR or LF before
// the '[' - every CR and LF ends a line - and from there it is cut and judged
// exactly as parseIni does. Lines with a '[' that are not headers are skipped as
// a whole, like the ones without.
//
// Only the first header of the name counts: a later one of the same name is
// never looked into, by reads or by writes.
std::optional<qsizetype> sectionBody(QByteArrayView bytes, QByteArrayView wanted, bool utf8)
{
    const char *const data = bytes.data();
    qsizetype pos = iniBodyStart(bytes); // always the start of a line
    while (pos < bytes.size()) {
        const auto *bracket = static_cast<const char *>(std::memchr(data + pos, '[', bytes.size() - pos));
        if (!bracket)
            return std::nullopt;
        qsizetype lineStart = bracket - data;
        while (lineStart > pos && data[lineStart - 1] != '\r' && data[lineStart - 1] != '\n')
            --lineStart;
        const IniLineBounds bounds = iniLineBounds(bytes, lineStart);
        const QByteArrayView text = bytes.sliced(lineStart, bounds.textEnd - lineStart);
        if (isIniHeader(text) && isWantedName(classifyIniLine(text).name, wanted, utf8))
            return bounds.end;
        pos = bounds.end;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> scanIniValue(QByteArrayView bytes, QStringView section, QStringView key)
{
    const bool utf8 = isUtf8Ini(bytes);
    const auto body = sectionBody(bytes, encodeIniText(section, utf8), utf8);
    if (!body)
        return std::nullopt;

    // The section itself is short: its lines one by one, up to the next header.
    const QByteArray wantedKey = encodeIniText(key, utf8);
    qsizetype pos = *body;
    while (pos < bytes.size()) {
        const IniLineBounds bounds = iniLineBounds(bytes, pos);
        const IniLineView line = classifyIniLine(bytes.sliced(pos, bounds.textEnd - pos));
        pos = bounds.end;
        if (line.kind == IniLine::Kind::Header)
            return std::nullopt; // the section ended without the key
        const bool named = line.kind == IniLine::Kind::Entry || line.kind == IniLine::Kind::BareWord;
        if (named && isWantedName(line.name, wantedKey, utf8)) {
            // A bare word is the key with no value: it hides any later entry.
            if (line.kind == IniLine::Kind::BareWord)
                return std::nullopt;
            return decodeIniText(iniText(line.value), utf8);
        }
    }
    return std::nullopt;
}
