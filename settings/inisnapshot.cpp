/*
 * Answers typed reads from one held copy of the file's bytes, scanning them afresh for each key
 * and parsing the text found.
 */
#include "inisnapshot.h"

#include "initext.h"
#include "inivalues.h"

QString IniSnapshot::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return IniText::readString(bytes, section, key, def);
}

int IniSnapshot::ReadInteger(const QString &section, const QString &key, int def) const
{
    const auto text = IniText::lookup(bytes, section, key);
    // A missing key or a bare word gives def; an empty value (key=) still goes to parseInteger.
    return text ? parseInteger(*text, def) : def;
}

bool IniSnapshot::ReadBool(const QString &section, const QString &key, bool def) const
{
    const auto text = IniText::lookup(bytes, section, key);
    return text ? parseBool(*text, def) : def;
}

double IniSnapshot::ReadFloat(const QString &section, const QString &key, double def) const
{
    const auto text = IniText::lookup(bytes, section, key);
    return text ? parseFloat(*text, def) : def;
}
