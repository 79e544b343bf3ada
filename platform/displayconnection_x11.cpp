#include "displaychoice.h"
#include "displayconnection.h"
#include "waylandregistry.h"

#include <xcb/xcb.h>

#include <cstdio>

namespace {

Platform::DisplayRoute chosenRoute = Platform::DisplayRoute::AsSet;

Platform::DisplayOffer offerOfThisSession()
{
    Platform::DisplayOffer offer;
    offer.waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    offer.xwayland = !qEnvironmentVariableIsEmpty("DISPLAY");
    // The registry is looked at only where it can change the route: a user who
    // chose X11 (or another platform) gets no Wayland connection.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (offer.waylandSession && (platform.isEmpty() || Platform::namesWayland(platform))) {
        const std::optional<int> version = Platform::Wayland::layerShellVersionOffered();
        offer.compositorAnswered = version.has_value();
        offer.layerShellVersion = version.value_or(0);
    }
    return offer;
}

} // namespace

namespace Platform {

DisplayRoute displayRoute()
{
    return chosenRoute;
}

void chooseDisplayConnection()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    chosenRoute = chooseDisplayRoute(platform, offerOfThisSession());
    switch (chosenRoute) {
    case DisplayRoute::AsSet:
        break;
    case DisplayRoute::Xwayland:
        // Qt's own Wayland platform, should the X server fail after all.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        break;
    case DisplayRoute::LayerSurface:
        if (platform.isEmpty())
            qputenv("QT_QPA_PLATFORM", "wayland");
        // Qt gives a window with Qt::BypassWindowManagerHint no shell surface at
        // all, so the clock can make its surface a layer surface itself; and it
        // keeps a window's position as the program set it, rather than at the
        // screen's corner, so global mouse positions are right.
        qputenv("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "1");
        qputenv("QT_WAYLAND_DISABLE_FIXED_POSITIONS", "1");
        break;
    case DisplayRoute::WaylandWindow:
        if (platform.isEmpty())
            qputenv("QT_QPA_PLATFORM", "wayland");
        std::fputs("zorbel: this Wayland compositor offers no layer shell (version 4 or later) to the clock: "
                   "where it stands and whether it stays above other windows are up to the compositor\n",
                   stderr);
        break;
    }
    // Qt takes any value, "0" too, as "no shared memory": here "0" brings it back,
    // for a huge face on a busy server, where it costs less.
    if (qgetenv("QT_XCB_NO_MITSHM") == "0")
        qunsetenv("QT_XCB_NO_MITSHM");
    else if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

QString displayProblem()
{
    // Another platform plugin, or a list to fall back along, reports for itself;
    // but for the list chosen above for Wayland, whose X server is what failed.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "xcb" && platform != "xcb;wayland")
        return {};
    const QByteArray name = qgetenv("DISPLAY");
    int screen = 0;
    xcb_connection_t *c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screen);
    const bool failed = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (!failed)
        return {};
    // Under Wayland the clock needs Xwayland: only there may it place its window.
    const QString underWayland = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        ? QString()
        : QStringLiteral(" (under Wayland the clock needs Xwayland)");
    return (name.isEmpty() ? QStringLiteral("cannot open the display: DISPLAY is not set")
                           : QStringLiteral("cannot open display \"%1\"").arg(QString::fromLocal8Bit(name)))
        + underWayland;
}

} // namespace Platform
