/*
 * Asks the X server, in one blocking round trip, where the window's own (0, 0) lies on the root
 * window, and falls back to Qt's position when it cannot.
 */
#include "devicepixels.h"
#include "windowposition.h"
#include "shared_x11.h"

#include <QWidget>
#include <QWindow>

namespace Platform {

QPoint screenPosition(const QWidget *window)
{
    xcb_connection_t *c = X11::connection();
    // Tested before winId(), which would create a native window for a widget that has none yet.
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle())
        return window->pos();
    auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->winId()), X11::rootWindow(c), 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return window->pos();
    const QPoint device(reply->dst_x, reply->dst_y);
    // xcb hands the reply over to the caller, so it is freed once the coordinates are copied.
    free(reply);
    return fromDevicePixels(device, window->windowHandle()->screen());
}

} // namespace Platform
