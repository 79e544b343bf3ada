#pragma once

#include "colors.h"

#include <QString>

class IniSnapshot;
class IniWrites;
class TIniFile;

// Every key of a user's section, each declared once with its default, and read
// and written the same way by the start-up load, the save, the tick and the
// settings dialog: Key::FontSize.read(ini, section), Key::Date.write(ini,
// section, on). Keys that are read together read from one snapshot of the file.
namespace Key {

// How a value is spelled in the file is its type's: integers and colours in
// decimal, switches as "1"/"0", positions as floats, names as text. Style keys
// are the one exception and have a type of their own.
template<typename Value, typename Default = Value>
struct Setting
{
    const char16_t *name;
    Default def;

    QString key() const { return QString::fromUtf16(name); }
    Value read(const IniSnapshot &ini, const QString &section) const;
    Value read(const TIniFile &ini, const QString &section) const;
    void write(TIniFile &ini, const QString &section, const Value &value) const;
    void write(IniWrites &writes, const QString &section, const Value &value) const;
    // Whether the section holds the key at all, whatever its value.
    bool isStored(const IniSnapshot &ini, const QString &section) const;
};

// A style flag, spelled as the words "true" and "false"; only the exact "true"
// counts as on.
struct StyleFlag
{
    bool on;
};

inline constexpr Setting<int> FontSize {u"velikost", 40};
// Two keys, not one: "vteriny" seeds the caption at start-up and is rewritten on
// every save; "Vteřiny" is what the dialog writes and every tick follows.
inline constexpr Setting<bool> SecondsAtStart {u"vteriny", true};
inline constexpr Setting<bool> Seconds {u"Vteřiny", true};
inline constexpr Setting<bool> LeadingZero {u"Nula", false};
// The next three default to what the clock shows when they are read, which is
// its design: the load runs once, right after the window is built.
inline constexpr Setting<TColor> BackgroundColour {u"pozadi", clWhite};
inline constexpr Setting<TColor> FontColour {u"barva pisma", clBlack};
inline constexpr Setting<QString, const char16_t *> FontName {u"pismo", u"Arial"};
inline constexpr Setting<bool> Transparent {u"transparent", false};
inline constexpr Setting<QString, const char16_t *> Format {u"format", u"1"};
inline constexpr Setting<bool> Date {u"datum", false};
inline constexpr Setting<double> Left {u"Left", 50.0};
inline constexpr Setting<double> Top {u"Top", 50.0};
inline constexpr Setting<StyleFlag> Bold {u"Bold", {false}};
inline constexpr Setting<StyleFlag> Italic {u"Italic", {false}};
inline constexpr Setting<StyleFlag> Underline {u"Underline", {false}};
inline constexpr Setting<StyleFlag> StrikeOut {u"StrikeOut", {false}};

// Options the first clocks did not have, written after the keys above and only
// once a user has changed them (WriteOption): a user who never does keeps a file
// such a clock wrote byte for byte, and such a clock keeps what it does not know.
inline constexpr Setting<bool> MouseThrough {u"propoustet mys", false};
inline constexpr Setting<bool> LockPosition {u"zamknout polohu", false};
inline constexpr Setting<bool> HideOverFullScreen {u"skryt nad celou obrazovkou", false};
inline constexpr Setting<bool> Outline {u"obrys cislic", false};

// Writes an option's value when it is not the default or the file already has
// the key (a user who turns an option off again gets "0", not a stale "1").
void WriteOption(IniWrites &writes, const IniSnapshot &stored, const QString &section,
                 const Setting<bool> &option, bool value);

} // namespace Key
