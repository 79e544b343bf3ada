#pragma once

#include "colors.h"
#include "platform.h"
#include "windowshape.h"

#include <QColor>
#include <QObject>

#include <optional>

class QWidget;
class QWindow;
class TimeLabel;

// What of the clock window shows and takes the mouse. Opaque, all of it. See-
// through, only the digits: where the system keys the window's colour out, it
// does so itself; elsewhere the window is shaped to the digits' strokes, either
// cut to them (no compositor: a smoothed edge would keep a rim of the window's
// colour) or, with a compositor blending the digits' edges with the desktop,
// only for the mouse. A compositor that comes or goes, and a display that
// cannot shape windows at all, are followed here, and so is a window that lets
// the mouse through, whose input shape is empty whatever else it has.
class SeeThroughFace : public QObject
{
public:
    // Sets up how `window` paints, so call it before the window is first shown;
    // `label` is the clock's label, which covers the window. The key starts white.
    SeeThroughFace(QWidget *window, TimeLabel *label);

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
    void clear();
    void fillShownParts(const std::optional<QColor> &fill);
    void keepMouseOut();
    void watchExposure();

    QWidget *window;
    TimeLabel *label;
    TColor key = clWhite;
    CaptionShape captionShape; // the shape, and what it was built from
    std::optional<Platform::ShapeKind> shapedAs; // the kind of shape the window has, if any
    bool cannotShape = false; // the display said so once: the clock stays opaque
    std::optional<QColor> windowFill; // what the display fills newly shown parts with
    bool scheduled = false;
    bool mouseThrough = false;
    bool inputEmptied = false; // the window's input shape is empty: no pixel takes the mouse
    bool exposed = false;      // the native window is on the screen
    QWindow *watchedWindow = nullptr;
};
