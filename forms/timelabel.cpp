#include "timelabel.h"

#include "palette.h"

#include <QEvent>

TimeLabel::TimeLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setColor(backgroundColour);
    setFontColor(textColour);
}

void TimeLabel::setColor(TColor c)
{
    backgroundColour = c;
    SetPaletteColour(this, QPalette::Window, ToQColor(c));
}

void TimeLabel::setFontColor(TColor c)
{
    textColour = c;
    SetPaletteColour(this, QPalette::WindowText, ToQColor(c));
}

void TimeLabel::setCaption(const QString &text)
{
    setText(text);
    adjustSize();
}

void TimeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
