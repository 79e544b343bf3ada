#include "platform.h"
#include "shared_x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

namespace {

using namespace Platform::X11;

// xcompmgr makes a window's drop shadow when the window manager first sizes the
// window's frame, before the map tells it that the frame has an alpha channel,
// which it draws no shadow for; and it keeps that shadow until the frame's size
// changes. A see-through clock started under it would sit on a dark box. So a
// window mapped while a compositor runs changes its size by a step and back,
// once: the window manager handles the request after it has mapped the frame.
class ShadowReset : public QAbstractNativeEventFilter
{
public:
    static void afterMap(xcb_connection_t *c, xcb_window_t w)
    {
        static ShadowReset reset(c);
        if (std::find(reset.waiting.begin(), reset.waiting.end(), w) == reset.waiting.end())
            reset.waiting.push_back(w);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (xcbEventCode(type, message) != XCB_MAP_NOTIFY)
            return false;
        const xcb_window_t w = static_cast<const xcb_map_notify_event_t *>(message)->window;
        if (std::erase(waiting, w) == 0)
            return false;
        if (Platform::compositorRunning())
            nudgeSize(w);
        return false; // Qt follows the map for itself
    }

private:
    explicit ShadowReset(xcb_connection_t *c) : c(c) { qApp->installNativeEventFilter(this); }

    void nudgeSize(xcb_window_t w)
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!geometry)
            return;
        const uint32_t mask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        const uint32_t wider[] = {geometry->width + widthIncrement(w), geometry->height};
        const uint32_t same[] = {geometry->width, geometry->height};
        free(geometry);
        xcb_configure_window(c, w, mask, wider);
        xcb_configure_window(c, w, mask, same);
        xcb_flush(c);
    }

    // The step the window manager sizes the window in: Qt asks for steps of the
    // scale factor, so that the window keeps a whole number of its own pixels.
    uint32_t widthIncrement(xcb_window_t w)
    {
        constexpr uint32_t resizeIncrementGiven = 1 << 6; // PResizeInc
        constexpr int flags = 0, widthInc = 9;
        auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
        uint32_t step = 1;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 * (widthInc + 1)) {
            const auto *hints = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            if ((hints[flags] & resizeIncrementGiven) && hints[widthInc] > 0)
                step = hints[widthInc];
        }
        free(reply);
        return step;
    }

    xcb_connection_t *c;
    std::vector<xcb_window_t> waiting;
};

} // namespace

namespace Platform::X11 {

void resetShadowAfterMap(xcb_connection_t *c, xcb_window_t w)
{
    ShadowReset::afterMap(c, w);
}

} // namespace Platform::X11
