#include "seethroughface.h"

#include "compositorwatch.h"
#include "palette.h"
#include "timelabel.h"

#include <QWidget>
#include <QWindow>

SeeThroughFace::SeeThroughFace(QWidget *window, TimeLabel *label)
    : QObject(window), window(window), label(label), face(Platform::WindowFace::forWindow(window))
{
    setPaletteColour(window, QPalette::Window, toQColor(key));
    // A compositor that starts or stops changes how the see-through edges are made.
    connect(Platform::CompositorWatch::instance(), &Platform::CompositorWatch::changed, this,
            &SeeThroughFace::follow);
}

SeeThroughFace::~SeeThroughFace() = default;

void SeeThroughFace::setKeyColour(TColor c)
{
    key = c;
    setPaletteColour(window, QPalette::Window, toQColor(c));
    follow();
}

void SeeThroughFace::setMouseThrough(bool on)
{
    if (on == mouseThrough)
        return;
    mouseThrough = on;
    face->setMouseThrough(on);
    follow();
}

void SeeThroughFace::follow()
{
    // An opaque face that never was see-through has nothing to keep up.
    if (scheduled || (!label->isTransparent() && !seeThroughShown && !label->isCutOut() && !mouseThrough))
        return;
    scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        scheduled = false;
        update();
    }, Qt::QueuedConnection);
}

// What the display forgets of a window that it shows anew is set again.
bool SeeThroughFace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == window->windowHandle()) {
        const bool nowExposed = window->windowHandle()->isExposed();
        if (nowExposed && !exposed && face->shownAgain())
            follow();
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
    // An opaque label covers the whole window: nothing is see-through.
    if (!label->isTransparent()) {
        label->setCutOut(false);
        face->showWhole();
        captionShape.reset();
        seeThroughShown = false;
        watchExposure();
        return;
    }
    const bool cut = face->cutsOut();
    label->setCutOut(cut);
    std::optional<QRegion> shape;
    if (face->needsShape())
        shape = captionShape.update(*label, window->devicePixelRatioF());
    else
        captionShape.reset(); // the next one is built whole
    if (shape && cut && label->hasOutline())
        label->setStrokePixels(captionShape.strokes(), *shape);
    face->showDigits(toQColor(key), toQColor(label->outlineColour().value_or(label->fontColor())),
                     !label->hasOutline(), shape);
    seeThroughShown = true;
    watchExposure(); // the native window exists now
}
