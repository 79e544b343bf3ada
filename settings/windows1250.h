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

// The text as a Windows-1250 program sees it: what survives a trip through the
// file's encoding. Every name and value the store handles goes through this, so a
// value read back equals the value written.
QString asWindows1250Text(QStringView text);
// The same; text itself (shared, not copied) when it is Windows-1250 text already.
QString asWindows1250Text(const QString &text);
