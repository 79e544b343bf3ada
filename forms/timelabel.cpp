#include "timelabel.h"

#include "clockrules.h"
#include "palette.h"
#include "windowface.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

TimeLabel::TimeLabel(QWidget *parent) : QWidget(parent)
{
    setBackgroundColor(backgroundColour);
    setFontColor(textColour);
}

int TimeLabel::fontSize() const
{
    const int shown = font().pointSize();
    return shown == ClockRules::shownPointSize(storedSize) ? storedSize : shown;
}

void TimeLabel::setFontSize(int size)
{
    storedSize = size;
    QFont face = font();
    face.setPointSize(ClockRules::shownPointSize(size));
    setFont(face);
}

void TimeLabel::setBackgroundColor(TColor c)
{
    backgroundColour = c;
    setPaletteColour(this, QPalette::Window, toQColor(c));
}

void TimeLabel::setFontColor(TColor c)
{
    textColour = c;
    setPaletteColour(this, QPalette::WindowText, toQColor(c));
}

void TimeLabel::setTransparent(bool on)
{
    setAutoFillBackground(!on);
    // An opaque label fills its background as it paints (paintEvent), so that
    // the pixels a kept band brings are not filled in first for nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
}

void TimeLabel::setCutOut(bool on)
{
    if (on == cutOut)
        return;
    cutOut = on;
    update();
}

void TimeLabel::setOutline(bool on)
{
    if (on == outline)
        return;
    outline = on;
    strokePixels = cutPixels = QRegion();
    measure();
    adjustSize();
    update();
}

std::optional<TColor> TimeLabel::outlineColour() const
{
    return outline ? std::optional(ClockRules::outlineColour(textColour)) : std::nullopt;
}

int TimeLabel::outlinePixels(qreal devicePixelRatio) const
{
    return outline ? ClockRules::outlineWidth(QFontInfo(font()).pixelSize() * devicePixelRatio) : 0;
}

// What a pixel showed while the cut left it out is not kept (painting may even
// be clipped to the cut there): a pixel that was a stroke, then outside the
// cut, then the outline's, would show the stroke's colour again. So pixels
// that enter or leave the cut are drawn again, as well as the changed strokes.
void TimeLabel::setStrokePixels(const QRegion &strokes, const QRegion &cut)
{
    const QRect changed = strokes.xored(strokePixels).united(cut.xored(cutPixels)).boundingRect();
    strokePixels = strokes;
    cutPixels = cut;
    if (!cutOut || !outline || changed.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    update(QRectF(changed.topLeft() / ratio, changed.size() / ratio).toAlignedRect());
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
    const auto changed = differingCharacters(before, caption);
    if (changed && advance == advanceBefore)
        update(charactersArea(changed->first, changed->second).toAlignedRect());
    else
        update();
}

std::optional<std::pair<int, int>> differingCharacters(const QString &before, const QString &after)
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
// reach beyond it, as high as the font's line; and room all round for an outline.
QSize TimeLabel::sizeHint() const
{
    const int outlineRoom = outline ? 2 * ClockRules::WidestOutline : 0;
    measured.setFont(font(), logicalDpiY());
    return QSize(qCeil(advance + 2 * ink.reach), qCeil(measured.height()) + outlineRoom);
}

// Every digit counts towards the reach, shown or not: a "4" whose stroke reaches
// past its place would otherwise widen the window for the seconds it shows, and
// every digit has the same advance, so the width holds from second to second.
void TimeLabel::measure()
{
    measured.setFont(font(), logicalDpiY());
    advance = measured.advance(caption);
    ink = measured.ink(caption);
    // The widest outline in logical pixels, on any screen (their ratio is 1 or more).
    if (outline) {
        ink.reach += ClockRules::WidestOutline;
        ink.above += ClockRules::WidestOutline;
        ink.below += ClockRules::WidestOutline;
    }
}

void TimeLabel::drawCaption(QPainter &painter, const QRectF &area) const
{
    QFont face = font();
    if (cutOut) // a cut is whole pixels: strokes without smoothing fit it best
        face.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(face);
    painter.setPen(toQColor(textColour));
    // The caption in its own direction, as its outline (QPainterPath::addText)
    // and the window's shape (a painter on an image) lay it out: since Qt 6.8 a
    // widget's painter starts in the widget's direction instead, and put a
    // right-to-left date the other way round than they did.
    painter.setLayoutDirection(Qt::LayoutDirectionAuto);
    drawn.setFont(painter.font(), painter.device()->logicalDpiY());
    drawn.draw(painter, QRectF(rect()), caption, area);
}

// Where the system keys a colour out, a pixel shows whole or not at all, so
// there the outline's edge is hard: a smoothed one would keep a rim of the
// key's colour.
bool TimeLabel::smoothOutline() const
{
    return !(isTransparent() && Platform::seeThroughMeans() == Platform::SeeThroughMeans::ColourKey);
}

// Drawn under the strokes with a round pen twice the outline's width, so that
// as much shows beyond them.
void TimeLabel::drawOutline(QPainter &painter) const
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPointF baseline((width() - advance) / 2, baselineY());
    // The letters' outlines; the underline and strike-out are added where the
    // label draws them, which is not where QPainterPath::addText puts them (a
    // pixel lower and to the left, and of another thickness: the outline of an
    // underline showed as a band beside it, like a shadow).
    QFont letters = font();
    letters.setUnderline(false);
    letters.setStrikeOut(false);
    letters.setOverline(false);
    QPainterPath strokes;
    strokes.addText(baseline, letters, caption);
    if (letters != font())
        strokes.addPath(decorationPath(ratio));
    CaptionTiles::drawOutline(painter, strokes, outlinePen(ratio), smoothOutline());
}

// A round pen twice the outline's width, in logical pixels on a device of `ratio`.
QPen TimeLabel::outlinePen(qreal ratio) const
{
    return QPen(toQColor(*outlineColour()), 2.0 * outlinePixels(ratio) / ratio, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
}

// Where the label's line of text has its baseline, centred as drawText centres it.
qreal TimeLabel::baselineY() const
{
    measured.setFont(font(), logicalDpiY());
    return (height() - measured.height()) / 2 + measured.ascent();
}

// The pixels that the caption covers drawn with its font's lines and not
// without them, drawn as the label draws it: exactly its underline and
// strike-out. A rare look, so it is worked out from the pixels at each paint.
QPainterPath TimeLabel::decorationPath(qreal ratio) const
{
    QFont plain = font();
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    plain.setOverline(false);
    const QSize device = (QSizeF(size()) * ratio).toSize();
    const auto coverage = [&](const QFont &face) {
        QImage image(device, QImage::Format_Alpha8);
        image.setDevicePixelRatio(ratio);
        image.fill(0);
        QPainter painter(&image);
        painter.setFont(face);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, caption);
        return image;
    };
    const QImage decorated = coverage(font());
    const QImage undecorated = coverage(plain);
    QPainterPath lines;
    for (int y = 0; y < device.height(); ++y) {
        const uchar *with = decorated.constScanLine(y);
        const uchar *without = undecorated.constScanLine(y);
        for (int x = 0; x < device.width();) {
            if (with[x] <= without[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < device.width() && with[x] > without[x])
                ++x;
            lines.addRect(QRectF(start / ratio, y / ratio, (x - start) / ratio, 1 / ratio));
        }
    }
    return lines.simplified();
}

QRectF TimeLabel::charactersArea(int first, int last) const
{
    measured.setFont(font(), logicalDpiY());
    const qreal start = (width() - advance) / 2;
    // And a pixel of smoothing, and one for rounding.
    const qreal margin = ink.reach + 2;
    const qreal left = start + measured.advance(caption, first) - margin;
    const qreal right = start + measured.advance(caption, last + 1) + margin;
    // The rows the strokes reach, where each character is drawn alone (a line
    // drawn under or through the text, or a caption laid out whole, may go
    // further): the line of a clock's digits is a third higher than they are.
    if (!measured.isPlain(caption))
        return QRectF(left, 0, right - left, height());
    const qreal baseline = baselineY();
    const qreal top = std::max<qreal>(0, baseline - ink.above - 2);
    const qreal bottom = std::min<qreal>(height(), baseline + ink.below + 2);
    return QRectF(left, top, right - left, bottom - top);
}

void TimeLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measure();
        adjustSize();
    }
}

// What paintEvent draws, character by character; nothing where the caption is
// drawn whole. A see-through label's pixels are cleared before it paints only
// in a window with a see-through background.
std::optional<CaptionScene> TimeLabel::scene(const QPainter &painter)
{
    const QBrush &background = palette().brush(backgroundRole());
    if (isTransparent() ? !window()->testAttribute(Qt::WA_TranslucentBackground)
                        : background.style() != Qt::SolidPattern)
        return std::nullopt;
    const int dpi = painter.device()->logicalDpiY();
    drawn.setFont(font(), dpi);
    auto placed = drawn.place(QRectF(rect()), caption);
    if (!placed)
        return std::nullopt;
    CaptionScene look;
    look.characters = std::move(*placed);
    look.font = font();
    look.dpi = dpi;
    look.background = isTransparent() ? QColor(Qt::transparent) : background.color();
    look.pen = toQColor(textColour);
    if (outline) {
        // As drawOutline places the letters' outlines.
        const qreal ratio = painter.device()->devicePixelRatioF();
        look.outline = outlinePen(ratio);
        look.smoothOutline = smoothOutline();
        look.outlineFont = font();
        look.outlineBaseline = baselineY();
        measured.setFont(font(), logicalDpiY());
        qreal x = CaptionGlyphs::onLayoutGrid((width() - advance) / 2);
        look.outlineX.reserve(caption.size());
        for (qsizetype i = 0; i < caption.size(); ++i) {
            look.outlineX.append(x);
            x += measured.advance(caption.mid(i, 1));
        }
    }
    return look;
}

// An opaque label fills its background here, the kept bands with the rest. A
// cut-out label shows only where the cut leaves it: all of it in the digits'
// colour, or with an outline, the outline's colour but on the strokes.
void TimeLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!cutOut) {
        if (const auto look = scene(painter); look && tiles.paint(painter, event->rect(), *look))
            return;
        if (!isTransparent())
            painter.fillRect(event->rect(), palette().brush(backgroundRole()));
        if (outline)
            drawOutline(painter);
        drawCaption(painter, event->rect());
        return;
    }
    painter.fillRect(rect(), toQColor(outline ? *outlineColour() : textColour));
    if (!outline)
        return;
    // Whole device pixels, exactly those of the cut's strokes.
    const qreal ratio = devicePixelRatioF();
    const QRect dirty = QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio)
                            .toAlignedRect();
    painter.scale(1 / ratio, 1 / ratio);
    for (const QRect &r : strokePixels.intersected(dirty))
        painter.fillRect(r, toQColor(textColour));
}
