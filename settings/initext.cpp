#include "initext.h"

#include "inilines.h"
#include "windows1250.h"

#include <initializer_list>
#include <utility>

namespace {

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
    auto value = scanIniValue(file, cleaned(section), cleaned(key));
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
    const IniKeyPlace place = findIniKey(file, cleanSection, cleanKey);
    const QByteArray stored = storedValue(value, place.utf8);

    if (!place.header) {
        // A new section goes at the very end, after any blank lines there.
        return spliced(file, file.size(), file.size(),
                       {place.endsWithLine ? QByteArrayView() : newLine, "[",
                        encodeIniText(cleanSection, place.utf8), "]", newLine,
                        encodeIniText(cleanKey, place.utf8), "=", stored, newLine});
    }

    if (const auto &line = place.key) {
        // Replace in place, keeping the file's spelling of the name and the
        // line's own ending.
        if (line->kind == IniLine::Kind::Entry && iniValueReadsAs(line->value, stored, place.utf8))
            return std::nullopt;
        return spliced(file, line->start, line->textEnd, {iniSpelling(line->name), "=", stored});
    }

    // A new key follows the section's last non-blank line, so blank lines that
    // separate it from the next section stay where they are.
    const IniLine &after = place.last;
    return spliced(file, after.end, after.end,
                   {after.hasEnding() ? QByteArrayView() : newLine, encodeIniText(cleanKey, place.utf8),
                    "=", stored, newLine});
}

} // namespace IniText
