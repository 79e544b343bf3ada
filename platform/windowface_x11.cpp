#include "filledexposures_x11.h"
#include "frameinput_x11.h"
#include "layershell.h"
#include "shapingface.h"
#include "shared_x11.h"
#include "windowmanager_x11.h"

#include <QList>
#include <QWidget>

#include <xcb/shape.h>

namespace {

using namespace Platform;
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
void setRegion(xcb_connection_t *c, xcb_window_t w, xcb_shape_kind_t kind, const QRegion &region)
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

// The window's shapes through the X server's SHAPE extension.
class XShapeFace : public ShapingFace
{
public:
    XShapeFace(QWidget *window, xcb_connection_t *c)
        : ShapingFace(window, !framesAlphaWindowsUnreliably(c)), c(c), frameInput(c, window),
          filledExposures(window)
    {
    }
    SeeThroughMeans means() const override { return SeeThroughMeans::WindowShape; }

protected:
    void setShape(ShapeKind kind, const std::optional<QRegion> &devicePixels) override
    {
        const auto w = xcb_window_t(window->winId());
        // An input shape costs the X server next to nothing: it neither redraws
        // nor revalidates the windows, and the window manager's frame keeps its
        // shape.
        const auto shapeKind = kind == ShapeKind::Bounding ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
        if (!devicePixels)
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, shapeKind, w, 0, 0, XCB_NONE);
        else
            setRegion(c, w, shapeKind, *devicePixels);
        xcb_flush(c);
        frameInput.shapeChanged(kind == ShapeKind::Bounding, devicePixels.has_value());
    }

    void setFill(const std::optional<Fill> &fill) override
    {
        // Opaque, in the channel order of the usual 32-bit visual; a 24-bit window
        // takes the low bits. Sent with the next request that is flushed.
        const uint32_t value = fill ? uint32_t(fill->colour.rgb()) : uint32_t(XCB_BACK_PIXMAP_NONE);
        xcb_change_window_attributes(c, xcb_window_t(window->winId()),
                                     fill ? XCB_CW_BACK_PIXEL : XCB_CW_BACK_PIXMAP, &value);
        // Each tick that grows the cut, the server fills what it adds, then
        // has the clock send it the same pixels again, and for a window with
        // an alpha channel composites them once more: 6 to 12 % of the
        // server's work for the tick, for nothing.
        filledExposures.setComplete(fill && fill->complete);
    }

private:
    xcb_connection_t *c;
    FrameInput frameInput;
    FilledExposures filledExposures;
};

// An X server without SHAPE: the window's colour shows around the digits.
class OpaqueFace : public WindowFace
{
public:
    explicit OpaqueFace(QWidget *window) : window(window)
    {
        window->setAttribute(Qt::WA_TranslucentBackground);
    }
    SeeThroughMeans means() const override { return SeeThroughMeans::None; }
    bool cutsOut() const override { return false; }
    bool needsShape() const override { return false; }
    void showDigits(const QColor &, const QColor &, bool, const std::optional<QRegion> &) override
    {
        if (warned)
            return;
        qWarning("Zorbel: the display cannot shape windows; the clock stays opaque");
        warned = true;
        window->setAutoFillBackground(true);
    }
    void showWhole() override {}
    void setMouseThrough(bool) override {}
    bool shownAgain() override { return false; }

private:
    QWidget *window;
    bool warned = false;
};

} // namespace

namespace Platform {

SeeThroughMeans seeThroughMeans()
{
    if (xcb_connection_t *c = connection())
        return hasShapeExtension(c) ? SeeThroughMeans::WindowShape : SeeThroughMeans::None;
    return SeeThroughMeans::QtMask;
}

std::unique_ptr<WindowFace> WindowFace::forWindow(QWidget *window)
{
    switch (seeThroughMeans()) {
    case SeeThroughMeans::WindowShape:
        return std::make_unique<XShapeFace>(window, connection());
    case SeeThroughMeans::None:
        return std::make_unique<OpaqueFace>(window);
    case SeeThroughMeans::ColourKey:
    case SeeThroughMeans::QtMask:
        break;
    }
    return onNativeWayland() ? waylandWindowFace(window) : std::make_unique<QtMaskFace>(window);
}

} // namespace Platform
