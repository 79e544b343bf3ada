#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

class QWidget;

namespace Platform::X11 {

// fluxbox and icewm never take a window's input shape onto the frame they put
// round it, so the frame takes every click over the window: one that lets the
// mouse through, or between see-through digits under a compositor, would
// still be clicked, and take the focus. There the window's input (where its
// bounding and input shapes meet) is copied onto its frame, at each change of
// the window's shapes and at each map (which brings a new frame). Elsewhere
// the window manager does it itself, and the frame is left alone.
class FrameInput : public QAbstractNativeEventFilter
{
public:
    FrameInput(xcb_connection_t *c, QWidget *window);
    ~FrameInput() override;
    FrameInput(const FrameInput &) = delete;
    FrameInput &operator=(const FrameInput &) = delete;

    // The window's shape of that kind was set (true) or is the whole window again.
    void shapeChanged(bool bounding, bool set);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;

private:
    void copyToFrame();

    xcb_connection_t *const c;
    QWidget *const window;
    xcb_window_t frame = XCB_NONE; // none where the window manager follows the shapes itself
    bool boundingSet = false;
    bool inputSet = false;
};

} // namespace Platform::X11
