#pragma once

#include "clockbehaviour.h"
#include "colors.h"

#include <QFont>
#include <QString>

class IniSnapshot;
class IniWrites;

// The font's style as the settings file keeps it: four flags.
struct FontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static FontStyle of(const QFont &font);
    void applyTo(QFont &font) const;
    bool operator==(const FontStyle &) const = default;
};

// A user's section as the clock keeps it: read once at start-up, and written
// whole by every save. Each key's name and default is its declaration in
// clockkeys.h; what is here is what the clock makes of the values.
struct StoredClock
{
    int fontSize = 40;             // "velikost", within what the keys can reach
    bool showSeconds = true;       // "vteriny", the caption's seconds until the first tick
    bool leadingZero = false;      // "Nula"
    TColor background = clWhite;   // "pozadi"
    TColor digits = clBlack;       // "barva pisma"
    QString fontName;              // "pismo"
    bool seeThrough = false;       // "transparent"
    QString format;                // "format": the time format's index as decimal text
    bool showDate = false;         // "datum"
    double left = 50.0;            // "Left" and "Top": the top-left corner, in
    double top = 50.0;             // percent of the screen
    FontStyle style;               // "Bold", "Italic", "Underline", "StrikeOut"
    ClockBehaviour behaviour;      // options, see clockkeys.h
    bool outline = false;          // option "obrys cislic"

    // Every value from `ini`; a missing or unreadable one is its key's default.
    // A size beyond what the keys reach is the default too, and a section whose
    // style keys say "true" to none leaves the clock's designed face, bold.
    static StoredClock read(const IniSnapshot &ini, const QString &section);

    // Every key into `writes`, in the order the first clocks wrote them, and the
    // options last, each only once it is not its default or `stored` (the file
    // as it is now) has it.
    void write(IniWrites &writes, const IniSnapshot &stored, const QString &section) const;
};
