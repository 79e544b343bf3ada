#pragma once

#include "captionglyphs.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QVarLengthArray>

#include <optional>

class QPainter;

// What a label paints for its caption: the background, an outline stroked
// under the characters, and the characters, each where it stands.
struct CaptionScene
{
    QList<CaptionGlyphs::Placed> characters;
    QFont font; // the glyphs', and the resolution it is for
    int dpi = 0;
    QColor background; // transparent where the window shows what lies beneath
    QColor pen;
    // The outline: its pen, whether its edge is smoothed, the font of its
    // letters and their baseline, and where each character's letter starts on it.
    std::optional<QPen> outline;
    bool smoothOutline = true;
    QFont outlineFont;
    qreal outlineBaseline = 0;
    QList<qreal> outlineX;
};

// Paints a caption from bands of device pixels kept from earlier paints. A clock's
// caption changes by a digit a second: drawing that digit's glyph, or stroking an
// outline around it, cost more than all else a tick did, and a band of the same
// characters at the same place is the same pixels every time.
//
// The label is cut into bands of whole device columns at the edges of every
// character's footprint (the pixels its glyph or outline can touch, found by
// drawing it alone). Within a band the same characters reach every pixel, so its
// pixels are those characters drawn over the background, as the label would draw
// the whole caption: the outline's strokes of those characters only (another's
// closed strokes, which do not reach the band, add nothing to a pixel in it),
// then their glyphs. A band is drawn once for its characters and place, and
// copied from then on. The columns a tick repaints, put together from bands,
// are kept too, as a strip that one copy paints.
class CaptionTiles
{
public:
    // Paints the part `dirty` (in the painter's logical pixels) of `scene`, its
    // background too, on a raster image in 32-bit colour at a whole device pixel
    // ratio; false, having painted nothing, on any other painter.
    bool paint(QPainter &painter, const QRect &dirty, const CaptionScene &scene);

    // An outline as the label draws it under its characters: the letters'
    // path filled, and stroked with `pen`, its edge smoothed or not.
    static void drawOutline(QPainter &painter, const QPainterPath &strokes, const QPen &pen, bool smooth);

private:
    // What every band's pixels depend on besides its characters and place.
    struct Context
    {
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 0;
        QPoint offset; // of the label's top left on the device
        int height = 0; // in device pixels
        QFont font;
        int dpi = 0;
        QRgb background = 0;
        QRgb pen = 0;
        std::optional<QPen> outline;
        bool smoothOutline = true;
        QFont outlineFont;
        qreal outlineBaseline = 0;
        qreal lineTop = 0;
        bool operator==(const Context &) const = default;
    };
    // The characters of a band or strip, the first one's place, and its columns.
    struct Spot
    {
        QString characters;
        qreal x = 0;
        qreal outlineX = 0;
        int left = 0; // device columns [left, right)
        int right = 0;
        bool operator==(const Spot &) const = default;
    };
    friend size_t qHash(const Spot &spot, size_t seed);
    // A character at its place.
    struct Place
    {
        char16_t character = 0;
        qreal x = 0;
        qreal outlineX = 0;
        bool operator==(const Place &) const = default;
    };
    friend size_t qHash(const Place &place, size_t seed);

    using Spans = QVarLengthArray<std::pair<int, int>, 32>; // device columns [first, second)
    using Edges = QVarLengthArray<int, 64>;

    // The device columns [first, second) that character `i` can touch.

    std::optional<std::pair<int, int>> footprint(const CaptionScene &scene, qsizetype i);
    static Spot spotOf(const CaptionScene &scene, qsizetype first, qsizetype last, int left, int right);
    QImage strip(const CaptionScene &scene, const Edges &edges, const Spans &reaching, int left, int right);
    QImage band(const CaptionScene &scene, qsizetype first, qsizetype last, int left, int right);
    void render(QPainter &painter, const CaptionScene &scene, qsizetype first, qsizetype last);
    static void drawGlyphs(QPainter &painter, const CaptionScene &scene, qsizetype first, qsizetype last,
                           const QColor &pen);
    QPainterPath outlineOf(const CaptionScene &scene, qsizetype i);

    Context context;
    QHash<Place, std::optional<std::pair<int, int>>> footprints;
    QHash<Spot, QImage> bands;
    QHash<Spot, QImage> strips; // a tick's repainted columns, made of bands
    QHash<Place, QPainterPath> outlines;
    qsizetype keptBytes = 0;
};
