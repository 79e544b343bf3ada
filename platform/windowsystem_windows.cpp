#include "platform.h"
#include "qtmask.h"

#include <QGuiApplication>
#include <QWindow>
#include <QWidget>

#include <windows.h>

namespace {

// Only Qt's own Windows platform has native windows; on another one (offscreen,
// for the tests) Qt's portable means stand in.
bool nativeWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

} // namespace

namespace Platform {

Qt::WindowType desktopClockWindowType()
{
    return Qt::Tool;
}

// A tool window has no taskbar button and no place in Alt+Tab; Qt::Tool asks Qt
// for one, and this makes sure no app-window style brings the button back.
void applyDesktopClockHints(QWidget *window)
{
    if (!nativeWindows())
        return;
    const auto hwnd = HWND(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const LONG_PTR wanted = (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW);
    if (wanted != style)
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
}

// A window shown without activation takes no focus on Windows.
bool refuseFocusOnMap(QWidget *) { return false; }

void takeInputAgain(QWidget *) {}

void keepOnTop(QWidget *window)
{
    if (!nativeWindows() || !window->isVisible())
        return;
    SetWindowPos(HWND(window->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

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

// Qt keeps a frameless window layered only while its opacity is below 1, and
// takes the layered style away at its next paint otherwise. This one is below 1
// for Qt and still 255 of 255 once Qt rounds it, so nothing shows through the
// digits themselves.
constexpr qreal layeredButOpaque = 0.999;
} // namespace

// Window regions are in device pixels already; the system owns a region once set.
bool setWindowShape(QWidget *window, ShapeKind, const std::optional<QRegion> &devicePixels)
{
    if (!nativeWindows()) {
        setQtMask(window, devicePixels);
        return true;
    }
    SetWindowRgn(HWND(window->winId()), devicePixels ? toRegion(*devicePixels) : nullptr, TRUE);
    return true;
}

// The colour key keeps the window whole, so nothing is ever shown anew here.
void setWindowFill(QWidget *, const std::optional<QColor> &) {}

bool hasColourKey() { return nativeWindows(); }

bool setColourKey(QWidget *window, const std::optional<QColor> &key)
{
    if (!nativeWindows())
        return false;
    if (!key) {
        window->setWindowOpacity(1);
        return true;
    }
    window->setWindowOpacity(layeredButOpaque);
    const auto hwnd = HWND(window->winId());
    const COLORREF wanted = RGB(key->red(), key->green(), key->blue());
    // Called on every change of the caption: the same key again is no news.
    COLORREF current = 0;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(hwnd, &current, nullptr, &flags) && (flags & LWA_COLORKEY)
        && current == wanted) {
        return true;
    }
    return SetLayeredWindowAttributes(hwnd, wanted, 255, LWA_COLORKEY | LWA_ALPHA);
}

// Qt makes such a window layered and transparent (WS_EX_LAYERED |
// WS_EX_TRANSPARENT), which keeps the colour key above.
bool setMouseThrough(QWidget *window, bool on)
{
    if (!nativeWindows())
        return false;
    window->winId();
    window->windowHandle()->setFlag(Qt::WindowTransparentForInput, on);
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
