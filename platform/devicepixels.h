#pragma once

#include <QPoint>
#include <QRect>

class QScreen;

namespace Platform {

// The X server and Windows count device pixels; Qt places windows in
// device-independent ones. A screen keeps its origin in both and scales only the
// distance from it, so a point converts by the scale of the screen it lies on.
QPoint fromDevicePixels(const QPoint &device, const QScreen *screen);

// A rectangle of the desktop in device pixels, converted by the scale of the
// screen its centre lies on (unchanged when it lies on none).
QRect fromDevicePixels(const QRect &device);

} // namespace Platform
