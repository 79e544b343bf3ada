#include "desktophints.h"
#include "shared_x11.h"
#include "windowmanager_x11.h"

#include <QList>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <initializer_list>

namespace {

using namespace Platform::X11;

// An unmapped window carries its initial states in its own _NET_WM_STATE property,
// which Qt extends (not replaces) when it maps the window.
void addStatesToProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmState,
                         const QList<xcb_atom_t> &wanted)
{
    QList<xcb_atom_t> states = atomList(c, w, netWmState);
    for (xcb_atom_t atom : wanted)
        if (!states.contains(atom))
            states.append(atom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
}

// A mapped window belongs to the window manager, which takes changes only as
// client messages to the root window.
void sendToWindowManager(xcb_connection_t *c, xcb_window_t w, xcb_atom_t type,
                         std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// fluxbox and icewm keep a window out of their Alt+Tab cycle by its type alone.
// There the clock is a splash window: both leave it on every workspace, above,
// frameless and placed where it asks, and neither hands it the focus as it
// maps; it still takes the focus it asks for, and a click's. Elsewhere a splash
// window is centred or kept from the keys, so there it stays an ordinary one.
// Qt lists its own types first (_KDE_NET_WM_WINDOW_TYPE_OVERRIDE), which both
// pass over.
void chooseWindowType(xcb_connection_t *c, xcb_window_t w)
{
    static const auto [windowType, normal, splash] =
        internAtoms<3>(c, {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_SPLASH"});
    const bool outOfCycleByType = isMinimalWindowManager(c);
    QList<xcb_atom_t> types = atomList(c, w, windowType);
    types.removeAll(normal);
    types.removeAll(splash);
    types.append(outOfCycleByType ? splash : normal);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, windowType, XCB_ATOM_ATOM, 32, uint32_t(types.size()),
                        types.constData());
}

constexpr uint32_t allDesktops = 0xFFFFFFFF;
constexpr uint32_t stateAdd = 1;
constexpr uint32_t fromApplication = 1;

} // namespace

namespace Platform {

Qt::WindowType desktopClockWindowType()
{
    return Qt::Window;
}

// The window manager keeps a window that asked to stay on top above the others.
void keepOnTop(QWidget *) {}

void applyDesktopClockHints(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto w = xcb_window_t(window->winId());
    // The process has one display connection, so its atoms hold for the whole run.
    static const auto [netWmState, netWmDesktop, skipTaskbar, skipPager, sticky, skipSwitcher] =
        internAtoms<6>(c, {"_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY", "_KDE_NET_WM_STATE_SKIP_SWITCHER"});
    // KWin keeps a window out of its Alt+Tab switcher by a state of its own.
    const QList<xcb_atom_t> states = {skipTaskbar, skipPager, sticky, skipSwitcher};
    // QWindow turns visible only when it is mapped, after the widget's show event.
    if (window->windowHandle() && window->windowHandle()->isVisible()) {
        // One message carries at most two states.
        sendToWindowManager(c, w, netWmState, {stateAdd, states[0], states[1], fromApplication});
        sendToWindowManager(c, w, netWmState, {stateAdd, states[2], states[3], fromApplication});
        sendToWindowManager(c, w, netWmDesktop, {allDesktops, fromApplication});
    } else {
        addStatesToProperty(c, w, netWmState, states);
        chooseWindowType(c, w);
        askForNoShadow(c, window);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                            &allDesktops);
        resetShadowAfterMap(c, w);
    }
    xcb_flush(c);
}

} // namespace Platform
