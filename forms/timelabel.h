#pragma once

#include "colors.h"

#include <QLabel>

// The clock's time label: a label that knows its colours as the settings file
// stores them, and whose background can be see-through.
class TimeLabel : public QLabel
{
public:
    explicit TimeLabel(QWidget *parent);

    // The label sizes itself to its text and font.
    void setCaption(const QString &text);

    TColor color() const { return backgroundColour; }
    void setColor(TColor c);

    TColor fontColor() const { return textColour; }
    void setFontColor(TColor c);

    // See-through: the window's colour shows between the strokes of the digits.
    bool isTransparent() const { return !autoFillBackground(); }
    void setTransparent(bool on) { setAutoFillBackground(!on); }

protected:
    void changeEvent(QEvent *event) override;

private:
    TColor backgroundColour = clAqua;
    TColor textColour = clBlack;
};
