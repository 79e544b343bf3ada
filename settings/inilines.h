#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// Where the line that starts at some offset ends: textEnd is where its line
// ending (CRLF, LF or CR) starts, end is just past it. The parse and the scanning
// lookup (inilookup.h) both cut the file with this, so they see the same lines.
struct IniLineBounds
{
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

IniLineBounds iniLineBounds(QByteArrayView bytes, qsizetype start);

// Whether a line's text (without its ending) is a section header: its first
// non-blank byte is '['. classifyIniLine decides headers with this, and the scan
// asks it alone of the lines before the section it wants, where nothing but
// headers matters.
bool isIniHeader(QByteArrayView text);

// One line's text (without its ending) classified without copying anything: the
// one place that decides what a line is, for the parse and the scanning lookup
// alike. name and value are views into the text, trimmed of blanks, with any NUL
// bytes still in them (iniText turns them into what IniLine holds).
struct IniLineView
{
    IniLine::Kind kind = IniLine::Kind::Blank;
    QByteArrayView name;
    QByteArrayView value;
};

IniLineView classifyIniLine(QByteArrayView text);

// A name or value from classifyIniLine as IniLine holds it: a NUL byte reads as a
// space, so it neither ends the text early nor reaches the caller as a control.
QByteArray iniText(QByteArrayView trimmed);

// Whether the file is UTF-8 (it starts with a UTF-8 BOM), and where its lines
// begin: past that BOM.
bool isUtf8Ini(QByteArrayView bytes);
qsizetype iniBodyStart(QByteArrayView bytes);

// Text to and from the file's encoding: UTF-8 or Windows-1250.
QString decodeIniText(QByteArrayView bytes, bool utf8);
QByteArray encodeIniText(QStringView text, bool utf8);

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
