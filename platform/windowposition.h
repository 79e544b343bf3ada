#pragma once

#include <QPoint>

class QWidget;

namespace Platform {

// Where the window's top-left corner really is on the screen, in the same
// device-independent pixels as QWidget::move(). Qt's own idea can lag behind a
// reparenting window manager that moves the window after mapping.
QPoint screenPosition(const QWidget *window);

} // namespace Platform
