#include "captionshape.h"

#include "timelabel.h"

#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The label's pixels inside `deviceRect`, as coverage: only the caption is drawn,
// the way the label draws it, at the screen's resolution.
QImage renderCaption(const TimeLabel &label, const QRect &deviceRect, qreal ratio)
{
    QImage image(deviceRect.size(), QImage::Format_Alpha8);
    image.fill(0);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.translate(-QPointF(deviceRect.topLeft()) / ratio);
    label.drawCaption(painter);
    return image;
}

// The columns of the device pixels that the caption's characters from `first`
// to `last` may cover.
QRect spanOf(const TimeLabel &label, int first, int last, qreal ratio, int deviceHeight)
{
    const QRectF area = label.charactersArea(first, last);
    const int left = int(std::floor(area.left() * ratio));
    const int right = int(std::ceil(area.right() * ratio));
    return QRect(left, 0, right - left, deviceHeight);
}

// A cut-out label paints every pixel of the shape in full, so the shape takes
// the pixels a stroke covers at least half of (on a scaled screen glyphs come
// smoothed whatever the font asks); otherwise every pixel a stroke touches, and
// the smoothed edge blends.
int threshold(const TimeLabel &label)
{
    return label.isCutOut() ? 128 : 1;
}

// A row's runs of covered pixels, each [start, end).
using Runs = std::vector<std::pair<int, int>>;

void runsOf(const uchar *row, int width, int threshold, Runs &runs)
{
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && row[x] < threshold)
            ++x;
        const int start = x;
        while (x < width && row[x] >= threshold)
            ++x;
        if (x > start)
            runs.emplace_back(start, x);
    }
}

// Each row's runs with those of the `grow` rows above and below it, each
// widened by how far the pen reaches at that distance, merged. The pen takes
// the offsets with dx² + dy² <= grow² + 1: the whole square for one pixel, and
// the square without its corners for two, which keeps the outline round.
std::vector<Runs> grown(const std::vector<Runs> &rows, int grow, int width)
{
    std::vector<Runs> out(rows.size());
    Runs all;
    for (int y = 0; y < int(rows.size()); ++y) {
        all.clear();
        for (int dy = -grow; dy <= grow; ++dy) {
            if (y + dy < 0 || y + dy >= int(rows.size()))
                continue;
            const int reach = int(std::sqrt(grow * grow + 1 - dy * dy));
            for (const auto &[start, end] : rows[y + dy])
                all.emplace_back(std::max(0, start - reach), std::min(width, end + reach));
        }
        std::sort(all.begin(), all.end());
        for (const auto &run : all) {
            if (!out[y].empty() && run.first <= out[y].back().second)
                out[y].back().second = std::max(out[y].back().second, run.second);
            else
                out[y].push_back(run);
        }
    }
    return out;
}

// Every row's runs of pixels covered at least `threshold`.
std::vector<Runs> runsOf(const QImage &coverage, int threshold)
{
    std::vector<Runs> rows(coverage.height());
    for (int y = 0; y < coverage.height(); ++y)
        runsOf(coverage.constScanLine(y), coverage.width(), threshold, rows[y]);
    return rows;
}

// One rectangle per run, moved by `offset`: rows in order and runs left to
// right is the banded form QRegion takes without sorting.
void appendRects(QList<QRect> &rects, int y, const Runs &runs, QPoint offset)
{
    for (const auto &[start, end] : runs)
        rects.append(QRect(start + offset.x(), y + offset.y(), end - start, 1));
}

QRegion regionOf(const std::vector<Runs> &rows, QPoint offset)
{
    QList<QRect> rects;
    for (int y = 0; y < int(rows.size()); ++y)
        appendRects(rects, y, rows[y], offset);
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

} // namespace

std::optional<QRegion> CaptionShape::update(const TimeLabel &label, qreal ratio)
{
    const QSize device(int(std::lround(label.width() * ratio)), int(std::lround(label.height() * ratio)));
    const int outline = label.outlinePixels(ratio);
    const Source now {label.text(), {label.font(), label.isCutOut(), device, ratio, label.captionAdvance(), outline}};
    if (built == now)
        return std::nullopt;

    const QRect all(QPoint(), device);
    const auto changed = built && built->look == now.look ? differingCharacters(built->text, now.text)
                                                          : std::nullopt;
    built = now;
    outlined = outline > 0;
    // The strokes and the shape within `area`. An outline reaches its width beyond
    // the strokes, so the strokes are drawn that much wider than the area.
    const auto pixelsIn = [&](const QRect &area, QRegion &strokesThere, QRegion &shapeThere) {
        const QRect drawn = area.adjusted(-outline, 0, outline, 0).intersected(all);
        const QImage coverage = renderCaption(label, drawn, ratio);
        if (!outlined) {
            strokesThere = shapeThere = coveredPixels(coverage, drawn.topLeft(), threshold(label));
            return;
        }
        const std::vector<Runs> strokeRuns = runsOf(coverage, threshold(label));
        strokesThere = regionOf(strokeRuns, drawn.topLeft());
        shapeThere = regionOf(grown(strokeRuns, outline, coverage.width()), drawn.topLeft());
        if (drawn != area) {
            strokesThere = strokesThere.intersected(area);
            shapeThere = shapeThere.intersected(area);
        }
    };
    QRegion strokesNow, shapeNow;
    if (!changed) {
        pixelsIn(all, strokesNow, shape);
        strokePixels = outlined ? strokesNow : QRegion();
        return shape;
    }

    // The same look, width and number of characters, so the same places: only
    // the characters that differ need drawing. A clock's caption changes at its end.
    const QRect span = spanOf(label, changed->first, changed->second, ratio, device.height()).intersected(all);
    pixelsIn(span, strokesNow, shapeNow);
    shape = shape.subtracted(span).united(shapeNow);
    if (outlined)
        strokePixels = strokePixels.subtracted(span).united(strokesNow);
    return shape;
}

QRegion coveredPixels(const QImage &coverage, QPoint offset, int threshold)
{
    // Row by row into one list: no list of runs for every row.
    QList<QRect> rects;
    Runs runs;
    for (int y = 0; y < coverage.height(); ++y) {
        runsOf(coverage.constScanLine(y), coverage.width(), threshold, runs);
        appendRects(rects, y, runs, offset);
    }
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}
