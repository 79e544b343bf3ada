#include "windows1250.h"

#include <array>

namespace {

using Kind = Windows1250Kind;

// Unicode for the bytes 0x80..0xFF; the undefined bytes stand for themselves.
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// The same table the other way round, for every UTF-16 unit: its byte ('?' when
// Windows-1250 has none) and its kinds (see windows1250Kinds). Every character of
// every name and value the store handles goes through here, many of them on every
// read, so it is one look-up.
struct Unit
{
    char byte;
    unsigned char kinds;
};

constexpr std::array<Unit, 0x10000> units = [] {
    std::array<Unit, 0x10000> table{};
    table.fill({'?', Kind::Foreign});
    for (std::size_t c = 0; c < 0x80; ++c)
        table[c] = {char(c), Kind::AllKept};
    for (std::size_t i = 0; i < upperHalf.size(); ++i)
        table[upperHalf[i]] = {char(0x80 + i), Kind::AllKept};
    for (const char16_t c : {u'\r', u'\n', u'\0'})
        table[c].kinds = Kind::LineBreak;
    for (std::size_t c = 0xD800; c <= 0xDFFF; ++c)
        table[c].kinds = Kind::Foreign | Kind::Surrogate;
    return table;
}();

// Unicode for every byte: decoding is one look-up a byte, with no test.
constexpr std::array<char16_t, 0x100> charOf = [] {
    std::array<char16_t, 0x100> chars{};
    for (std::size_t b = 0; b < chars.size(); ++b)
        chars[b] = b < 0x80 ? char16_t(b) : upperHalf[b - 0x80];
    return chars;
}();

QChar decodeOne(char byte)
{
    return QChar(charOf[static_cast<unsigned char>(byte)]);
}

// Writes map(byte) for the byte of each character of text to out, which has room
// for text.size() of them; returns the end. A surrogate pair is one character beyond
// Windows-1250; an unpaired surrogate is no character at all: each becomes one
// '?'. Text without surrogates, nearly all, takes one look-up a character and no
// test; only text with them is done again, testing for pairs.
template <typename Out, typename Map>
Out *mapBytes(QStringView text, Out *out, Map map)
{
    Out *const start = out;
    unsigned kinds = Kind::AllKept;
    for (const QChar c : text) {
        const Unit unit = units[c.unicode()];
        *out++ = map(unit.byte);
        kinds |= unit.kinds;
    }
    if (!(kinds & Kind::Surrogate))
        return out;
    out = start;
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    for (; c < end; ++c) {
        if (QChar::isHighSurrogate(*c) && c + 1 < end && QChar::isLowSurrogate(c[1]))
            ++c; // the pair's one '?': the low half's byte, as of any surrogate
        *out++ = map(units[*c].byte);
    }
    return out;
}

} // namespace

unsigned windows1250Kinds(QStringView text)
{
    unsigned kinds = Kind::AllKept;
    for (const QChar c : text)
        kinds |= units[c.unicode()].kinds;
    return kinds;
}

QString decodeWindows1250(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = decodeOne(byte);
    return text;
}

QByteArray encodeWindows1250(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(encodeWindows1250(text, bytes.data()) - bytes.constData());
    return bytes;
}

char *encodeWindows1250(QStringView text, char *out)
{
    return mapBytes(text, out, [](char byte) { return byte; });
}

// The trip to bytes and back in one pass.
QString asWindows1250Text(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    const QChar *end = mapBytes(text, result.data(), [](char byte) { return decodeOne(byte); });
    result.truncate(end - result.constData());
    return result;
}

QString asWindows1250Text(const QString &text)
{
    // Most text the store sees is Windows-1250 text already: hand back the same
    // string, with no copy.
    return windows1250Kinds(text) & Kind::Foreign ? asWindows1250Text(QStringView(text)) : text;
}
