#include "shapingface.h"
#include "waylandnative.h"

#include <QTransform>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

namespace {

using namespace Platform;

class WaylandFace : public QtMaskFace
{
public:
    using QtMaskFace::QtMaskFace;

protected:
    void setShape(ShapeKind kind, const std::optional<QRegion> &devicePixels) override
    {
        if (kind == ShapeKind::InputOnly && devicePixels && devicePixels->isEmpty())
            setNoInput();
        else
            setInputMask(devicePixels);
    }

private:
    // On the native window alone, where the mask is the input region and nothing
    // else: a widget's mask clips its painting as well, so the pixels of a digit
    // that left the mask were never painted over again.
    void setInputMask(const std::optional<QRegion> &devicePixels)
    {
        const qreal ratio = window->devicePixelRatioF();
        const QRegion mask = !devicePixels ? QRegion()
            : ratio == 1                   ? *devicePixels
                                           : QTransform::fromScale(1 / ratio, 1 / ratio).map(*devicePixels);
        QWindow *native = window->windowHandle();
        if (!native) { // not shown yet: the widget hands its mask on as it is made
            window->setMask(mask);
            return;
        }
        if (!window->mask().isEmpty())
            window->clearMask();
        // Qt gives the surface the window's mask again whenever it makes a new one.
        native->setMask(mask);
    }

    // A window not shown yet has no surface; the face sets it again once the
    // window is shown (shownAgain), as Qt makes a new surface on every show.
    void setNoInput()
    {
        wl_surface *surface = Wayland::surfaceOf(window->windowHandle());
        auto *compositor = Wayland::resource<wl_compositor>("compositor");
        if (!surface || !compositor)
            return;
        // Qt's mask state goes to "none" first, so that the next mask it is given
        // reaches the surface again: the widget's and its native window's.
        window->clearMask();
        window->windowHandle()->setMask(QRegion());
        wl_region *nothing = wl_compositor_create_region(compositor);
        wl_surface_set_input_region(surface, nothing);
        wl_region_destroy(nothing);
        wl_surface_commit(surface);
    }
};

} // namespace

namespace Platform {

std::unique_ptr<WindowFace> waylandWindowFace(QWidget *window)
{
    return std::make_unique<WaylandFace>(window);
}

} // namespace Platform
