/*
 * Converts device-pixel points and rectangles to Qt's coordinates by scaling distances from a
 * screen's origin, which is the same in both systems. A rectangle first finds its screen, then
 * converts two corners through the point version.
 */
#include "devicepixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// Where the screen lies in device pixels: its origin, and its size scaled up.
QRect deviceGeometry(const QScreen *screen)
{
    const QRect geometry = screen->geometry();
    const QSizeF size = QSizeF(geometry.size()) * screen->devicePixelRatio();
    return QRect(geometry.topLeft(), QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
}

} // namespace

namespace Platform {

QPoint fromDevicePixels(const QPoint &device, const QScreen *screen)
{
    const QPoint origin = screen->geometry().topLeft();
    // Only the offset is scaled: with origin (1920,0) and ratio 2, device (2120,100) becomes
    // (2020,50).
    const QPointF fromOrigin = QPointF(device - origin) / screen->devicePixelRatio();
    return origin + QPoint(int(std::lround(fromOrigin.x())), int(std::lround(fromOrigin.y())));
}

QRect fromDevicePixels(const QRect &device)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        // The centre decides, so a rectangle spanning two screens takes one ratio throughout.
        if (deviceGeometry(screen).contains(device.center())) {
            const QPoint topLeft = fromDevicePixels(device.topLeft(), screen);
            // The exclusive end is rounded, not the size, so rectangles sharing an edge on one
            // screen still meet.
            const QPoint end = fromDevicePixels(device.topLeft() + QPoint(device.width(), device.height()), screen);
            return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
        }
    }
    // A centre on no screen leaves the rectangle unscaled.
    return device;
}

} // namespace Platform
