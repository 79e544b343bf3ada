#include "initext.h"

#include "inilines.h"
#include "windows1250.h"

#include <algorithm>

namespace {

// The longest value a read hands out: a 2048-byte buffer less its closing zero.
constexpr qsizetype maxReadLength = 2047;

const QByteArray newLine("\r\n");

QString trimmedBlanks(QString text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    qsizetype from = 0;
    while (from < text.size() && blank(text[from]))
        ++from;
    return text.remove(0, from); // in place: no copy
}

// Section, key and value as the file will hold them: Windows-1250 text with no
// line breaks or NULs, without surrounding blanks.
QString cleaned(const QString &text)
{
    QString result = asWindows1250Text(text);
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; };
    if (std::any_of(result.cbegin(), result.cend(), isBreak)) // else it stays shared
        std::replace_if(result.begin(), result.end(), isBreak, u' ');
    return trimmedBlanks(std::move(result));
}

QString withoutQuotePair(const QString &text)
{
    if (text.size() >= 2 && text.front() == text.back()
        && (text.front() == u'"' || text.front() == u'\'')) {
        return text.sliced(1, text.size() - 2);
    }
    return text;
}

// What a read returns: Windows-1250 text (a UTF-8 file's letters without a
// Windows-1250 form become '?'), one character per byte, cut to the buffer.
QString asReadResult(const QString &text)
{
    return asWindows1250Text(text).left(maxReadLength);
}

// The file with the bytes from..to replaced by insertion, built in one piece: a
// write copies the whole file once, not once per part.
QByteArray spliced(const QByteArray &file, qsizetype from, qsizetype to, QByteArrayView insertion)
{
    const QByteArrayView bytes(file);
    QByteArray result;
    result.reserve(file.size() - (to - from) + insertion.size());
    result.append(bytes.first(from)).append(insertion).append(bytes.sliced(to));
    return result;
}

QByteArray entryLine(const QByteArray &name, const IniDocument &doc, const QString &value)
{
    return name + '=' + doc.encode(value);
}

} // namespace

namespace IniText {

std::optional<QString> lookup(const QByteArray &file, const QString &section, const QString &key)
{
    const auto value = scanIniValue(file, cleaned(section), cleaned(key));
    if (!value)
        return std::nullopt;
    return asReadResult(withoutQuotePair(*value));
}

QString readString(const QByteArray &file, const QString &section, const QString &key,
                   const QString &def)
{
    if (auto value = lookup(file, section, key))
        return *value;
    qsizetype end = def.size();
    while (end > 0 && def[end - 1] == u' ')
        --end;
    return asReadResult(withoutQuotePair(def.first(end)));
}

std::optional<QByteArray> applyWrite(const QByteArray &file, const QString &section,
                                     const QString &key, const QString &value)
{
    const QString cleanSection = cleaned(section);
    const QString cleanKey = cleaned(key);
    const QString cleanValue = cleaned(value);
    const IniDocument doc = parseIni(file);

    const auto header = doc.findSection(cleanSection);
    if (!header) {
        // A new section goes at the very end, after any blank lines there.
        QByteArray added;
        if (!doc.lines.isEmpty() && !doc.lines.back().hasEnding())
            added += newLine;
        added += '[' + doc.encode(cleanSection) + ']' + newLine;
        added += entryLine(doc.encode(cleanKey), doc, cleanValue) + newLine;
        return spliced(file, file.size(), file.size(), added);
    }

    if (const auto index = doc.findKey(*header, cleanKey)) {
        // Replace in place, keeping the file's spelling of the name and the
        // line's own ending.
        const IniLine &line = doc.lines[*index];
        if (line.kind == IniLine::Kind::Entry && doc.decode(line.value) == cleanValue)
            return std::nullopt;
        return spliced(file, line.start, line.textEnd,
                       entryLine(IniDocument::spelling(line.name), doc, cleanValue));
    }

    // A new key follows the section's last non-blank line, so blank lines that
    // separate it from the next section stay where they are.
    qsizetype last = doc.sectionEnd(*header) - 1;
    while (doc.lines[last].kind == IniLine::Kind::Blank)
        --last;
    const IniLine &after = doc.lines[last];
    QByteArray insertion = after.hasEnding() ? QByteArray() : newLine;
    insertion += entryLine(doc.encode(cleanKey), doc, cleanValue) + newLine;
    return spliced(file, after.end, after.end, insertion);
}

} // namespace IniText
