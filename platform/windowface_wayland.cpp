#include "shapingface.h"
#include "waylandnative.h"

#include <QWidget>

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
            QtMaskFace::setShape(kind, devicePixels);
    }

private:
    // A window not shown yet has no surface; the face sets it again once the
    // window is shown (shownAgain), as Qt makes a new surface on every show.
    void setNoInput()
    {
        wl_surface *surface = Wayland::surfaceOf(window->windowHandle());
        auto *compositor = Wayland::resource<wl_compositor>("compositor");
        if (!surface || !compositor)
            return;
        // Qt's mask state goes to "none" first, so that the next mask it is given
        // reaches the surface again.
        window->clearMask();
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
