#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Reading and changing one value in the bytes of a settings file, with no file
// access: the store wraps these in its locking and saving, and they can be driven
// directly with any bytes at all.
//
// Names and values are first taken as Windows-1250 text (see windows1250.h), and
// any CR, LF or NUL in them becomes a space: a line break written into the file
// from a value would otherwise start a line of its own and could forge keys or
// sections. Reads apply the same mapping so they find what a write stored.
namespace IniText {

// The value of key in section, or nothing when the file has no such key (or only
// a bare line naming it). The value is trimmed, loses one pair of matching quotes
// around it, and is cut to 2047 characters, as a 2048-byte read buffer would.
// It scans the bytes rather than parsing the whole file, as the clock reads
// three keys every second from a file that may hold many users.
std::optional<QString> lookup(const QByteArray &file, const QString &section, const QString &key);

// lookup, or else the default as a read of a missing key returns it: trailing
// spaces and then one pair of matching quotes removed.
QString readString(const QByteArray &file, const QString &section, const QString &key,
                   const QString &def);

// The file's bytes with key set to value, or nothing if the value is already
// stored and the file needs no change. Only the key's own line changes, or one
// line (two for a new section) is added; every other byte stays.
std::optional<QByteArray> applyWrite(const QByteArray &file, const QString &section,
                                     const QString &key, const QString &value);

// A line of a file that names something: a section header, or a key (an entry
// or a bare word), with the name as a read compares it (trimmed, NULs as spaces)
// and where the line starts and ends (past its line ending).
struct NamedLine
{
    bool header = false;
    QByteArray name;
    qsizetype start = 0;
    qsizetype end = 0;
};

// Every line of file that names something, in order.
QList<NamedLine> namedLines(QByteArrayView file);

} // namespace IniText
