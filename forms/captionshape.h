#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>

#include <optional>

class TimeLabel;

// The see-through clock's shape: the device pixels its caption's strokes cover,
// at the screen's own resolution, and those of the strokes' outline when the
// label has one. It remembers what it was built from, so a new caption costs
// only the characters that changed, rendered alone at 8 bits.
class CaptionShape
{
public:
    // The shape for the label as it is now (placed at the window's origin) on a
    // screen of `devicePixelRatio`; nothing when it has not changed.
    std::optional<QRegion> update(const TimeLabel &label, qreal devicePixelRatio);
    // The strokes alone, without their outline: the shape when there is none.
    const QRegion &strokes() const { return outlined ? strokePixels : shape; }

    // Forgets the shape: the next update rebuilds it whole.
    void reset() { built = {}; }

private:
    // What every pixel of the shape depends on: a change rebuilds all of it.
    struct Look
    {
        QFont font;
        bool cutOut = false; // takes the pixels a stroke covers at least half of
        QSize device;        // the label's size in device pixels
        qreal ratio = 1;
        qreal advance = 0;   // the caption's width as laid out
        int outline = 0;     // the outline's width in device pixels
        bool operator==(const Look &) const = default;
    };
    struct Source
    {
        QString text;
        Look look;
        bool operator==(const Source &) const = default;
    };
    std::optional<Source> built;
    QRegion shape;
    QRegion strokePixels; // kept only while there is an outline
    bool outlined = false;
};

// The pixels of an 8-bit coverage picture covered at least `threshold` (of 255),
// moved by `offset`.
QRegion coveredPixels(const QImage &coverage, QPoint offset = {}, int threshold = 1);
