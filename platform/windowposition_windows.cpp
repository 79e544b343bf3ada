#include "windowposition.h"

#include <QWidget>

namespace Platform {

// Qt follows the window's moves synchronously here.
QPoint screenPosition(const QWidget *window)
{
    return window->pos();
}

} // namespace Platform
