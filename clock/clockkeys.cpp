/*
 * Carries typed settings between the program and the settings file, with one template body for
 * each operation. The type of a value picks the reader or writer call at compile time, so reading
 * and writing must branch alike for a value to survive the round trip. Reads from a file go
 * through a snapshot, and writes to the file or to a batch meet in writeValue. WriteOption builds
 * on isStored to leave untouched options out of the file.
 */
#include "clockkeys.h"

#include "inifile.h"
#include "inisnapshot.h"

#include <type_traits>

namespace Key {

namespace {
const QString styleOn = QStringLiteral("true");
const QString styleOff = QStringLiteral("false");
} // namespace

template<typename Value, typename Default>
Value Setting<Value, Default>::read(const TIniFile &ini, const QString &section) const
{
    // Each call asks for a snapshot of its own; to read several keys from the same one, pass it to
    // the other overload.
    return read(ini.Snapshot(), section);
}

template<typename Value, typename Default>
Value Setting<Value, Default>::read(const IniSnapshot &ini, const QString &section) const
{
    // Colours take the int branch, as TColor is a 32-bit int. In the last branch a missing key
    // reads as the default's own word, so a default of on compares equal to "true" and gives on.
    if constexpr (std::is_same_v<Value, int>)
        return ini.ReadInteger(section, key(), def);
    else if constexpr (std::is_same_v<Value, bool>)
        return ini.ReadBool(section, key(), def);
    else if constexpr (std::is_same_v<Value, double>)
        return ini.ReadFloat(section, key(), def);
    else if constexpr (std::is_same_v<Value, QString>)
        return ini.ReadString(section, key(), QString::fromUtf16(def));
    else
        return {ini.ReadString(section, key(), def.on ? styleOn : styleOff) == styleOn};
}

// The store and a batch of writes take values the same way.
template<typename Value, typename Writer>
void writeValue(Writer &writer, const QString &section, const QString &key, const Value &value)
{
    if constexpr (std::is_same_v<Value, int>)
        writer.WriteInteger(section, key, value);
    else if constexpr (std::is_same_v<Value, bool>)
        writer.WriteBool(section, key, value);
    else if constexpr (std::is_same_v<Value, double>)
        writer.WriteFloat(section, key, value);
    else if constexpr (std::is_same_v<Value, QString>)
        writer.WriteString(section, key, value);
    else
        writer.WriteString(section, key, value.on ? styleOn : styleOff);
}

template<typename Value, typename Default>
void Setting<Value, Default>::write(TIniFile &ini, const QString &section, const Value &value) const
{
    writeValue(ini, section, key(), value);
}

template<typename Value, typename Default>
void Setting<Value, Default>::write(IniWrites &writes, const QString &section, const Value &value) const
{
    writeValue(writes, section, key(), value);
}

// A missing key reads as whatever default is asked for; a stored one reads the
// same whatever it is.
template<typename Value, typename Default>
bool Setting<Value, Default>::isStored(const IniSnapshot &ini, const QString &section) const
{
    return ini.ReadString(section, key(), QStringLiteral("0")) == ini.ReadString(section, key(), QStringLiteral("1"));
}

void WriteOption(IniWrites &writes, const IniSnapshot &stored, const QString &section,
                 const Setting<bool> &option, bool value)
{
    // With a default of false, a value of false is skipped while the key is absent, but written
    // over a stored "1".
    if (value != option.def || option.isStored(stored, section))
        option.write(writes, section, value);
}

// The kinds of key there are.
template struct Setting<int>;
// The template bodies are visible only here, so a new pair of Value and Default needs its own line
// or its users fail to link.
template struct Setting<bool>;
template struct Setting<double>;
template struct Setting<QString, const char16_t *>;
template struct Setting<StyleFlag>;

} // namespace Key
