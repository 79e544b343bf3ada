#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The settings file as lines, found in its own bytes: the scan that serves reads
// and writes, and the whole parse it must agree with. The characters that give a
// line its shape ('[', ']', ';', '=', quotes, blanks) are ASCII, which neither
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
    // Both point into the file's bytes and are trimmed; NUL bytes are still in
    // them (they read as spaces: see IniDocument::decode and iniSpelling).
    QByteArrayView name;  // header name, entry key or bare word
    QByteArrayView value; // entry value, quotes still on

    bool hasEnding() const { return textEnd != end; }
};

// The whole file parsed into lines, the plain reading of the rules: the scan
// below must find what a search of these lines finds, which the lookup tests
// check on any bytes.
// The lines point into the document's own copy of the bytes (a shared one:
// nothing is copied).
struct IniDocument
{
    QByteArray bytes;
    bool utf8 = false; // the file starts with a UTF-8 BOM
    std::vector<IniLine> lines;

    // A line's name or value as text, each NUL read as a space.
    QString decode(QByteArrayView inFile) const;
};

IniDocument parseIni(const QByteArray &bytes);

// Where key is, or would go, in the first section named section, found in the
// bytes as they are rather than by parsing the whole file: the clock reads three
// keys every second from a file that may hold a thousand users' sections, and a
// parse costs an allocation or two per line. Before the section it jumps from
// one '[' to the next; the section itself it walks line by line. Only the first
// section of a name counts, and in it the first entry or bare word of the key.
struct IniKeyPlace
{
    bool utf8 = false;         // the file starts with a UTF-8 BOM; else it is Windows-1250
    bool endsWithLine = false; // the file has no line, or its last line has an ending
    std::optional<IniLine> header; // the section's header line
    std::optional<IniLine> key;    // the key's line in the section
    IniLine last; // without the key: the section's last line that is not blank (its header when it has no other)
};
IniKeyPlace findIniKey(QByteArrayView bytes, QStringView section, QStringView key);

// Text in the file's encoding.
QByteArray encodeIniText(QStringView text, bool utf8);
// A line's name or value as it is written back: each NUL as a space.
QByteArray iniSpelling(QByteArrayView inFile);
// Whether a line's value reads as the text that encodeIniText gave, compared as
// bytes with no decoding.
bool iniValueReadsAs(QByteArrayView inFile, QByteArrayView encoded, bool utf8);

// The value of key in section, decoded as Windows-1250 text (see
// asWindows1250Text): nothing when there is no such section or key, or when the
// key's line is a bare word. The answer is exactly what a search of parseIni's
// lines gives.
std::optional<QString> scanIniValue(QByteArrayView bytes, QStringView section, QStringView key);
