#include "clockrules.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace ClockRules {

QString timeText(int hour, int minute, int second, bool leadingZero, bool showSeconds)
{
    if (hour < 0 || hour > 99 || minute < 0 || minute > 99 || second < 0 || second > 99) {
        // Not a time of day: shown as it comes.
        return QString::number(hour) + u':' + QString::number(minute)
            + (showSeconds ? u':' + QString::number(second) : QString());
    }
    // Put together in place, as it is every second.
    char16_t text[8];
    qsizetype n = 0;
    const auto digits = [&](int value, bool two) {
        if (two || value >= 10)
            text[n++] = char16_t(u'0' + value / 10);
        text[n++] = char16_t(u'0' + value % 10);
    };
    digits(hour, leadingZero);
    text[n++] = u':';
    digits(minute, true);
    if (showSeconds) {
        text[n++] = u':';
        digits(second, true);
    }
    return QString(reinterpret_cast<const QChar *>(text), n);
}

TColor keyColour(TColor current, TColor background, TColor font, bool transparent, std::optional<TColor> outline)
{
    // Compared as the window shows them: a stored colour may carry a high byte
    // (0xFF808080 is the gray 0x808080 on screen), which a comparison of whole
    // values would take for another colour and so pick the digits' own as key.
    current = shownColour(current);
    background = shownColour(background);
    font = shownColour(font);
    TColor key = current;
    if (background == clWhite)
        key = font == clGray ? clSilver : clGray;
    if (font == clWhite)
        key = background == clGray ? clSilver : clGray;

    // A key equal to the digits would make them vanish (and let every click fall
    // through, so the menu could not be reached); one equal to an opaque
    // background would cut the whole label out, one equal to the outline the
    // outline.
    const auto collides = [&](TColor c) {
        return c == font || (!transparent && c == background) || (outline && c == shownColour(*outline));
    };
    if (!collides(key))
        return key;
    for (TColor candidate : {clGray, clSilver, clWhite, clBlack})
        if (!collides(candidate))
            return candidate;
    return key; // unreachable: three colours cannot block four candidates
}

namespace {

// Relative luminance of an sRGB colour, from 0 (black) to 1 (white).
double Luminance(TColor c)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor q = toQColor(c);
    return 0.2126 * linear(q.red()) + 0.7152 * linear(q.green()) + 0.0722 * linear(q.blue());
}

} // namespace

TColor outlineColour(TColor digits)
{
    // The contrast ratio of two luminances is (lighter + 0.05) / (darker + 0.05).
    const double l = Luminance(digits);
    const double againstBlack = (l + 0.05) / 0.05;
    const double againstWhite = 1.05 / (l + 0.05);
    return againstBlack >= againstWhite ? clBlack : clWhite;
}

int outlineWidth(qreal pixelSize)
{
    return pixelSize >= 40 ? WidestOutline : 1;
}

int fontSizeAfterKey(int size, int qtKey, bool shift)
{
    const int step = shift ? 10 : 1;
    if (size > 2 && qtKey == Qt::Key_PageDown)
        size -= step;
    if (size < 600 && qtKey == Qt::Key_PageUp)
        size += step;
    return size;
}

int shownPointSize(int size)
{
    return size >= 1 ? size : std::max(1, -size);
}

int positionFromPercent(int screenExtent, double percent)
{
    const long double product = static_cast<long double>(screenExtent) * percent * 0.01L;
    // Far beyond any screen (a hand-edited 1E30, say) is as good as a million pixels
    // off, and keeps the conversion to int defined.
    const float clamped = std::clamp(static_cast<float>(product), -1e6f, 1e6f);
    return static_cast<int>(std::trunc(clamped));
}

float percentFromPosition(int position, int screenExtent)
{
    return static_cast<float>(static_cast<long double>(position) * 100.0f / screenExtent);
}

QPoint placeFromPercent(const QRect &primary, double left, double top)
{
    return primary.topLeft() + QPoint(positionFromPercent(primary.width(), left),
                                      positionFromPercent(primary.height(), top));
}

QPoint shownPosition(QPoint intended, QSize size, const QList<QRect> &screens, const QRect &primary)
{
    const QRect window(intended, size);
    for (const QRect &screen : screens)
        if (screen.intersects(window))
            return intended;
    return placeFromPercent(primary, 50.0, 50.0);
}

bool isWherePlaced(QPoint position, QPoint placed, qreal devicePixelRatio)
{
    const int slack = devicePixelRatio == std::floor(devicePixelRatio) ? 0 : 1;
    const QPoint off = position - placed;
    return std::abs(off.x()) <= slack && std::abs(off.y()) <= slack;
}

MoveOwner whoseMove(bool programPlacing, bool byWindowSystem, std::optional<qint64> msSincePlaced,
                    std::optional<qint64> msSinceScreensChanged)
{
    if (programPlacing)
        return MoveOwner::Program;
    if (!byWindowSystem)
        return MoveOwner::User;
    // The placement's answer comes first: it is only ignored, the clock being
    // where the program just put it.
    if (msSincePlaced && *msSincePlaced < AnswerMs)
        return MoveOwner::PlacementAnswer;
    if (msSinceScreensChanged && *msSinceScreensChanged < ScreensAnswerMs)
        return MoveOwner::ScreensAnswer;
    return MoveOwner::User;
}

std::optional<QPoint> placeAfterDrag(QPoint actual, QPoint requested, QPoint before, qreal devicePixelRatio)
{
    if (isWherePlaced(actual, requested, devicePixelRatio))
        return requested;
    if (isWherePlaced(actual, before, devicePixelRatio))
        return std::nullopt;
    return actual;
}

int msToNextTick(const QDateTime &now)
{
    return std::max(1, 999 - now.time().msec());
}

bool isEarlyTick(const QDateTime &now, qint64 shownSecond)
{
    // The time of day first: a local time's conversion to seconds is not cheap.
    return now.time().msec() >= 500 && now.toSecsSinceEpoch() == shownSecond;
}

} // namespace ClockRules
