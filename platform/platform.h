#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// The few services the clock needs from the operating system or window system
// that Qt does not offer portably.
namespace Platform {

// Keeps the window off the taskbar and pager. Call it before the window is mapped
// and again whenever the native window is re-created; Qt::Tool alone does not
// do this on X11.
void keepOffTaskbar(QWidget *window);

// Whether windows can be given a shape, which is how see-through pixels let the
// desktop and the mouse through. Without it the clock stays opaque.
bool supportsWindowShape();

// Where the window's top-left corner really is on the screen. Qt's own idea can
// lag behind a reparenting window manager that moves the window after mapping.
QPoint screenPosition(const QWidget *window);

} // namespace Platform
