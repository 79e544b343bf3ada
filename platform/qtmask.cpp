/*
 * Divides the shape by the window's current pixel ratio and sets the result as its mask.
 */
#include "qtmask.h"

#include <QTransform>
#include <QWidget>

namespace {

QRegion toLogical(const QRegion &devicePixels, const QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    // Ratio 2 halves every coordinate.
    return ratio == 1 ? devicePixels : QTransform::fromScale(1 / ratio, 1 / ratio).map(devicePixels);
}

} // namespace

namespace Platform {

void setQtMask(QWidget *window, const std::optional<QRegion> &devicePixels)
{
    // An empty region removes any earlier mask.
    window->setMask(devicePixels ? toLogical(*devicePixels, window) : QRegion());
}

} // namespace Platform
