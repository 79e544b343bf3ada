#include "compositorwatch.h"
#include "shapingface.h"

#include <QTransform>
#include <QWidget>

namespace Platform {

ShapingFace::ShapingFace(QWidget *window, bool withAlpha) : window(window), withAlpha(withAlpha)
{
    // The window paints nothing of its own: the label covers it, opaque, or draws
    // only its digits, and between them is whatever lies beneath. An alpha channel
    // lets a compositor blend the digits' edges with the desktop.
    if (withAlpha)
        window->setAttribute(Qt::WA_TranslucentBackground);
}

// Where a compositor blends the window with the desktop, the digits keep their
// smooth edges, and the shape only lets the mouse through between them.
// Elsewhere, or without an alpha channel to blend, the window is cut to its
// strokes, and a smoothed edge would keep a rim of a colour that is neither
// digit nor desktop.
bool ShapingFace::cutsOut() const
{
    return !withAlpha || !compositorRunning();
}

// Letting the mouse through over a compositor, the input shape is the empty
// one, and the digits' shape is not needed.
bool ShapingFace::needsShape() const
{
    return cutsOut() || !mouseThrough;
}

void ShapingFace::showDigits(const QColor &, const QColor &cutColour, bool cutIsOneColour,
                             const std::optional<QRegion> &shape)
{
    const auto kind = cutsOut() ? ShapeKind::Bounding : ShapeKind::InputOnly;
    fillShownParts(kind == ShapeKind::Bounding ? std::optional(Fill {cutColour, cutIsOneColour}) : std::nullopt);
    const bool inputOnlyForNothing = kind == ShapeKind::InputOnly && mouseThrough;
    const auto wanted = inputOnlyForNothing ? std::optional(QRegion()) : shape;
    if (!wanted || (inputOnlyForNothing && inputEmptied && shapedAs == kind)) {
        keepMouseOut();
        return;
    }
    // The whole shape in one request, though only a digit or two changed: each
    // bounding shape has the X server revalidate the windows and the window
    // manager copy it to its frame, which costs more than the rectangles.
    setShape(kind, *wanted);
    if (shapedAs && shapedAs != kind) {
        // A compositor came or went. The old kind of shape goes only now that the
        // new one holds, and the cut only once the digits are drawn smooth on
        // a clear ground: the whole window must never show its cut-out face.
        if (shapedAs == ShapeKind::Bounding)
            window->repaint();
        setShape(*shapedAs, std::nullopt);
        if (shapedAs == ShapeKind::InputOnly)
            inputEmptied = false;
    }
    shapedAs = kind;
    inputEmptied = inputOnlyForNothing || (inputEmptied && kind != ShapeKind::InputOnly);
    keepMouseOut();
}

// Back to the whole window.
void ShapingFace::showWhole()
{
    fillShownParts(std::nullopt);
    if (shapedAs)
        setShape(*shapedAs, std::nullopt);
    if (shapedAs == ShapeKind::InputOnly)
        inputEmptied = false;
    shapedAs.reset();
    keepMouseOut();
}

void ShapingFace::setMouseThrough(bool on)
{
    mouseThrough = on;
    if (on || !inputEmptied)
        return;
    // Taken again: the digits' input shape replaces the empty one with the next
    // shape, in one request; a window cut to its digits, or whole, gets back its
    // default input shape, which is all of what it shows.
    if (shapedAs != ShapeKind::InputOnly)
        setShape(ShapeKind::InputOnly, std::nullopt);
    inputEmptied = false;
}

// A window manager that frames the window takes the window's shapes onto its
// frame when it hears of them; an input shape set before it took the window on
// (before its first map) it never hears of, and its frame would take the mouse.
// So the empty one is set again once the window is on the screen. (fluxbox and
// icewm take no input shape onto their frames at all; on X11 the face copies it
// there itself.)
bool ShapingFace::shownAgain()
{
    if (!mouseThrough)
        return false;
    inputEmptied = false;
    return true;
}

// Whatever shapes the window has, one that lets the mouse through takes none of it.
void ShapingFace::keepMouseOut()
{
    if (!mouseThrough || inputEmptied)
        return;
    setShape(ShapeKind::InputOnly, QRegion());
    inputEmptied = true;
}

// What a grown cut adds to the window is shown at once, before the label's
// pixels get there; the display fills it meanwhile. A cut-out face is one
// colour all over, or, with outlined digits, mostly the outline's: with that
// colour nothing else shows, or only for that moment.
void ShapingFace::fillShownParts(const std::optional<Fill> &fill)
{
    if (fill == windowFill)
        return;
    setFill(fill);
    windowFill = fill;
}

void QtMaskFace::setShape(ShapeKind, const std::optional<QRegion> &devicePixels)
{
    const qreal ratio = window->devicePixelRatioF();
    if (!devicePixels)
        window->setMask(QRegion());
    else
        window->setMask(ratio == 1 ? *devicePixels : QTransform::fromScale(1 / ratio, 1 / ratio).map(*devicePixels));
}

} // namespace Platform
