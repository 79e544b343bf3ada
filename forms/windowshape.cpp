#include "windowshape.h"

#include <QList>

QRegion OpaqueRegion(const QImage &picture, QRgb key)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb keyPixel = 0xFF000000 | key;
    // One rectangle per run of non-key pixels in each row: rows in order and runs
    // left to right is the banded form QRegion takes without sorting.
    QList<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && (row[x] | 0xFF000000) == keyPixel)
                ++x;
            const int start = x;
            while (x < image.width() && (row[x] | 0xFF000000) != keyPixel)
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}
