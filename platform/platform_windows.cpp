#include "platform/platform.h"

#include <QWidget>

#include <windows.h>

namespace Platform {

// Qt::Tool windows already have no taskbar button on Windows.
void keepOffTaskbar(QWidget *) {}

// Window regions are always available.
bool supportsWindowShape() { return true; }

// Qt follows the window's moves synchronously here.
QPoint screenPosition(const QWidget *window)
{
    return window->pos();
}


} // namespace Platform
