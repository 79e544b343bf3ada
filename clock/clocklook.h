#pragma once

#include "colors.h"

#include <QFont>
#include <QString>

// How the clock looks: what the settings dialog shows and changes. The dialog
// takes it from the clock when it opens and hands it back on OK, and never
// touches the clock's widgets. The date and the time format's switches reach
// the clock through the settings file instead, at its next tick.
struct ClockLook
{
    QFont font;                  // face, style and point size
    TColor background = clWhite; // the label's background
    TColor digits = clBlack;     // the digits' colour
    bool seeThrough = false;     // the desktop shows between the digits
    QString format = QStringLiteral("-1"); // the time format's index as decimal text, "-1" for none
    bool showDate = false;       // shown to the dialog; the clock takes it from the file
    bool mouseThrough = false;   // clicks and the wheel go to the window beneath
    bool lockPosition = false;   // a drag moves nothing
    bool hideOverFullScreen = false; // hidden while a full-screen window is active on its monitor
    bool outline = false;        // the digits are outlined in black or white
};

// The style is the four flags; the weight is either bold or not.
inline void CopyStyle(const QFont &from, QFont &to)
{
    to.setBold(from.bold());
    to.setItalic(from.italic());
    to.setUnderline(from.underline());
    to.setStrikeOut(from.strikeOut());
}
