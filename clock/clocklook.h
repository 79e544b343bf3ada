#pragma once

#include "colors.h"

#include <QFont>
#include <QString>

// How the clock looks: what the settings dialog shows and changes of it besides
// its behaviour (ClockBehaviour). The dialog takes both from the clock when it
// opens and hands them back on OK, and never touches the clock's widgets. The
// date and the time format's switches reach the clock through the settings file
// instead, at its next tick.
struct ClockLook
{
    QFont font;                  // face, style and point size
    TColor background = clWhite; // the label's background
    TColor digits = clBlack;     // the digits' colour
    bool seeThrough = false;     // the desktop shows between the digits
    QString format = QStringLiteral("-1"); // the time format's index as decimal text, "-1" for none
    bool showDate = false;       // shown to the dialog; the clock takes it from the file
    bool outline = false;        // the digits are outlined in black or white
};

// The style is the four flags; the weight is either bold or not.
inline void copyStyle(const QFont &from, QFont &to)
{
    to.setBold(from.bold());
    to.setItalic(from.italic());
    to.setUnderline(from.underline());
    to.setStrikeOut(from.strikeOut());
}
