#include "platform.h"

#include <QWidget>

#include <windows.h>

namespace Platform {

// Qt::Tool windows already have no taskbar button on Windows, and a desktop
// shows every window on every virtual desktop unless told otherwise.
void keepOnEveryWorkspaceOffTaskbar(QWidget *) {}

// Window regions are always available.
bool supportsWindowShape() { return true; }

// Qt follows the window's moves synchronously here.
QPoint screenPosition(const QWidget *window)
{
    return window->pos();
}

// Windows always has its desktop.
QString displayProblem() { return {}; }


} // namespace Platform
