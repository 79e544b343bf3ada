#include "compositorwatch.h"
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
// The way back is asked for only once the step has been taken: a busy window
// manager that finds both requests waiting merges them into the last, which
// changes nothing, and the shadow would stay.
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
        const uint8_t code = xcbEventCode(type, message);
        if (code == XCB_MAP_NOTIFY) {
            const xcb_window_t w = static_cast<const xcb_map_notify_event_t *>(message)->window;
            if (std::erase(waiting, w) > 0 && Platform::compositorRunning())
                stepWider(w);
        } else if (code == XCB_CONFIGURE_NOTIFY) {
            const auto *configured = static_cast<const xcb_configure_notify_event_t *>(message);
            const auto stepped = std::find_if(widened.begin(), widened.end(),
                                              [&](const Widened &x) { return x.window == configured->window; });
            // Once the step is taken, back; a size from anyone else overtakes it.
            if (stepped != widened.end() && configured->width != stepped->size[0]) {
                if (configured->width == stepped->widerWidth)
                    resize(stepped->window, stepped->size);
                widened.erase(stepped);
            }
        }
        return false; // Qt follows the map and the size for itself
    }

private:
    explicit ShadowReset(xcb_connection_t *c) : c(c) { qApp->installNativeEventFilter(this); }

    // A window asked to be one step wider than the size it goes back to.
    struct Widened
    {
        xcb_window_t window;
        uint32_t size[2];
        uint32_t widerWidth;
    };

    void stepWider(xcb_window_t w)
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!geometry)
            return;
        const uint32_t wider[] = {geometry->width + widthIncrement(w), geometry->height};
        widened.push_back({w, {geometry->width, geometry->height}, wider[0]});
        free(geometry);
        resize(w, wider);
    }

    void resize(xcb_window_t w, const uint32_t size[2])
    {
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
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
    std::vector<Widened> widened;
};

} // namespace

namespace Platform::X11 {

void resetShadowAfterMap(xcb_connection_t *c, xcb_window_t w)
{
    ShadowReset::afterMap(c, w);
}

} // namespace Platform::X11
