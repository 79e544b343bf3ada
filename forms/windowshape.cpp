#include "windowshape.h"

#include "timelabel.h"

#include <QList>
#include <QPainter>

#include <cmath>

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

} // namespace

std::optional<QRegion> CaptionShape::update(const TimeLabel &label, qreal ratio)
{
    const QSize device(int(std::lround(label.width() * ratio)), int(std::lround(label.height() * ratio)));
    const Source now {label.text(), {label.font(), label.isCutOut(), device, ratio, label.captionAdvance()}};
    if (built == now)
        return std::nullopt;

    const QRect all(QPoint(), device);
    const auto changed = built && built->look == now.look ? DifferingCharacters(built->text, now.text)
                                                          : std::nullopt;
    built = now;
    if (!changed) {
        shape = CoveredPixels(renderCaption(label, all, ratio), {}, threshold(label));
        return shape;
    }

    // The same look, width and number of characters, so the same places: only
    // the characters that differ need drawing. A clock's caption changes at its end.
    const QRect span = spanOf(label, changed->first, changed->second, ratio, device.height()).intersected(all);
    shape = shape.subtracted(span).united(
        CoveredPixels(renderCaption(label, span, ratio), span.topLeft(), threshold(label)));
    return shape;
}

QRegion CoveredPixels(const QImage &coverage, QPoint offset, int threshold)
{
    // One rectangle per run of covered pixels in each row: rows in order and runs
    // left to right is the banded form QRegion takes without sorting.
    QList<QRect> runs;
    const int width = coverage.width();
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        int x = 0;
        while (x < width) {
            while (x < width && row[x] < threshold)
                ++x;
            const int start = x;
            while (x < width && row[x] >= threshold)
                ++x;
            if (x > start)
                runs.append(QRect(start + offset.x(), y + offset.y(), x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}
