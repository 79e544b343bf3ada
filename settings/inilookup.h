#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// One value found in the file's bytes as they are, for the reads the clock makes
// every second: parsing the whole file into a line list first (as a write must)
// costs an allocation or two per line, which with a thousand users' sections in
// the file came to milliseconds per read. Nothing is copied but the value found.
//
// The answer is exactly what parseIni(bytes), then findSection(section) and
// findKey, would give with the entry's value decoded: the same lines
// (iniLineBounds), judged by the same functions (isIniHeader, classifyIniLine),
// the first header of that name, its first entry or bare word of that name.
// Nothing when the file has no such section or key, or when the key's line is a
// bare word.
//
// section and key must be Windows-1250 text (see asWindows1250Text), as every
// name the store handles is: only for such text does comparing encoded bytes
// give the same answer as comparing decoded names.
std::optional<QString> scanIniValue(QByteArrayView bytes, QStringView section, QStringView key);
