/*
 * Tells window managers apart by the name they publish through the root window, read anew with
 * blocking requests on each call and compared in lower case.
 */
#include "windowmanager_x11.h"
#include "shared_x11.h"

#include <QByteArray>

namespace {

using namespace Platform::X11;

// The name the window manager gives itself (_NET_WM_NAME of the window that
// _NET_SUPPORTING_WM_CHECK names), in lower case; empty when none says.
QByteArray windowManagerName(xcb_connection_t *c)
{
    // Atoms keep their values while the X server runs, so one lookup serves later calls even after
    // the window manager is replaced.
    static const auto [check, name, utf8] =
        internAtoms<3>(c, {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    xcb_window_t wm = XCB_NONE;
    auto *checkReply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, rootWindow(c), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // One window id is exactly 4 bytes; with anything else wm stays XCB_NONE and the name is
    // empty.
    if (checkReply && checkReply->format == 32 && xcb_get_property_value_length(checkReply) == 4)
        wm = *static_cast<const xcb_window_t *>(xcb_get_property_value(checkReply));
    free(checkReply);
    if (wm == XCB_NONE)
        return {};
    // 64 units of 32 bits: at most 256 bytes of the name.
    auto *nameReply = xcb_get_property_reply(c, xcb_get_property(c, 0, wm, name, utf8, 0, 64), nullptr);
    QByteArray result;
    if (nameReply && nameReply->format == 8)
        result = QByteArray(static_cast<const char *>(xcb_get_property_value(nameReply)),
                            xcb_get_property_value_length(nameReply));
    free(nameReply);
    return result.toLower();
}

} // namespace

namespace Platform::X11 {

bool framesAlphaWindowsUnreliably(xcb_connection_t *c)
{
    return windowManagerName(c) == "fluxbox";
}

bool isMinimalWindowManager(xcb_connection_t *c)
{
    const QByteArray name = windowManagerName(c);
    // The trailing space lets "icewm x" match but not "icewmx".
    return name == "fluxbox" || name == "icewm" || name.startsWith("icewm ");
}

} // namespace Platform::X11
