#pragma once

#include <Qt>

class QWidget;

// What makes the clock's window a desktop clock's, rather than an
// application's.
namespace Platform {

// The kind of window a desktop clock is. On Windows a tool window, which has no
// taskbar button. On X11 an ordinary one, kept off the taskbar by the hints
// below: Qt makes a tool window transient for its hidden leader window, and KWin
// keeps a transient window on one workspace, whatever it asked for.
Qt::WindowType desktopClockWindowType();

// Keeps the window off the taskbar, the pager and the Alt+Tab switchers (KWin's,
// fluxbox's and icewm's) and shows it on every workspace, as a desktop clock
// belongs to the whole desktop, and asks compositors that honour it
// (_COMPTON_SHADOW) for no drop shadow, which would darken the desktop between
// the digits (and rids it of the one xcompmgr makes before the map). Call it
// before the window is mapped and again whenever the native window is
// re-created.
void applyDesktopClockHints(QWidget *window);

// Puts the window back above other topmost windows without activating it or
// taking the focus: Windows pushes a topmost window down under the taskbar, the
// Start menu and topmost windows shown later. The clock calls it from its tick.
// Elsewhere the window manager keeps a window that stays on top there itself.
void keepOnTop(QWidget *window);

} // namespace Platform
