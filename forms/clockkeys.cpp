/*
 * Maps typed settings onto ini entries: each specialisation passes the setting's key and the
 * caller's section to the TIniFile call for its type, and each read also passes def as the
 * fallback.
 */
#include "clockkeys.h"

#include "inifile.h"

namespace Key {

namespace {
const QString styleOn = QStringLiteral("true");
const QString styleOff = QStringLiteral("false");
} // namespace

template<>
int Setting<int>::read(const TIniFile &ini, const QString &section) const
{
    return ini.ReadInteger(section, key(), def);
}
template<>
void Setting<int>::write(TIniFile &ini, const QString &section, const int &value) const
{
    ini.WriteInteger(section, key(), value);
}

template<>
bool Setting<bool>::read(const TIniFile &ini, const QString &section) const
{
    return ini.ReadBool(section, key(), def);
}
template<>
void Setting<bool>::write(TIniFile &ini, const QString &section, const bool &value) const
{
    ini.WriteBool(section, key(), value);
}

template<>
double Setting<double>::read(const TIniFile &ini, const QString &section) const
{
    return ini.ReadFloat(section, key(), def);
}
template<>
void Setting<double>::write(TIniFile &ini, const QString &section, const double &value) const
{
    ini.WriteFloat(section, key(), value);
}

// The default is a bare char16_t pointer, so it must end in a null character: fromUtf16 gets no
// length here.
template<>
QString Setting<QString, const char16_t *>::read(const TIniFile &ini, const QString &section) const
{
    return ini.ReadString(section, key(), QString::fromUtf16(def));
}
template<>
void Setting<QString, const char16_t *>::write(TIniFile &ini, const QString &section,
                                               const QString &value) const
{
    ini.WriteString(section, key(), value);
}

template<>
StyleFlag Setting<StyleFlag>::read(const TIniFile &ini, const QString &section) const
{
    // The fallback goes through the same comparison as stored text: def.on true supplies "true",
    // which equals styleOn and gives on. The match is exact, so "True" or "1" gives off.
    return {ini.ReadString(section, key(), def.on ? styleOn : styleOff) == styleOn};
}
template<>
void Setting<StyleFlag>::write(TIniFile &ini, const QString &section, const StyleFlag &value) const
{
    ini.WriteString(section, key(), value.on ? styleOn : styleOff);
}

} // namespace Key
