#pragma once

// Which window manager runs, for the few that need the clock's help: fluxbox
// and icewm follow less of what a window asks for than the others.

#include <xcb/xcb.h>

namespace Platform::X11 {

// fluxbox or icewm: they give a window the focus as they map it whatever its
// user time says, put every ordinary window in their Alt+Tab cycle (what keeps
// a window out of it is its type alone), and never take a window's input
// shape onto their frame round it. Asked at each use: the user may replace
// the window manager meanwhile.
bool isMinimalWindowManager(xcb_connection_t *c);

// fluxbox, which after the first change of the screen's outputs (a monitor
// plugged in or out, a mode set) frames no window with an alpha channel: it
// takes the root window's depth anew and makes each such window's frame with a
// visual of the wrong depth, which the X server refuses, and the window then
// stands unframed at 0,0, never kept above or on every workspace.
bool framesAlphaWindowsUnreliably(xcb_connection_t *c);

} // namespace Platform::X11
