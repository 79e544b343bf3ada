#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

class QScreen;

namespace Platform {

// The X server and Windows count device pixels; Qt places windows in
// device-independent ones. A screen keeps its origin in both and scales only the
// distance from it, so a point converts by the scale of the screen it lies on.
QPoint fromDevicePixels(const QPoint &device, const QScreen *screen);

// A point of the desktop in device pixels, and back, by the scale of the
// screen it lies on, or of the nearest one where it lies between screens.
QPointF toDevicePixels(const QPointF &point);
QPoint fromDevicePixels(const QPoint &device);

// A rectangle of the desktop in device pixels, converted by the scale of the
// screen its centre lies on (unchanged when it lies on none).
QRect fromDevicePixels(const QRect &device);

} // namespace Platform
