#include "platform.h"
#include "shared_x11.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace Platform {

QPoint screenPosition(const QWidget *window)
{
    xcb_connection_t *c = X11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle())
        return window->pos();
    auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->winId()), X11::rootWindow(c), 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return window->pos();
    const QPoint device(reply->dst_x, reply->dst_y);
    free(reply);
    // The X server counts device pixels; Qt places windows in device-independent
    // ones. A screen keeps its origin in both and scales only the distance from it.
    const QScreen *screen = window->windowHandle()->screen();
    const QPoint origin = screen->geometry().topLeft();
    const QPointF fromOrigin = QPointF(device - origin) / screen->devicePixelRatio();
    return origin + QPoint(int(std::lround(fromOrigin.x())), int(std::lround(fromOrigin.y())));
}

} // namespace Platform
