#include "compositorwatch.h"

namespace Platform {

// The desktop window manager composes every window since Windows 8 ...
bool compositorRunning() { return true; }

// ... and always has, so the watch has no change to report.
CompositorWatch *CompositorWatch::instance()
{
    static CompositorWatch watch;
    return &watch;
}

} // namespace Platform
