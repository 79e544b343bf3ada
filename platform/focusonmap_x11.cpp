// fluxbox and icewm give a window the focus as they map it, whatever its user
// time says. There a window shown again without activation tells them, for the
// map, that it takes no input (ICCCM's "no input" model: WM_HINTS input False,
// no WM_TAKE_FOCUS), which both honour; once it is on the screen it takes input
// again, so a click still gives it the keys.
#include "focusonmap.h"
#include "shared_x11.h"
#include "windowmanager_x11.h"

#include <QWidget>

#include <algorithm>

namespace {

using namespace Platform::X11;

// WM_HINTS as nine 32-bit fields (ICCCM 4.1.2.4): flags, then input.
constexpr uint32_t inputHint = 1;
constexpr int wmHintsFields = 9;

void setTakesInput(xcb_connection_t *c, xcb_window_t w, bool takes)
{
    const auto [protocols, takeFocus] = internAtoms<2>(c, {"WM_PROTOCOLS", "WM_TAKE_FOCUS"});
    auto *hintsReply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, wmHintsFields), nullptr);
    uint32_t hints[wmHintsFields] = {};
    if (hintsReply && hintsReply->format == 32) {
        const int have = std::min(wmHintsFields, xcb_get_property_value_length(hintsReply) / 4);
        std::memcpy(hints, xcb_get_property_value(hintsReply), size_t(std::max(have, 0)) * 4);
    }
    free(hintsReply);
    hints[0] |= inputHint;
    hints[1] = takes ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, wmHintsFields, hints);
    // Qt offers WM_TAKE_FOCUS on every window it makes, and answers it.
    QList<xcb_atom_t> offered = atomList(c, w, protocols);
    const bool changed = takes ? !offered.contains(takeFocus) : offered.removeAll(takeFocus) > 0;
    if (takes && changed)
        offered.append(takeFocus);
    if (changed)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, uint32_t(offered.size()),
                            offered.constData());
    xcb_flush(c);
}

} // namespace

namespace Platform {

bool refuseFocusOnMap(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->internalWinId() || !isMinimalWindowManager(c))
        return false;
    setTakesInput(c, xcb_window_t(window->internalWinId()), false);
    return true;
}

void takeInputAgain(QWidget *window)
{
    if (xcb_connection_t *c = connection(); c && window->internalWinId())
        setTakesInput(c, xcb_window_t(window->internalWinId()), true);
}

} // namespace Platform
