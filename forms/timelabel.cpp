#include "forms/timelabel.h"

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
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(c));
    setPalette(p);
}

void TimeLabel::setFontColor(TColor c)
{
    textColour = c;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(c));
    setPalette(p);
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
