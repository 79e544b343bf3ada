/*
 * Hands out Qt's X connection and small facts read through it; only the atom lookup waits for the
 * X server.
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
    // The setup data came with the connection, so this asks the server nothing.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    return internAtoms<1>(c, {name})[0];
}

uint8_t xcbEventCode(const QByteArray &type, void *message)
{
    if (type != "xcb_generic_event_t")
        return 0;
    return static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7F;
}

} // namespace Platform::X11
