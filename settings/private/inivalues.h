#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// How numbers and switches are spelled in the settings file. Parsing is strict:
// text that is not exactly a number of the expected form gives the caller's
// default, so a damaged or hand-mangled value never turns into a surprise.

QString formatInteger(int value);
// Signed decimal within 32 bits, or "0x"/"0X" and 1 to 8 hex digits taken as a
// 32-bit two's-complement value (0xFFFFFFFF is -1).
int parseInteger(QStringView text, int def);

QString formatBool(bool value);
// Read as an integer whose default is 1 or 0; any non-zero value is true.
bool parseBool(QStringView text, bool def);

// Up to 15 significant digits in general form, with the locale's decimal
// separator and an exponent spelled "1E-5" / "1E20".
QString formatFloat(double value, const QLocale &locale = QLocale());
// Sign, digits, the locale's separator, digits, exponent; nothing else. A value
// written under another locale's separator, or one out of range, gives def.
double parseFloat(QStringView text, double def, const QLocale &locale = QLocale());
