#include "captiontiles.h"

#include <QPaintEngine>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What the bands and footprints of one look may take before they are all
// forgotten: at the sizes a clock is shown, a day's worth of its characters.
constexpr qsizetype bandBudget = 4 << 20;
// The tallest label, in device pixels, whose bands are kept: some 40 bands of
// its digits fit in the budget.
constexpr int largestBand = 200;

bool isWhole(qreal v)
{
    return v == std::floor(v) && std::abs(v) < (1 << 24);
}

} // namespace

size_t qHash(const CaptionTiles::Spot &spot, size_t seed)
{
    return qHashMulti(seed, spot.characters, spot.x, spot.outlineX, spot.left, spot.right);
}

size_t qHash(const CaptionTiles::Place &place, size_t seed)
{
    return qHashMulti(seed, place.character, place.x, place.outlineX);
}

bool CaptionTiles::paint(QPainter &painter, const QRect &dirty, const CaptionScene &scene)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const QImage &target = *static_cast<const QImage *>(engine->paintDevice());
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Whole device pixels for every band: a scale of 1, 2 or 4 and a whole offset.
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    if (device.type() > QTransform::TxScale || device.m22() != ratio || (ratio != 1 && ratio != 2 && ratio != 4)
        || !isWhole(device.dx()) || !isWhole(device.dy()) || scene.characters.isEmpty())
        return false;

    const QPoint offset(int(device.dx()), int(device.dy()));
    const int height = int(std::lround(painter.device()->height() * ratio));
    // Large digits are drawn as they come: their bands would take megabytes each,
    // and a tick draws only a changed glyph's pixels there too.
    if (height > largestBand)
        return false;
    Context now {target.format(), int(ratio), offset, height, scene.font, scene.dpi,
                 scene.background.rgba(), scene.pen.rgba(), scene.outline, scene.smoothOutline,
                 scene.outline ? scene.outlineFont : QFont(), scene.outline ? scene.outlineBaseline : 0,
                 scene.characters.first().runsAt.y()};
    if (!(now == context) || keptBytes > bandBudget) {
        context = std::move(now);
        footprints.clear();
        bands.clear();
        strips.clear();
        outlines.clear();
        keptBytes = 0;
    }

    const QRectF area = device.mapRect(QRectF(dirty));
    const int left = int(std::floor(area.left()));
    const int right = int(std::ceil(area.right()));
    if (right <= left)
        return true;
    // The band edges that every footprint makes, wherever the area lies: a band
    // is the same from one tick to the next, and a part of it is copied.
    Spans reaching(scene.characters.size(), {0, 0});
    Edges edges;
    for (qsizetype i = 0; i < scene.characters.size(); ++i) {
        // A footprint lies within its probe (see footprint()). A character whose
        // probe does not reach the area is left out, and its probe's near end
        // becomes an edge: no band that is copied from reaches its footprint.
        const CaptionGlyphs::Placed &c = scene.characters[i];
        const int probeFrom = int(std::floor(c.x * ratio)) + offset.x() - height / 2;
        const int probeTo = int(std::ceil((c.x + c.advance) * ratio)) + offset.x() + height / 2;
        if (probeFrom >= right || probeTo <= left) {
            edges.append(probeFrom >= right ? probeFrom : probeTo);
            continue;
        }
        const auto span = footprint(scene, i);
        if (!span)
            return false;
        if (span->first >= span->second)
            continue;
        reaching[i] = *span;
        edges.append(span->first);
        edges.append(span->second);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // Device pixels from here on, exactly. The painter is put back as it was by
    // hand: saving all of its state costs more than the copy it is for.
    const QTransform world = painter.worldTransform();
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setWorldTransform(device.inverted() * world);
    if (!painter.deviceTransform().isIdentity()) {
        painter.setWorldTransform(world);
        return false;
    }
    // The area's pixels are those of the characters whose footprints reach it:
    // kept as one strip, they are painted with one copy. Strips of the whole
    // label, painted when its size changes, are not kept.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < reaching.size(); ++i) {
        if (reaching[i].first < reaching[i].second && reaching[i].first < right && reaching[i].second > left) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    const Spot key = spotOf(scene, first, last, left, right);
    auto found = strips.constFind(key);
    QImage shown = found != strips.cend() ? *found : strip(scene, edges, reaching, left, right);
    if (found == strips.cend() && 2 * (right - left) <= painter.device()->width() * ratio) {
        keptBytes += shown.sizeInBytes();
        strips.insert(key, shown);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(left, offset.y()), shown);
    painter.setCompositionMode(mode);
    painter.setWorldTransform(world);
    return true;
}

// Characters `first` to `last` (none when `first` is negative) at their place,
// on the device columns [left, right).
CaptionTiles::Spot CaptionTiles::spotOf(const CaptionScene &scene, qsizetype first, qsizetype last, int left,
                                        int right)
{
    Spot spot {QString(), 0, 0, left, right};
    if (first < 0)
        return spot;
    for (qsizetype i = first; i <= last; ++i)
        spot.characters += scene.characters[i].character;
    spot.x = scene.characters[first].x;
    spot.outlineX = scene.outline ? scene.outlineX[first] : 0;
    return spot;
}

// The device columns [left, right) of the label: the background, and where
// characters reach, the bands of them.
QImage CaptionTiles::strip(const CaptionScene &scene, const Edges &edges, const Spans &reaching, int left, int right)
{
    QImage image(right - left, context.height, context.format);
    image.fill(scene.background);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (qsizetype e = 0; e + 1 < edges.size(); ++e) {
        const int from = edges[e], to = edges[e + 1];
        if (to <= left || from >= right)
            continue;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < reaching.size(); ++i) {
            if (reaching[i].first <= from && reaching[i].second >= to) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        // No character reaches it: the background.
        if (first < 0)
            continue;
        const Spot key = spotOf(scene, first, last, from, to);
        auto found = bands.constFind(key);
        if (found == bands.cend()) {
            QImage image = band(scene, first, last, from, to);
            keptBytes += image.sizeInBytes();
            found = bands.insert(key, std::move(image));
        }
        const int shownFrom = std::max(from, left), shownTo = std::min(to, right);
        painter.drawImage(QPoint(shownFrom - left, 0), *found, QRect(shownFrom - from, 0, shownTo - shownFrom, context.height));
    }
    return image;
}

// The device columns that character `i` can touch: those its glyph covers drawn
// alone in white on black (the least coverage shows there), and with an outline,
// those the pen reaches around the outline's curves (their control points bound
// them), and a column more for its smoothed edge.
std::optional<std::pair<int, int>> CaptionTiles::footprint(const CaptionScene &scene, qsizetype i)
{
    const CaptionGlyphs::Placed &c = scene.characters[i];
    const Place key {c.character.unicode(), c.x, scene.outline ? scene.outlineX[i] : 0};
    const auto found = footprints.constFind(key);
    if (found != footprints.cend())
        return *found;
    // Half as far again as the label is high on either side: a glyph that reaches
    // further is left to the usual drawing.
    const int ratio = context.ratio;
    const int from = int(std::floor(c.x * ratio)) + context.offset.x() - context.height / 2;
    const int to = int(std::ceil((c.x + c.advance) * ratio)) + context.offset.x() + context.height / 2;
    QImage probe(to - from, context.height, context.format);
    probe.fill(Qt::black);
    {
        QPainter painter(&probe);
        painter.setTransform(QTransform(ratio, 0, 0, ratio, context.offset.x() - from, 0));
        drawGlyphs(painter, scene, i, i, Qt::white);
    }
    const int width = probe.width();
    const QRgb black = probe.pixel(0, 0);
    const QList<QRgb> blank(width, black);
    int inkFrom = width, inkTo = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
        if (std::equal(row, row + width, blank.cbegin()))
            continue;
        int x = 0;
        while (x < inkFrom && row[x] == black)
            ++x;
        inkFrom = std::min(inkFrom, x);
        x = width - 1;
        while (x > inkTo && row[x] == black)
            --x;
        inkTo = std::max(inkTo, x);
    }
    std::optional<std::pair<int, int>> span;
    if (inkTo < 0)
        span = std::pair(0, 0); // a space: nothing
    else if (inkFrom > 0 && inkTo < width - 1)
        span = std::pair(from + inkFrom, from + inkTo + 1);
    if (span && scene.outline) {
        const QRectF bounds = outlineOf(scene, i).controlPointRect();
        if (!bounds.isEmpty()) {
            const qreal pen = scene.outline->widthF() / 2;
            const int left = int(std::floor((bounds.left() - pen) * ratio)) + context.offset.x() - 1;
            const int right = int(std::ceil((bounds.right() + pen) * ratio)) + context.offset.x() + 1;
            span = span->first < span->second ? std::pair(std::min(left, span->first), std::max(right, span->second))
                                              : std::pair(left, right);
            if (span->first < from || span->second > to)
                span.reset();
        }
    }
    keptBytes += 64;
    footprints.insert(key, span);
    return span;
}

QImage CaptionTiles::band(const CaptionScene &scene, qsizetype first, qsizetype last, int left, int right)
{
    QImage image(right - left, context.height, context.format);
    image.fill(scene.background);
    QPainter painter(&image);
    painter.setTransform(QTransform(context.ratio, 0, 0, context.ratio, context.offset.x() - left, 0));
    render(painter, scene, first, last);
    return image;
}

// Filled as well as stroked: a font engine that draws a glyph's edge further
// inside than the pen reaches (Windows' does, by almost three pixels) would
// leave a rim of the background between the digit and its outline. Filled in
// whole pixels only: along the path the pen covers every pixel anyway.
void CaptionTiles::drawOutline(QPainter &painter, const QPainterPath &strokes, const QPen &pen, bool smooth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(strokes, pen.color());
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.strokePath(strokes, pen);
    painter.restore();
}

// Characters `first` to `last` as the label draws them, the outline under all
// of them first.
void CaptionTiles::render(QPainter &painter, const CaptionScene &scene, qsizetype first, qsizetype last)
{
    if (scene.outline) {
        QPainterPath strokes;
        for (qsizetype i = first; i <= last; ++i)
            strokes.addPath(outlineOf(scene, i));
        drawOutline(painter, strokes, *scene.outline, scene.smoothOutline);
    }
    drawGlyphs(painter, scene, first, last, scene.pen);
}

void CaptionTiles::drawGlyphs(QPainter &painter, const CaptionScene &scene, qsizetype first, qsizetype last,
                              const QColor &pen)
{
    painter.setPen(pen);
    for (qsizetype i = first; i <= last; ++i) {
        for (const QGlyphRun &run : scene.characters[i].runs)
            painter.drawGlyphRun(scene.characters[i].runsAt, run);
    }
}

// A character's letter as QPainterPath::addText puts it in the whole caption's
// path: its glyph's outline at its place on the line, the same numbers exactly.
QPainterPath CaptionTiles::outlineOf(const CaptionScene &scene, qsizetype i)
{
    const Place key {scene.characters[i].character.unicode(), 0, scene.outlineX[i]};
    auto found = outlines.constFind(key);
    if (found == outlines.cend()) {
        QPainterPath path;
        path.addText(QPointF(scene.outlineX[i], scene.outlineBaseline), scene.outlineFont,
                     QString(scene.characters[i].character));
        keptBytes += path.elementCount() * qsizetype(sizeof(QPainterPath::Element));
        found = outlines.insert(key, path);
    }
    return *found;
}
