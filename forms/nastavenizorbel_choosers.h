#pragma once

#include "colors.h"

#include <QFont>

#include <functional>
#include <optional>

class QWidget;

// The settings dialog's two choosers. Each keeps what it holds between openings:
// a confirmed choice replaces it, a cancelled one leaves it, and the dialog takes
// whatever they hold on OK. Ask is the part that talks to the user; tests put a
// scripted answer in its place.

class TColorDialog
{
public:
    using Chooser = std::function<std::optional<TColor>(TColor current, QWidget *parent)>;

    explicit TColorDialog(TColor design);

    TColor Color;
    Chooser Ask;

    void Execute(QWidget *parent);
};

// A font with the colour of its strokes, as the font chooser offers both.
struct FontChoice
{
    QFont Font;
    TColor Color = clBlack;
};

class TFontDialog : public FontChoice
{
public:
    using Chooser = std::function<std::optional<FontChoice>(const FontChoice &current, QWidget *parent)>;

    explicit TFontDialog(const QFont &design);

    Chooser Ask;

    void Execute(QWidget *parent);
};

// The standard colour chooser.
std::optional<TColor> askColour(TColor current, QWidget *parent);

// The standard font chooser (with underline and strike-out) and a "Barva..."
// button for the colour, which Qt's font chooser does not offer on its own.
std::optional<FontChoice> askFont(const FontChoice &current, QWidget *parent);
