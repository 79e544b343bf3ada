#pragma once

#include "windowface.h"

class QWidget;

namespace Platform {

// The kinds of shape a window has. Bounding: only the pixels inside it are the
// window's, shown and taking the mouse; the rest belongs to whatever lies
// beneath. InputOnly: the window shows all its pixels, for a compositor to
// blend the see-through ones, and only those inside the shape take the mouse.
enum class ShapeKind { Bounding, InputOnly };

// A face made by shaping the window: without a compositor it is cut to the
// digits' strokes, with one only its input is shaped to them; a window that
// lets the mouse through has an empty input shape, whatever else it has. Each
// means of shaping sets the shapes its own way.
class ShapingFace : public WindowFace
{
public:
    // Without an alpha channel (a window manager that cannot frame a window
    // with one) the window is always cut to its digits, compositor or not.
    explicit ShapingFace(QWidget *window, bool withAlpha = true);

    bool cutsOut() const override;
    bool needsShape() const override;
    void showDigits(const QColor &key, const QColor &cutColour, bool cutIsOneColour,
                    const std::optional<QRegion> &shape) override;
    void showWhole() override;
    void setMouseThrough(bool on) override;
    bool shownAgain() override;

protected:
    // Sets the window's shape of that kind in device pixels; none sets no shape:
    // the whole window.
    virtual void setShape(ShapeKind kind, const std::optional<QRegion> &devicePixels) = 0;
    // The colour the display fills the parts of the window it shows anew with
    // (a grown shape) before the program has drawn them; none leaves them to
    // the program alone. `complete`: the window shows that colour all over, so
    // the fill is all there is to draw. Where the display has no such fill,
    // nothing.
    struct Fill
    {
        QColor colour;
        bool complete = false;
        bool operator==(const Fill &) const = default;
    };
    virtual void setFill(const std::optional<Fill> &) {}

    QWidget *const window;

private:
    void fillShownParts(const std::optional<Fill> &fill);
    void keepMouseOut();

    const bool withAlpha;
    std::optional<ShapeKind> shapedAs;  // the kind of shape the window has, if any
    std::optional<Fill> windowFill;     // what the display fills newly shown parts with
    bool mouseThrough = false;
    bool inputEmptied = false; // the window's input shape is empty: no pixel takes the mouse
};

// Qt's own mask, in Qt's device-independent pixels, where the system's shapes
// cannot reach the window (Qt's offscreen platform; Wayland, see below).
class QtMaskFace : public ShapingFace
{
public:
    using ShapingFace::ShapingFace;
    SeeThroughMeans means() const override { return SeeThroughMeans::QtMask; }

protected:
    void setShape(ShapeKind kind, const std::optional<QRegion> &devicePixels) override;
};

// Qt's mask on native Wayland, where it is the input region alone, and an empty
// mask is "all of the window": no input at all is set on the surface by hand
// (windowface_wayland.cpp).
std::unique_ptr<WindowFace> waylandWindowFace(QWidget *window);

} // namespace Platform
