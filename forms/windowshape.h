#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

#include <optional>

class TimeLabel;

// The see-through clock's shape: the device pixels its caption's strokes cover,
// at the screen's own resolution. It remembers what it was built from, so a new
// caption costs only the characters that changed, rendered alone at 8 bits.
class CaptionShape
{
public:
    // The shape for the label as it is now (placed at the window's origin) on a
    // screen of `devicePixelRatio`; nothing when it has not changed.
    std::optional<QRegion> update(const TimeLabel &label, qreal devicePixelRatio);

    // Forgets the shape: the next update rebuilds it whole.
    void reset() { built = {}; }

    const QRegion &region() const { return shape; }

private:
    struct Source
    {
        QString text;
        QString look; // font, smoothing, size, scale and width: a change rebuilds all
        bool operator==(const Source &) const = default;
    };
    std::optional<Source> built;
    QRegion shape;
};

// The pixels of an 8-bit coverage picture covered at least `threshold` (of 255),
// moved by `offset`.
QRegion CoveredPixels(const QImage &coverage, QPoint offset = {}, int threshold = 1);
