#include "desktophints.h"
#include "shared_windows.h"

#include <QWidget>

#include <windows.h>

namespace Platform {

Qt::WindowType desktopClockWindowType()
{
    return Qt::Tool;
}

// A tool window has no taskbar button and no place in Alt+Tab; Qt::Tool asks Qt
// for one, and this makes sure no app-window style brings the button back.
void applyDesktopClockHints(QWidget *window)
{
    if (!Windows::nativeWindows())
        return;
    const auto hwnd = HWND(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const LONG_PTR wanted = (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW);
    if (wanted != style)
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
}

void keepOnTop(QWidget *window)
{
    if (!Windows::nativeWindows() || !window->isVisible())
        return;
    SetWindowPos(HWND(window->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace Platform
