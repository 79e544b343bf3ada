#include "timelabel.h"

#include "clockrules.h"
#include "palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

TimeLabel::TimeLabel(QWidget *parent) : QWidget(parent)
{
    setColor(backgroundColour);
    setFontColor(textColour);
}

int TimeLabel::fontSize() const
{
    const int shown = font().pointSize();
    return shown == ClockRules::ShownPointSize(storedSize) ? storedSize : shown;
}

void TimeLabel::setFontSize(int size)
{
    storedSize = size;
    QFont face = font();
    face.setPointSize(ClockRules::ShownPointSize(size));
    setFont(face);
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
    const QString before = std::exchange(caption, text);
    const qreal advanceBefore = advance;
    const QSize sizeBefore = size();
    measure();
    adjustSize();
    // A cut-out label is one colour all over: a new caption changes the window's
    // cut, not the label's pixels. A change of size repaints all by itself.
    if (cutOut || size() != sizeBefore)
        return;
    // Mostly only the last digit changes: only its pixels are drawn again.
    const auto changed = DifferingCharacters(before, caption);
    if (changed && advance == advanceBefore)
        update(charactersArea(changed->first, changed->second).toAlignedRect());
    else
        update();
}

std::optional<std::pair<int, int>> DifferingCharacters(const QString &before, const QString &after)
{
    if (before.size() != after.size())
        return std::nullopt;
    int first = 0;
    while (first < after.size() && before[first] == after[first])
        ++first;
    int last = int(after.size()) - 1;
    while (last > first && before[last] == after[last])
        --last;
    return std::pair(first, last);
}

// As wide as the caption's advance and room on either side for the strokes that
// reach beyond it, as high as the font's line.
QSize TimeLabel::sizeHint() const
{
    return QSize(qCeil(advance + 2 * reach), qCeil(QFontMetricsF(font()).height()));
}

// Every digit counts towards the reach, shown or not: a "4" whose stroke reaches
// past its place would otherwise widen the window for the seconds it shows, and
// every digit has the same advance, so the width holds from second to second.
void TimeLabel::measure()
{
    const QFontMetricsF metrics(font());
    advance = metrics.horizontalAdvance(caption);
    reach = 0;
    for (const QChar c : QStringLiteral("0123456789") + caption)
        reach = std::max({reach, -metrics.leftBearing(c), -metrics.rightBearing(c)});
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

QRectF TimeLabel::charactersArea(int first, int last) const
{
    const QFontMetricsF metrics(font());
    const qreal start = (width() - advance) / 2;
    // And a pixel of smoothing, and one for rounding.
    const qreal margin = reach + 2;
    const qreal left = start + metrics.horizontalAdvance(caption.left(first)) - margin;
    const qreal right = start + metrics.horizontalAdvance(caption.left(last + 1)) + margin;
    return QRectF(left, 0, right - left, height());
}

void TimeLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measure();
        adjustSize();
    }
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
