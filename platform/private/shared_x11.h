#pragma once

// What the X11 files share: the display connection and the few requests and
// event details that more than one of them needs.

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

class QWidget;

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Platform::X11 {

// The application's connection to the X server; null when Qt reaches the
// display some other way (Wayland, offscreen) or there is no application yet.
xcb_connection_t *connection();

// The root window of the connection's first screen, where the window manager
// listens and positions are counted from.
xcb_window_t rootWindow(xcb_connection_t *c);

// The atoms for names, asked all at once: one round trip to the X server, not
// one per name.
template<std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t *c, const std::array<const char *, N> &names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
    return atoms;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name);

// The atoms a window's property lists (as _NET_WM_STATE lists the window's
// states); none when the window has no such list or is gone.
QList<xcb_atom_t> atomList(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property);

// The code of an X event a native event filter is given (its high bit, "sent by
// a client", cleared); 0 for any other message.
uint8_t xcbEventCode(const QByteArray &type, void *message);

// Asks compositors for no drop shadow on the window (_COMPTON_SHADOW = 0), and
// asks again when a compositor starts (see shadowhint_x11.cpp).
void askForNoShadow(xcb_connection_t *c, QWidget *window);

// Rids the window of the drop shadow xcompmgr makes before the map (see
// shadowreset_x11.cpp), once the window is mapped. For a window not yet mapped.
void resetShadowAfterMap(xcb_connection_t *c, xcb_window_t w);

} // namespace Platform::X11
