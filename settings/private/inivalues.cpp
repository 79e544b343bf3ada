#include "inivalues.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexDigitValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

std::optional<int> parseHex(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value << 4 | std::uint32_t(d);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<int> parseDecimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate the magnitude; stop as soon as it leaves the 32-bit range so long
    // runs of digits cannot overflow the accumulator itself.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    std::int64_t magnitude = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (!negative && magnitude == limit)
        return std::nullopt;
    return int(negative ? -magnitude : magnitude);
}

// Rewrites the exponent of std::to_chars ("e-05", "e+20") as "E-5", "E20".
std::string tidyExponent(std::string text)
{
    const auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string tidy = text.substr(0, e) + 'E';
    std::size_t at = e + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-')
            tidy += '-';
        ++at;
    }
    // The exponent without its leading zeros, or "0" when it is all zeros.
    const auto firstNonZero = text.find_first_not_of('0', at);
    tidy += firstNonZero == std::string::npos ? std::string(1, '0') : text.substr(firstNonZero);
    return tidy;
}

// Appends a run of ASCII digits from text at pos to out; returns how many.
qsizetype takeDigits(QStringView text, qsizetype &pos, std::string &out)
{
    const qsizetype start = pos;
    while (pos < text.size() && isDigit(text[pos]))
        out += char(text[pos++].unicode());
    return pos - start;
}

// The text in the C form that std::from_chars reads, or nothing if it does not
// follow the grammar exactly.
std::optional<std::string> toCFloatSyntax(QStringView text, const QString &separator)
{
    std::string out;
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        if (text[pos] == u'-')
            out += '-';
        ++pos;
    }
    qsizetype mantissaDigits = takeDigits(text, pos, out);
    if (!separator.isEmpty() && text.sliced(pos).startsWith(separator)) {
        pos += separator.size();
        out += '.';
        mantissaDigits += takeDigits(text, pos, out);
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        out += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
            out += char(text[pos++].unicode());
        if (takeDigits(text, pos, out) == 0)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    return out;
}

} // namespace

QString formatInteger(int value)
{
    return QString::number(value);
}

int parseInteger(QStringView text, int def)
{
    std::optional<int> value;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        value = parseHex(text.sliced(2));
    else
        value = parseDecimal(text);
    return value.value_or(def);
}

QString formatBool(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool parseBool(QStringView text, bool def)
{
    return parseInteger(text, def ? 1 : 0) != 0;
}

QString formatFloat(double value, const QLocale &locale)
{
    // std::to_chars ignores the C locale (which QCoreApplication sets from the
    // environment), so the only separator in the result is the one put here.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 15);
    QString text = QString::fromStdString(tidyExponent(std::string(buffer, result.ptr)));
    // Infinities and NaN come out as "inf"/"nan"; they read back as the default.
    text = text.toUpper();
    return text.replace(u'.', locale.decimalPoint());
}

double parseFloat(QStringView text, double def, const QLocale &locale)
{
    const std::optional<std::string> cText = toCFloatSyntax(text, locale.decimalPoint());
    if (!cText)
        return def;
    double value = 0;
    const char *first = cText->data();
    const char *last = first + cText->size();
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last)
        return def;
    return value;
}
