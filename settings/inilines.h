#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The settings file as lines: the parse a write needs, and the scan that serves
// reads. Both work on the file's own bytes. The characters that give a line its
// shape ('[', ']', ';', '=', quotes, blanks) are ASCII, which neither
// Windows-1250 nor UTF-8 uses inside another character, so offsets found here
// are exact places to splice new text into the untouched rest of the file.
//
// Names compare with ASCII letters in any case and every other character
// exactly. Wanted names must be Windows-1250 text (see asWindows1250Text), as
// every name the store handles is.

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
    // Both point into the document's bytes and are trimmed; NUL bytes are still
    // in them (they read as spaces: see IniDocument::decode and spelling).
    QByteArrayView name;  // header name, entry key or bare word
    QByteArrayView value; // entry value, quotes still on

    bool hasEnding() const { return textEnd != end; }
};

// A parsed file. Its lines point into its own copy of the bytes (a shared one:
// nothing is copied), so a write's parse costs no allocation per line.
struct IniDocument
{
    QByteArray bytes;
    bool utf8 = false; // the file starts with a UTF-8 BOM
    QList<IniLine> lines;

    // A line's name or value as text, each NUL read as a space.
    QString decode(QByteArrayView inFile) const;
    // A line's name or value as it is written back: each NUL as a space.
    static QByteArray spelling(QByteArrayView inFile);
    QByteArray encode(QStringView text) const;

    // Index of the first header whose name matches, or nothing.
    std::optional<qsizetype> findSection(QStringView section) const;
    // One past the last line of the section whose header is at headerIndex.
    qsizetype sectionEnd(qsizetype headerIndex) const;
    // Index of the first entry or bare word of that name in the section.
    std::optional<qsizetype> findKey(qsizetype headerIndex, QStringView key) const;
};

IniDocument parseIni(const QByteArray &bytes);

// The value of key in section, decoded, found in the bytes as they are, for the
// reads the clock makes every second: parsing the whole file first costs an
// allocation or two per line, which with a thousand users' sections came to
// milliseconds per read. The answer is exactly what parseIni, findSection and
// findKey give: nothing when there is no such section or key, or when the key's
// line is a bare word.
std::optional<QString> scanIniValue(QByteArrayView bytes, QStringView section, QStringView key);
