#pragma once

#include <QColor>
#include <QRegion>

#include <memory>
#include <optional>

class QWidget;

namespace Platform {

// How the display makes parts of a window see-through, which decides how the
// see-through clock is drawn.
enum class SeeThroughMeans {
    // The system keys a colour out of the window itself (Windows' layered
    // windows): its pixels of exactly that colour are see-through and let the
    // mouse through. Such a window paints its colour everywhere the digits are
    // not, without a smoothed edge, and has no alpha channel.
    ColourKey,
    // The window is shaped to the digits' strokes (X11): cut to them, or, with
    // a compositor blending the digits' smoothed edges with the desktop, shaped
    // only for the mouse.
    WindowShape,
    // Qt's own mask, where the system's shapes do not reach (Wayland, where it
    // is the input region alone; Qt's offscreen platform).
    QtMask,
    // The display cannot shape windows (an X server without SHAPE): the clock
    // stays opaque.
    None,
};

// This display's means; ask once the application object exists.
SeeThroughMeans seeThroughMeans();

// What of one window shows and takes the mouse, made by this display's means.
// The caller says what it wants (the whole window, or its digits'
// see-through face) and the face sends only what changed.
class WindowFace
{
public:
    // The face for `window`, by seeThroughMeans(); it sets up how the window
    // paints, so make it before the window is first shown.
    static std::unique_ptr<WindowFace> forWindow(QWidget *window);
    virtual ~WindowFace() = default;

    virtual SeeThroughMeans means() const = 0;

    // Whether see-through digits are to be cut out now: the window shows only
    // the pixels of their shape, each drawn in full, as a smoothed edge would
    // keep a rim of the window's colour. A compositor that comes or goes changes
    // it, so it is asked at every change.
    virtual bool cutsOut() const = 0;

    // Whether showDigits needs the digits' shape now; when it does not, the
    // next one it is given must be whole.
    virtual bool needsShape() const = 0;

    // The see-through face. `key` is the window's colour; `cutColour` the colour
    // a cut-out face mostly shows, which the display fills what a grown cut
    // adds with until the program has drawn it, and `cutIsOneColour` whether a
    // cut-out face shows nothing else (then the display's fill is the program's
    // drawing already); `shape` the pixels the digits' strokes cover, in device
    // pixels (the screen's own, whatever the scale), or nothing when they have
    // not changed since the last call.
    virtual void showDigits(const QColor &key, const QColor &cutColour, bool cutIsOneColour,
                            const std::optional<QRegion> &shape) = 0;

    // The whole window shows, and takes the mouse unless it lets it through.
    virtual void showWhole() = 0;

    // Lets the mouse through all of the window to whatever lies beneath, on the
    // digits too, or takes it again; the next showDigits or showWhole completes
    // the change.
    virtual void setMouseThrough(bool on) = 0;

    // The native window came on the screen. True when something set before
    // must be set again (by the next showDigits or showWhole): a window manager
    // never hears of an input shape set before it took the window on, and a
    // Wayland surface made anew forgets its input region.
    virtual bool shownAgain() = 0;
};

} // namespace Platform
