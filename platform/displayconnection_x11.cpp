#include "platform.h"

#include <xcb/xcb.h>

namespace Platform {

void chooseDisplayConnection()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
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
