#pragma once

#include <QString>

// Every key of a user's section, with its default, in one place for the load, the
// save, the tick and the settings dialog. Keys whose default is "whatever the
// clock shows now" (background, font colour, font name) have no fixed default.
namespace Key {

template<typename T>
struct Setting
{
    const char16_t *name;
    T def;
    QString key() const { return QString::fromUtf16(name); }
};

inline constexpr Setting<int> FontSize {u"velikost", 40};
// Two keys, not one: "vteriny" seeds the caption at start-up and is rewritten on
// every save; "Vteřiny" is what the dialog writes and every tick follows.
inline constexpr Setting<bool> SecondsAtStart {u"vteriny", true};
inline constexpr Setting<bool> Seconds {u"Vteřiny", true};
inline constexpr Setting<bool> LeadingZero {u"Nula", false};
inline constexpr Setting<bool> Transparent {u"transparent", false};
inline constexpr Setting<const char16_t *> Format {u"format", u"1"};
inline constexpr Setting<bool> Date {u"datum", false};
inline constexpr Setting<double> Left {u"Left", 50.0};
inline constexpr Setting<double> Top {u"Top", 50.0};

inline constexpr char16_t BackgroundColour[] = u"pozadi";
inline constexpr char16_t FontColour[] = u"barva pisma";
inline constexpr char16_t FontName[] = u"pismo";

// The style keys hold the words "true"/"false"; only the exact "true" counts.
inline constexpr char16_t Bold[] = u"Bold";
inline constexpr char16_t Italic[] = u"Italic";
inline constexpr char16_t Underline[] = u"Underline";
inline constexpr char16_t StrikeOut[] = u"StrikeOut";
inline constexpr char16_t StyleOn[] = u"true";
inline constexpr char16_t StyleOff[] = u"false";

} // namespace Key
