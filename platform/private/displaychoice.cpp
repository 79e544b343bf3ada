#include "displaychoice.h"

#include <QList>

namespace Platform {

bool namesWayland(const QByteArray &platform)
{
    // A list falls back along its entries; the first is what the user asked for.
    return platform.split(';').constFirst().trimmed().startsWith("wayland");
}

DisplayRoute chooseDisplayRoute(const QByteArray &userPlatform, const DisplayOffer &offer)
{
    if (!offer.waylandSession)
        return DisplayRoute::AsSet;
    const bool layerShell = offer.compositorAnswered && offer.layerShellVersion >= LayerShellVersionNeeded;
    if (!userPlatform.isEmpty()) {
        if (!namesWayland(userPlatform))
            return DisplayRoute::AsSet;
        return layerShell ? DisplayRoute::LayerSurface : DisplayRoute::WaylandWindow;
    }
    if (layerShell)
        return DisplayRoute::LayerSurface;
    // A compositor that did not answer would fail Qt's Wayland platform too:
    // Xwayland is the one hope, as it always was.
    if (offer.xwayland || !offer.compositorAnswered)
        return DisplayRoute::Xwayland;
    return DisplayRoute::WaylandWindow;
}

} // namespace Platform
