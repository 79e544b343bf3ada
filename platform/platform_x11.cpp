#include "platform/platform.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

// An unmapped window carries its initial states in its own _NET_WM_STATE property,
// which Qt extends (not replaces) when it maps the window.
void addStatesToProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmState,
                         const xcb_atom_t (&wanted)[2])
{
    auto cookie = xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    QList<xcb_atom_t> states;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        states = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    for (xcb_atom_t atom : wanted)
        if (!states.contains(atom))
            states.append(atom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
}

// A mapped window belongs to the window manager, which takes state changes only
// as client messages to the root window.
void requestStates(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmState,
                   const xcb_atom_t (&wanted)[2])
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = netWmState;
    event.data.data32[0] = 1; // _NET_WM_STATE_ADD
    event.data.data32[1] = wanted[0];
    event.data.data32[2] = wanted[1];
    event.data.data32[3] = 1; // sent by a normal application
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

} // namespace

namespace Platform {

void keepOffTaskbar(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto w = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t wanted[2] = {internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  internAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    // QWindow turns visible only when it is mapped, after the widget's show event.
    if (window->windowHandle() && window->windowHandle()->isVisible())
        requestStates(c, w, netWmState, wanted);
    else
        addStatesToProperty(c, w, netWmState, wanted);
    xcb_flush(c);
}

bool supportsWindowShape()
{
    static const bool supported = [] {
        xcb_connection_t *c = x11Connection();
        if (!c)
            return true; // other platforms (and the offscreen one) take masks as they are
        auto cookie = xcb_query_extension(c, 5, "SHAPE");
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(c, cookie, nullptr);
        const bool present = reply && reply->present;
        free(reply);
        return present;
    }();
    return supported;
}

QPoint screenPosition(const QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return window->pos();
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->winId()), screen->root, 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    const QPoint position = reply ? QPoint(reply->dst_x, reply->dst_y) : window->pos();
    free(reply);
    return position;
}


} // namespace Platform
