#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// The few services the clock needs from the operating system or window system
// that Qt does not offer portably.
namespace Platform {

// Keeps the window off the taskbar and pager and shows it on every workspace, as
// a desktop clock belongs to the whole desktop. Call it before the window is
// mapped and again whenever the native window is re-created; Qt::Tool alone does
// neither on X11.
void keepOnEveryWorkspaceOffTaskbar(QWidget *window);

// Whether windows can be given a shape, which is how see-through pixels let the
// desktop and the mouse through. Without it the clock stays opaque.
bool supportsWindowShape();

// Where the window's top-left corner really is on the screen, in the same
// device-independent pixels as QWidget::move(). Qt's own idea can lag behind a
// reparenting window manager that moves the window after mapping.
QPoint screenPosition(const QWidget *window);

// Why the program cannot show a window at all (no display to connect to), as one
// line for the user; empty when it can. Asked before the application object is
// made, which would otherwise abort.
QString displayProblem();

} // namespace Platform
