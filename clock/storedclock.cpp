/*
 * Moves one user's settings between an ini section and a plain value object, and the four style
 * flags between that object and a QFont. Reading starts from a snapshot and corrects just two
 * things, a font size out of range and a style with no flag set; the rest is kept as its key gives
 * it. Writing sends the same keys to the collected writes and consults a second snapshot for the
 * options alone. Both directions use the same key objects, so a new setting needs a line in each.
 */
#include "storedclock.h"

#include "clockkeys.h"
#include "clockrules.h"
#include "inifile.h"
#include "inisnapshot.h"

FontStyle FontStyle::of(const QFont &font)
{
    // The order must follow the struct's fields: all four are bool, so a swap would still compile.
    return {font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

// Flags that are off are set too, so a style the font had before is cleared; its family and size
// stay.
void FontStyle::applyTo(QFont &font) const
{
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
}

StoredClock StoredClock::read(const IniSnapshot &ini, const QString &section)
{
    StoredClock clock;
    clock.fontSize = Key::FontSize.read(ini, section);
    // The keys reach -7 to 609. Beyond them only a hand edit puts a size, and
    // thousands of points make a window of tens of thousands of pixels that
    // costs half a gigabyte to shape every second.
    if (clock.fontSize < ClockRules::SmallestFontSize || clock.fontSize > ClockRules::LargestFontSize)
        clock.fontSize = Key::FontSize.def;
    clock.showSeconds = Key::SecondsAtStart.read(ini, section);
    clock.leadingZero = Key::LeadingZero.read(ini, section);
    clock.background = Key::BackgroundColour.read(ini, section);
    clock.digits = Key::FontColour.read(ini, section);
    clock.fontName = Key::FontName.read(ini, section);
    clock.seeThrough = Key::Transparent.read(ini, section);
    clock.format = Key::Format.read(ini, section);
    clock.showDate = Key::Date.read(ini, section);
    clock.left = Key::Left.read(ini, section);
    clock.top = Key::Top.read(ini, section);
    clock.style = {Key::Bold.read(ini, section).on, Key::Italic.read(ini, section).on,
                   Key::Underline.read(ini, section).on, Key::StrikeOut.read(ini, section).on};
    // With all four flags false the result is bold alone, while italic alone stays italic without
    // bold.
    if (clock.style == FontStyle())
        clock.style.bold = true;
    clock.behaviour = {Key::MouseThrough.read(ini, section), Key::LockPosition.read(ini, section),
                       Key::HideOverFullScreen.read(ini, section)};
    clock.outline = Key::Outline.read(ini, section);
    return clock;
}

void StoredClock::write(IniWrites &writes, const IniSnapshot &stored, const QString &section) const
{
    Key::FontSize.write(writes, section, fontSize);
    Key::SecondsAtStart.write(writes, section, showSeconds);
    Key::LeadingZero.write(writes, section, leadingZero);
    Key::BackgroundColour.write(writes, section, background);
    Key::FontColour.write(writes, section, digits);
    Key::FontName.write(writes, section, fontName);
    Key::Transparent.write(writes, section, seeThrough);
    Key::Format.write(writes, section, format);
    Key::Date.write(writes, section, showDate);
    Key::Left.write(writes, section, left);
    Key::Top.write(writes, section, top);
    // Each style key is written once with its final word, so the save's bytes are
    // those of writing "false" first and then "true".
    Key::Bold.write(writes, section, {style.bold});
    Key::Italic.write(writes, section, {style.italic});
    Key::Underline.write(writes, section, {style.underline});
    Key::StrikeOut.write(writes, section, {style.strikeOut});

    // The options need the stored file: one set back to its default must still replace an old
    // value there, or the next read would bring that value back.
    Key::WriteOption(writes, stored, section, Key::MouseThrough, behaviour.mouseThrough);
    Key::WriteOption(writes, stored, section, Key::LockPosition, behaviour.lockPosition);
    Key::WriteOption(writes, stored, section, Key::HideOverFullScreen, behaviour.hideOverFullScreen);
    Key::WriteOption(writes, stored, section, Key::Outline, outline);
}
