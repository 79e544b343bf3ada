#pragma once

#include "colors.h"
#include "windowface.h"
#include "captionshape.h"

#include <QObject>

#include <memory>

class QWidget;
class QWindow;
class TimeLabel;

// What of the clock window shows and takes the mouse. Opaque, all of it. See-
// through, only the digits, made by the display's own means (windowface.h):
// a colour key, a shape cut to the digits' strokes or, with a compositor
// blending their edges with the desktop, only for the mouse, or Qt's mask. A
// compositor that comes or goes is followed here, and so is a window that lets
// the mouse through, which takes it on no pixel.
class SeeThroughFace : public QObject
{
public:
    // Sets up how `window` paints, so call it before the window is first shown;
    // `label` is the clock's label, which covers the window. The key starts white.
    SeeThroughFace(QWidget *window, TimeLabel *label);
    ~SeeThroughFace() override;

    // The window's colour, which is also its colour key.
    void setKeyColour(TColor key);

    // Lets clicks and the wheel through to whatever lies beneath, on the digits
    // too, or takes them again.
    void setMouseThrough(bool on);
    bool isMouseThrough() const { return mouseThrough; }

    // The label changed (its caption, font, size, colours or see-through): the
    // face follows once, when the handler that changed it is done and the window
    // has its final size, whatever the handler changed and in which order.
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void watchExposure();

    QWidget *window;
    TimeLabel *label;
    std::unique_ptr<Platform::WindowFace> face;
    TColor key = clWhite;
    CaptionShape captionShape; // the shape, and what it was built from
    bool scheduled = false;
    bool mouseThrough = false;
    bool seeThroughShown = false; // the face was last shown see-through
    bool exposed = false;         // the native window is on the screen
    QWindow *watchedWindow = nullptr;
};
