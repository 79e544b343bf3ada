#include "devicepixels.h"
#include "fullscreenwatch.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

namespace {

// The desktop itself fills its monitor, behind every window, and is never full
// screen in the sense that matters here: the shell's desktop, or the system's
// own desktop window, which is the foreground window when no program's is
// (under Wine whenever the focus is on a window that is not Windows').
bool isDesktop(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, int(std::size(name)));
    return window == GetDesktopWindow() || window == GetShellWindow() || wcscmp(name, L"Progman") == 0
           || wcscmp(name, L"WorkerW") == 0;
}

bool ownWindow(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// The monitor the foreground window fills, or an empty rectangle. Its client area decides, not its window rectangle: a maximized
// window's invisible borders reach past the monitor's edges.
QRect foregroundFullScreenArea()
{
    const HWND window = GetForegroundWindow();
    if (!window || IsIconic(window) || isDesktop(window) || ownWindow(window))
        return {};
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), &monitor))
        return {};
    RECT client {};
    GetClientRect(window, &client);
    POINT topLeft {client.left, client.top};
    POINT bottomRight {client.right, client.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    const RECT &m = monitor.rcMonitor;
    if (topLeft.x > m.left || topLeft.y > m.top || bottomRight.x < m.right || bottomRight.y < m.bottom)
        return {};
    return Platform::fromDevicePixels(QRect(QPoint(m.left, m.top), QPoint(m.right - 1, m.bottom - 1)));
}

} // namespace

namespace Platform {

FullScreenWatch::FullScreenWatch(QObject *parent)
    : QObject(parent)
    , area(foregroundFullScreenArea())
{
}

void FullScreenWatch::poll()
{
    setArea(foregroundFullScreenArea());
}

} // namespace Platform
