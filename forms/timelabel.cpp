#include "timelabel.h"

#include "palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

TimeLabel::TimeLabel(QWidget *parent) : QWidget(parent)
{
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

void TimeLabel::setCutOut(bool on)
{
    if (on == cutOut)
        return;
    cutOut = on;
    update();
}

void TimeLabel::setCaption(const QString &text)
{
    if (text == caption)
        return;
    caption = text;
    adjustSize();
    // A cut-out label is one colour all over: a new caption changes the window's
    // cut, not the label's pixels (a change of size repaints by itself).
    if (!cutOut)
        update();
}

QSize TimeLabel::sizeHint() const
{
    return fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), 0, caption).size();
}

void TimeLabel::drawCaption(QPainter &painter) const
{
    QFont face = font();
    if (cutOut) // a cut is whole pixels: strokes without smoothing fit it best
        face.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(face);
    painter.setPen(ToQColor(textColour));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, caption);
}

qreal TimeLabel::captionX(int index) const
{
    const QFontMetricsF metrics(font());
    return (width() - metrics.horizontalAdvance(caption)) / 2 + metrics.horizontalAdvance(caption.left(index));
}

qreal TimeLabel::strokeOverhang() const
{
    const QFontMetricsF metrics(font());
    // Italic slants and a bold stroke's rounding, and a pixel of smoothing.
    return std::max({qreal(0), -metrics.minLeftBearing(), -metrics.minRightBearing()}) + 2;
}

void TimeLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

// The background, when the label has one, is filled before this.
void TimeLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (cutOut)
        painter.fillRect(rect(), ToQColor(textColour));
    else
        drawCaption(painter);
}
