#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The settings file is Windows-1250 ("ANSI") text. These conversions are lossless
// for bytes: the five bytes Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90,
// 0x98) map to the control characters U+0081 etc. and back, so any file read and
// written again keeps every byte.

QString decodeWindows1250(QByteArrayView bytes);

// Characters with no Windows-1250 form become '?', one per character (a surrogate
// pair is one character).
QByteArray encodeWindows1250(QStringView text);
// The same into out, which has room for text.size() bytes; returns the end.
char *encodeWindows1250(QStringView text, char *out);

// The text as a Windows-1250 program sees it: what survives a trip through the
// file's encoding. Every name and value the store handles goes through this, so a
// value read back equals the value written.
QString asWindows1250Text(QStringView text);
// The same; text itself (shared, not copied) when it is Windows-1250 text already.
QString asWindows1250Text(const QString &text);

// What kinds of character text holds, as bits ORed over all of it: one table
// look-up a character and no test. Most names and values are Windows-1250 text
// already; the store's checks of them test this once, not every character.
struct Windows1250Kind
{
    enum : unsigned {
        AllKept = 0,   // none of the kinds below: Windows-1250 text with no line break
        LineBreak = 1, // CR, LF or NUL: Windows-1250, but no line of the file holds them
        Foreign = 2,   // a character with no Windows-1250 form, which becomes '?'
        Surrogate = 4, // half of a pair (Foreign too): the pair is one character, one '?'
    };
};
unsigned windows1250Kinds(QStringView text);
