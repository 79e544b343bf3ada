#include "devicepixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where the screen lies in device pixels: its origin, and its size scaled up.
QRect deviceGeometry(const QScreen *screen)
{
    const QRect geometry = screen->geometry();
    const QSizeF size = QSizeF(geometry.size()) * screen->devicePixelRatio();
    return QRect(geometry.topLeft(), QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
}

// How far a point lies outside a rectangle, in the rectangle's own pixels.
int distance(const QRect &rect, const QPoint &point)
{
    const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx + dy;
}

// The screen a point lies on, or the nearest one: in Qt's coordinates, screens
// scaled above 1 leave gaps between them, and the pointer crosses them in one
// step.
template<typename Geometry>
const QScreen *screenNearest(const QPoint &point, Geometry geometry)
{
    const QScreen *nearest = QGuiApplication::primaryScreen();
    int best = std::numeric_limits<int>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const int d = distance(geometry(screen), point);
        if (d < best) {
            best = d;
            nearest = screen;
        }
    }
    return nearest;
}

} // namespace

namespace Platform {

QPointF toDevicePixels(const QPointF &point)
{
    const QScreen *screen = screenNearest(point.toPoint(), [](const QScreen *s) { return s->geometry(); });
    if (!screen)
        return point;
    const QPointF origin = screen->geometry().topLeft();
    return origin + (point - origin) * screen->devicePixelRatio();
}

QPoint fromDevicePixels(const QPoint &device)
{
    const QScreen *screen = screenNearest(device, deviceGeometry);
    return screen ? fromDevicePixels(device, screen) : device;
}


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
