#pragma once

#include <QRegion>

#include <optional>

class QWidget;

namespace Platform {

// Shapes the window with Qt's own mask, in Qt's device-independent pixels, where
// the window system's shapes cannot reach it (Wayland, Qt's offscreen platform).
// The shape comes in device pixels, as setWindowShape takes it.
void setQtMask(QWidget *window, const std::optional<QRegion> &devicePixels);

// The same, but on the native window alone, where the mask is the input region
// and nothing else (Wayland): a widget's mask clips its painting as well, so
// the pixels of a digit that left the mask would never be painted over again.
void setQtWindowMask(QWidget *window, const std::optional<QRegion> &devicePixels);

} // namespace Platform
