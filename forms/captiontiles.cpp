#include "captiontiles.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What the bands and footprints of one look may take before they are all
// forgotten: at the sizes a clock is shown, a day's worth of its characters.
constexpr qsizetype bandBudget = 4 << 20;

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
    Context now {target.format(), int(ratio), offset, height, scene.font, scene.dpi,
                 scene.background.rgba(), scene.pen.rgba(), scene.outline, scene.smoothOutline,
                 scene.outline ? scene.outlineFont : QFont(), scene.outline ? scene.outlineBaseline : 0,
                 scene.characters.first().runsAt.y()};
    if (!(now == context) || keptBytes > bandBudget) {
        context = std::move(now);
        footprints.clear();
        bands.clear();
        outlines.clear();
        keptBytes = 0;
    }

    const QRectF area = device.mapRect(QRectF(dirty));
    const int left = int(std::floor(area.left()));
    const int right = int(std::ceil(area.right()));
    if (right <= left)
        return true;
    // Every footprint that reaches the area, and the band edges they make.
    QList<std::pair<int, int>> reaching(scene.characters.size(), {0, 0});
    QList<int> edges {left, right};
    for (qsizetype i = 0; i < scene.characters.size(); ++i) {
        const auto span = footprint(scene, i);
        if (!span)
            return false;
        if (span->first >= right || span->second <= left || span->first >= span->second)
            continue;
        reaching[i] = *span;
        edges << std::clamp(span->first, left, right) << std::clamp(span->second, left, right);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    painter.save();
    // Device pixels from here on, exactly.
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    if (!painter.deviceTransform().isIdentity()) {
        painter.restore();
        return false;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (qsizetype e = 0; e + 1 < edges.size(); ++e) {
        const int from = edges[e], to = edges[e + 1];
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < reaching.size(); ++i) {
            if (reaching[i].first <= from && reaching[i].second >= to) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0) {
            painter.fillRect(QRect(from, offset.y(), to - from, height), scene.background);
            continue;
        }
        Spot key {QString(), 0, 0, from, to};
        for (qsizetype i = first; i <= last; ++i)
            key.characters += scene.characters[i].character;
        key.x = scene.characters[first].x;
        key.outlineX = scene.outline ? scene.outlineX[first] : 0;
        auto found = bands.constFind(key);
        if (found == bands.cend()) {
            QImage image = band(scene, first, last, from, to);
            keptBytes += image.sizeInBytes();
            found = bands.insert(key, std::move(image));
        }
        painter.drawImage(QPoint(from, offset.y()), *found);
    }
    painter.restore();
    return true;
}

// The device columns that character `i` touches drawn alone, in white on black,
// with a column more on either side.
std::optional<std::pair<int, int>> CaptionTiles::footprint(const CaptionScene &scene, qsizetype i)
{
    const CaptionGlyphs::Placed &c = scene.characters[i];
    const Place key {c.character.unicode(), c.x, scene.outline ? scene.outlineX[i] : 0};
    const auto found = footprints.constFind(key);
    if (found != footprints.cend())
        return *found;
    // Half as far again as the label is high on either side: a glyph that reaches
    // further is left to the usual drawing.
    const qreal start = std::min(c.x, key.outlineX), end = std::max(c.x, key.outlineX) + c.advance;
    const int from = int(std::floor(start * context.ratio)) + context.offset.x() - context.height / 2;
    const int to = int(std::ceil(end * context.ratio)) + context.offset.x() + context.height / 2;
    QImage probe(to - from, context.height, context.format);
    probe.fill(Qt::black);
    {
        QPainter painter(&probe);
        painter.setTransform(QTransform(context.ratio, 0, 0, context.ratio, context.offset.x() - from, 0));
        CaptionScene white = scene;
        white.pen = Qt::white;
        if (white.outline)
            white.outline->setColor(Qt::white);
        render(painter, white, i, i);
    }
    const QRgb black = probe.pixel(0, 0);
    const int width = probe.width();
    int inkFrom = width, inkTo = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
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
    else if (inkFrom > 0 && inkTo < probe.width() - 1)
        span = std::pair(from + inkFrom - 1, from + inkTo + 2);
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

// Characters `first` to `last` as the label draws them, the outline under all
// of them first.
void CaptionTiles::render(QPainter &painter, const CaptionScene &scene, qsizetype first, qsizetype last)
{
    if (scene.outline) {
        QPainterPath strokes;
        for (qsizetype i = first; i <= last; ++i)
            strokes.addPath(outlineOf(scene, i));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, scene.smoothOutline);
        painter.strokePath(strokes, *scene.outline);
        painter.restore();
    }
    painter.setPen(scene.pen);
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
