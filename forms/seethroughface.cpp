#include "seethroughface.h"

#include "compositorwatch.h"
#include "palette.h"
#include "timelabel.h"

#include <QWidget>
#include <QWindow>

SeeThroughFace::SeeThroughFace(QWidget *window, TimeLabel *label)
    : QObject(window), window(window), label(label)
{
    // The window paints nothing of its own: the label covers it, opaque, or draws
    // only its digits, and between them is whatever lies beneath. An alpha channel
    // lets a compositor blend the digits' edges with the desktop. Where the system
    // keys the window's colour out, the window paints that colour for the key.
    if (Platform::hasColourKey())
        window->setAutoFillBackground(true);
    else
        window->setAttribute(Qt::WA_TranslucentBackground);
    SetPaletteColour(window, QPalette::Window, ToQColor(key));
    // A compositor that starts or stops changes how the see-through edges are made.
    connect(Platform::CompositorWatch::instance(), &Platform::CompositorWatch::changed, this,
            &SeeThroughFace::follow);
}

void SeeThroughFace::setKeyColour(TColor c)
{
    key = c;
    SetPaletteColour(window, QPalette::Window, ToQColor(c));
    follow();
}

void SeeThroughFace::setMouseThrough(bool on)
{
    if (on == mouseThrough)
        return;
    mouseThrough = on;
    if (Platform::setMouseThrough(window, on)) { // the system has a switch for it
        follow();
        return;
    }
    // The input shape is rebuilt: empty, or the digits' again.
    if (!on && inputEmptied) {
        Platform::setWindowShape(window, Platform::ShapeKind::InputOnly, std::nullopt);
        inputEmptied = false;
    }
    captionShape.reset();
    follow();
}

void SeeThroughFace::follow()
{
    // An opaque face that never was see-through has no shape to keep up.
    const bool opaque = !label->isTransparent() || cannotShape;
    if (scheduled || (opaque && !shapedAs && !label->isCutOut() && !mouseThrough))
        return;
    scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        scheduled = false;
        update();
    }, Qt::QueuedConnection);
}

// A window manager that frames the window takes the window's shapes onto its
// frame when it hears of them; an input shape set before it took the window on
// (before its first map) it never hears of, and its frame would take the mouse.
// So the empty one is set again once the window is on the screen.
bool SeeThroughFace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == window->windowHandle()) {
        const bool nowExposed = window->windowHandle()->isExposed();
        if (nowExposed && !exposed && mouseThrough) {
            inputEmptied = false;
            follow();
        }
        exposed = nowExposed;
    }
    return QObject::eventFilter(watched, event);
}

void SeeThroughFace::watchExposure()
{
    QWindow *native = window->windowHandle();
    if (native && native != watchedWindow) {
        native->installEventFilter(this);
        watchedWindow = native;
    }
}

void SeeThroughFace::update()
{
    watchExposure();
    // Where the system keys the window's colour out itself, that is all it takes.
    if (Platform::setColourKey(window, label->isTransparent() ? std::optional(ToQColor(key)) : std::nullopt))
        return;
    // An opaque label covers the whole window: nothing is see-through. Nor is it
    // on a display that cannot shape windows, where the window's colour shows.
    if (!label->isTransparent() || cannotShape) {
        label->setCutOut(false);
        clear();
        keepMouseOut();
        return;
    }
    // Where a compositor blends the window with the desktop, the digits keep their
    // smooth edges, and the shape only lets the mouse through between them.
    // Elsewhere the window is cut to its strokes, and a smoothed edge would keep a
    // rim of a colour that is neither digit nor desktop.
    const auto kind = Platform::compositorRunning() ? Platform::ShapeKind::InputOnly
                                                    : Platform::ShapeKind::Bounding;
    const bool cut = kind == Platform::ShapeKind::Bounding;
    label->setCutOut(cut);
    fillShownParts(cut ? std::optional(ToQColor(label->outlineColour().value_or(label->fontColor())))
                       : std::nullopt);
    // Letting the mouse through, the digits' input shape is the empty one, and
    // the next shape of the digits is built whole.
    const bool inputOnlyForNothing = kind == Platform::ShapeKind::InputOnly && mouseThrough;
    if (inputOnlyForNothing)
        captionShape.reset();
    const auto shape = inputOnlyForNothing ? std::optional(QRegion()) : captionShape.update(*label, window->devicePixelRatioF());
    if (!shape || (inputOnlyForNothing && inputEmptied && shapedAs == kind)) {
        keepMouseOut();
        return;
    }
    if (cut && label->hasOutline())
        label->setStrokePixels(captionShape.strokes(), *shape);
    // The whole shape in one request, though only a digit or two changed: each
    // bounding shape has the X server revalidate the windows and the window
    // manager copy it to its frame, which costs more than the rectangles.
    if (!Platform::setWindowShape(window, kind, *shape)) {
        qWarning("Zorbel: the display cannot shape windows; the clock stays opaque");
        cannotShape = true;
        window->setAutoFillBackground(true);
        update();
        return;
    }
    if (shapedAs && shapedAs != kind) {
        // A compositor came or went. The old kind of shape goes only now that the
        // new one holds, and the cut only once the digits are drawn smooth on
        // a clear ground: the whole window must never show its cut-out face.
        if (shapedAs == Platform::ShapeKind::Bounding)
            label->repaint();
        Platform::setWindowShape(window, *shapedAs, std::nullopt);
        if (shapedAs == Platform::ShapeKind::InputOnly)
            inputEmptied = false;
    }
    shapedAs = kind;
    inputEmptied = inputOnlyForNothing || (inputEmptied && kind != Platform::ShapeKind::InputOnly);
    keepMouseOut();
}

// Whatever shapes the window has, one that lets the mouse through takes none of it.
void SeeThroughFace::keepMouseOut()
{
    if (!mouseThrough || inputEmptied)
        return;
    Platform::setWindowShape(window, Platform::ShapeKind::InputOnly, QRegion());
    inputEmptied = true;
    watchExposure(); // the native window exists now
}

// Back to the whole window; the next shape is built afresh.
void SeeThroughFace::clear()
{
    fillShownParts(std::nullopt);
    if (shapedAs)
        Platform::setWindowShape(window, *shapedAs, std::nullopt);
    if (shapedAs == Platform::ShapeKind::InputOnly)
        inputEmptied = false;
    shapedAs.reset();
    captionShape.reset();
}

// What a grown cut adds to the window is shown at once, before the label's
// pixels get there; the X server fills it meanwhile. A cut-out face is one
// colour all over, or, with outlined digits, mostly the outline's: with that
// colour nothing else shows, or only for that moment.
void SeeThroughFace::fillShownParts(const std::optional<QColor> &fill)
{
    if (fill == windowFill)
        return;
    Platform::setWindowFill(window, fill);
    windowFill = fill;
}
