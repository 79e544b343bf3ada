#include "layershell.h"

// Windows has no Wayland: the clock is never a layer surface there.
namespace Platform {

bool onLayerShell()
{
    return false;
}

bool onNativeWayland()
{
    return false;
}

LayerShellClock::LayerShellClock(QWidget *clock) : clock(clock) {}

LayerShellClock::~LayerShellClock() = default;

void LayerShellClock::setCoveredByFullScreen(bool on)
{
    coveredByFullScreen = on;
}

void LayerShellClock::takePopup(QWidget *) {}

bool LayerShellClock::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

} // namespace Platform
