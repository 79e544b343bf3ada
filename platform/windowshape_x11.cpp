#include "layershell.h"
#include "platform.h"
#include "qtmask.h"
#include "shared_x11.h"

#include <QList>
#include <QWidget>

#include <xcb/shape.h>

namespace {

using namespace Platform::X11;

bool hasShapeExtension(xcb_connection_t *c)
{
    static const bool present = [c] {
        const xcb_query_extension_reply_t *shape = xcb_get_extension_data(c, &xcb_shape_id);
        return shape && shape->present;
    }();
    return present;
}

// A region as the window's whole shape of a kind, in one request.
void setShape(xcb_connection_t *c, xcb_window_t w, xcb_shape_kind_t kind, const QRegion &region)
{
    QList<xcb_rectangle_t> rects;
    rects.reserve(region.rectCount() + 1);
    // Whether a shaped window inside the window manager's shaped frame is
    // wholly in view, the X server finds out by testing each of the window's
    // rectangles against all of the frame's, unless it meets one that is not in
    // view: so the shape starts with a pixel just above the window, which
    // shows nothing and settles it at once. Each change of the bounding shape
    // costs the server a fifth to a third less.
    if (kind == XCB_SHAPE_SK_BOUNDING)
        rects.append({0, -1, 1, 1});
    for (const QRect &r : region)
        rects.append({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // A region's rectangles come banded, rows top to bottom and left to right.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0,
                         uint32_t(rects.size()), rects.constData());
}

} // namespace

namespace Platform {

bool setWindowShape(QWidget *window, ShapeKind kind, const std::optional<QRegion> &devicePixels)
{
    xcb_connection_t *c = connection();
    if (!c) { // Wayland, or no screen at all
        // On Wayland Qt's mask is the input region alone, and an empty one is
        // "all of the window": no input at all is set by hand. A window not
        // shown yet has no surface; the face sets it again once it is shown.
        if (kind == ShapeKind::InputOnly && devicePixels && devicePixels->isEmpty() && onNativeWayland()) {
            setNoInput(window);
            return true;
        }
        if (onNativeWayland())
            setQtWindowMask(window, devicePixels);
        else
            setQtMask(window, devicePixels);
        return true;
    }
    if (!hasShapeExtension(c))
        return false;
    const auto w = xcb_window_t(window->winId());
    // An input shape costs the X server next to nothing: it neither redraws nor
    // revalidates the windows, and the window manager's frame keeps its shape.
    const auto shapeKind = kind == ShapeKind::Bounding ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
    if (!devicePixels)
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, shapeKind, w, 0, 0, XCB_NONE);
    else
        setShape(c, w, shapeKind, *devicePixels);
    xcb_flush(c);
    return true;
}

void setWindowFill(QWidget *window, const std::optional<QColor> &fill)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Opaque, in the channel order of the usual 32-bit visual; a 24-bit window
    // takes the low bits. Sent with the next request that is flushed.
    const uint32_t value = fill ? uint32_t(fill->rgb()) : uint32_t(XCB_BACK_PIXMAP_NONE);
    xcb_change_window_attributes(c, xcb_window_t(window->winId()),
                                 fill ? XCB_CW_BACK_PIXEL : XCB_CW_BACK_PIXMAP, &value);
}

// X11 has no colour key: the clock cuts its window to the digits' shape instead.
bool hasColourKey() { return false; }

bool setColourKey(QWidget *, const std::optional<QColor> &) { return false; }

bool setMouseThrough(QWidget *, bool) { return false; }

} // namespace Platform
