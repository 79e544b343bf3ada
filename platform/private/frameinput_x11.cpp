#include "frameinput_x11.h"
#include "shared_x11.h"
#include "windowmanager_x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>

namespace {

using namespace Platform::X11;

// The window's ancestor that is a child of the root: the window manager's
// frame; none when the window stands on the root itself.
xcb_window_t topLevelFrame(xcb_connection_t *c, xcb_window_t w)
{
    const xcb_window_t root = rootWindow(c);
    xcb_window_t at = w;
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        if (!tree)
            return XCB_NONE;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root || parent == XCB_NONE)
            return at == w ? XCB_NONE : at;
        at = parent;
    }
}

} // namespace

namespace Platform::X11 {

FrameInput::FrameInput(xcb_connection_t *c, QWidget *window) : c(c), window(window)
{
    qApp->installNativeEventFilter(this);
}

FrameInput::~FrameInput()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

void FrameInput::shapeChanged(bool bounding, bool set)
{
    (bounding ? boundingSet : inputSet) = set;
    copyToFrame();
}

bool FrameInput::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    const uint8_t code = xcbEventCode(type, message);
    const auto own = xcb_window_t(window->internalWinId());
    if (code == XCB_MAP_NOTIFY && static_cast<const xcb_map_notify_event_t *>(message)->window == own) {
        frame = isMinimalWindowManager(c) ? topLevelFrame(c, own) : XCB_NONE;
        copyToFrame();
    } else if (code == XCB_CONFIGURE_NOTIFY && frame != XCB_NONE) {
        // The window moved inside its frame or changed its size: the copy
        // follows its place there. What the window manager sends of the
        // frame's own moves (a drag) changes nothing here, and comes marked
        // as sent.
        const auto *configured = static_cast<const xcb_configure_notify_event_t *>(message);
        if (configured->window == own && !(configured->response_type & 0x80))
            copyToFrame();
    }
    return false; // Qt follows the map and the size for itself
}

void FrameInput::copyToFrame()
{
    if (frame == XCB_NONE)
        return;
    const auto w = xcb_window_t(window->winId());
    if (!boundingSet && !inputSet) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, frame, 0, 0, XCB_NONE);
    } else {
        // The frame is gone when the window manager has let the window go.
        xcb_translate_coordinates_reply_t *at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, frame, 0, 0), nullptr);
        if (!at) {
            frame = XCB_NONE;
            return;
        }
        // What takes the mouse is where both shapes meet; an unset one is the whole window.
        xcb_shape_combine(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_BOUNDING, frame, at->dst_x,
                          at->dst_y, w);
        xcb_shape_combine(c, XCB_SHAPE_SO_INTERSECT, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_INPUT, frame, at->dst_x,
                          at->dst_y, w);
        free(at);
    }
    xcb_flush(c);
}

} // namespace Platform::X11
