#include "platform.h"

#include <QWidget>

#include <windows.h>

namespace Platform {

// Qt::Tool windows already have no taskbar button on Windows, and a desktop
// shows every window on every virtual desktop unless told otherwise.
void applyDesktopClockHints(QWidget *) {}

// The desktop window manager composes every window since Windows 8.
bool compositorRunning() { return true; }

namespace {
HRGN toRegion(const QRegion &devicePixels)
{
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (const QRect &r : devicePixels) {
        HRGN part = CreateRectRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
    }
    return result;
}
} // namespace

// Window regions are in device pixels already; the system owns a region once set.
bool setWindowShape(QWidget *window, const std::optional<QRegion> &devicePixels)
{
    SetWindowRgn(HWND(window->winId()), devicePixels ? toRegion(*devicePixels) : nullptr, TRUE);
    return true;
}

bool changeWindowShape(QWidget *window, const QRegion &removed, const QRegion &added)
{
    const auto hwnd = HWND(window->winId());
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(hwnd, current) == ERROR) {
        DeleteObject(current);
        return false;
    }
    HRGN cut = toRegion(removed);
    HRGN add = toRegion(added);
    CombineRgn(current, current, cut, RGN_DIFF);
    CombineRgn(current, current, add, RGN_OR);
    DeleteObject(cut);
    DeleteObject(add);
    SetWindowRgn(hwnd, current, TRUE);
    return true;
}

// Qt follows the window's moves synchronously here.
QPoint screenPosition(const QWidget *window)
{
    return window->pos();
}

// Windows has one way to its desktop.
void chooseDisplayConnection() {}

// Windows always has its desktop.
QString displayProblem() { return {}; }


} // namespace Platform
