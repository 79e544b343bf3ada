#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The settings file cut into lines and classified, as the lookup and the write
// both see it. Everything works on the file's own bytes: the characters that give
// a line its shape ('[', ']', ';', '=', quotes, blanks) are ASCII, which neither
// Windows-1250 nor UTF-8 uses inside another character, so offsets found here are
// exact places to splice new text into the untouched rest of the file.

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
    QByteArray name;       // header name, entry key or bare word, trimmed
    QByteArray value;      // entry value, trimmed, quotes still on

    bool hasEnding() const { return textEnd != end; }
};

struct IniDocument
{
    bool utf8 = false; // the file starts with a UTF-8 BOM
    qsizetype bodyStart = 0; // past the BOM
    QList<IniLine> lines;

    QString decode(const QByteArray &bytes) const;
    QByteArray encode(QStringView text) const;

    // Index of the first header whose name matches, or nothing.
    std::optional<qsizetype> findSection(QStringView section) const;
    // One past the last line of the section whose header is at headerIndex.
    qsizetype sectionEnd(qsizetype headerIndex) const;
    // Index of the first entry or bare word of that name in the section.
    std::optional<qsizetype> findKey(qsizetype headerIndex, QStringView key) const;
};

IniDocument parseIni(const QByteArray &bytes);

// Names compare with ASCII letters in any case; every other character exactly.
bool sameIniName(QStringView a, QStringView b);
