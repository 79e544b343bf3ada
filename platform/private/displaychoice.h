#pragma once

#include <QByteArray>

// Which way to the desktop the clock takes under Wayland, decided once before
// the application object is made, from what the compositor offers.
namespace Platform {

enum class DisplayRoute {
    AsSet,         // no Wayland session, or a platform the user named that is not Wayland
    Xwayland,      // an X11 window: the X11 window manager places it and keeps it on top
    LayerSurface,  // natively, a layer surface of the desktop that places itself
    WaylandWindow, // natively, an ordinary window that the compositor places
};

// What the session offers the clock.
struct DisplayOffer
{
    bool waylandSession = false;     // WAYLAND_DISPLAY names a compositor
    bool compositorAnswered = false; // and it answered the clock's look at its registry
    int layerShellVersion = 0;       // zwlr_layer_shell_v1's version there, 0 when none
    bool xwayland = false;           // DISPLAY names an X server (Xwayland) beside it
};

// Version 4 brought the keyboard on demand, which Page Up and Page Down need
// without the clock keeping the keyboard from every other window.
inline constexpr int LayerShellVersionNeeded = 4;

// Whether a QT_QPA_PLATFORM value asks for Qt's native Wayland platform first.
bool namesWayland(const QByteArray &platform);

// The route for the platform the user set (empty: none) and what is offered.
// The user's platform always wins; on native Wayland the clock is a layer
// surface where it can be. With no platform set it is a layer surface where
// the compositor offers a recent enough layer shell, otherwise it goes through
// Xwayland where there is one (and where the compositor did not answer, as
// before), and only with neither is it an ordinary window.
DisplayRoute chooseDisplayRoute(const QByteArray &userPlatform, const DisplayOffer &offer);

// The route chooseDisplayConnection() took (AsSet before it ran).
DisplayRoute displayRoute();

} // namespace Platform
