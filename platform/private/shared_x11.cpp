/*
 * Small helpers over Qt's own xcb connection; the atom and property lookups block for the X
 * server's reply, the rest use data already at hand.
 */
#include "shared_x11.h"

#include <QGuiApplication>

namespace Platform::X11 {

xcb_connection_t *connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    return internAtoms<1>(c, {name})[0];
}

QList<xcb_atom_t> atomList(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property)
{
    // The length counts 32-bit units, so at most 1024 atoms are read.
    auto cookie = xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    QList<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value's length is in bytes: 12 bytes make 3 atoms.
        atoms = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return atoms;
}

uint8_t xcbEventCode(const QByteArray &type, void *message)
{
    if (type != "xcb_generic_event_t")
        return 0;
    // A MapNotify sent by a client, 0x93, becomes 0x13, the same code as the server's own.
    return static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7F;
}

} // namespace Platform::X11
