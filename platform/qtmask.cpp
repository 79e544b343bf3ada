#include "qtmask.h"

#include <QTransform>
#include <QWidget>
#include <QWindow>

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

void setQtWindowMask(QWidget *window, const std::optional<QRegion> &devicePixels)
{
    QWindow *handle = window->windowHandle();
    if (!handle) { // not shown yet: the widget hands its mask on at creation
        setQtMask(window, devicePixels);
        return;
    }
    if (!window->mask().isEmpty())
        window->clearMask();
    // Qt gives the surface the window's mask again whenever it makes a new one.
    handle->setMask(devicePixels ? toLogical(*devicePixels, window) : QRegion());
}

} // namespace Platform
