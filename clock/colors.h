#pragma once

#include <QColor>

// Colours as the settings file stores them: 0x00BBGGRR in a signed 32-bit integer.
using TColor = qint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clSkyBlue = 0xF0CAA6;

// Only the low three bytes are a colour; anything above them is ignored.
inline constexpr TColor shownColour(TColor c)
{
    return c & 0xFFFFFF;
}

inline QColor toQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline TColor fromQColor(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}
