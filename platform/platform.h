#pragma once

#include <QColor>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <optional>

class QWidget;

// The few services the clock needs from the window system that Qt does not
// offer portably.
namespace Platform {

// Keeps the window off the taskbar, the pager and KWin's Alt+Tab switcher and
// shows it on every workspace, as a desktop clock belongs to the whole desktop,
// and asks compositors that honour
// it (_COMPTON_SHADOW) for no drop shadow, which would darken the desktop
// between the digits (and rids it of the one xcompmgr makes before the map).
// Call it before the window is mapped and again whenever the native window is
// re-created.
void applyDesktopClockHints(QWidget *window);

// The kind of window a desktop clock is. On Windows a tool window, which has no
// taskbar button. On X11 an ordinary one, kept off the taskbar by the hints
// above: Qt makes a tool window transient for its hidden leader window, and KWin
// keeps a transient window on one workspace, whatever it asked for.
Qt::WindowType desktopClockWindowType();

// For a window about to be shown again without activation, where the window
// manager would give it the focus as it maps it whatever its user time says
// (fluxbox, icewm): the window takes no input until takeInputAgain(), which
// the caller calls once it is on the screen. True when it did so.
bool refuseFocusOnMap(QWidget *window);
void takeInputAgain(QWidget *window);

// Puts the window back above other topmost windows without activating it or
// taking the focus: Windows pushes a topmost window down under the taskbar, the
// Start menu and topmost windows shown later. The clock calls it from its tick.
// Elsewhere the window manager keeps a window that stays on top there itself.
void keepOnTop(QWidget *window);

// Whether a compositing manager draws the desktop, so a window's pixels can be
// partly transparent and blend with what lies beneath. Cheap to ask: the display
// reports a manager that starts or stops, and the answer is kept until it does.
// CompositorWatch (compositorwatch.h) tells when it changes.
bool compositorRunning();

// What a window's shape decides. Bounding: only the pixels inside it are the
// window's, shown and taking the mouse; the rest belongs to whatever lies
// beneath. InputOnly: the window shows all its pixels, for a compositor to blend
// the see-through ones, and only those inside the shape take the mouse.
enum class ShapeKind { Bounding, InputOnly };

// Sets the window's shape of that kind in device pixels (the screen's own,
// whatever the scale); an empty optional sets none: the whole window. False
// when the display cannot shape windows.
bool setWindowShape(QWidget *window, ShapeKind kind, const std::optional<QRegion> &devicePixels);

// The colour the display fills the parts of the window that it shows anew with
// (a grown shape, a window moved away from over it) before the program has
// drawn them; none leaves them to the program alone, as Qt has it.
void setWindowFill(QWidget *window, const std::optional<QColor> &fill);

// Whether the system keys a colour out of a window itself (Windows' layered
// windows): its pixels of exactly that colour are see-through and let the mouse
// through, so the see-through clock needs no shape. Such a window paints its
// colour everywhere the label does not, and has no alpha channel.
bool hasColourKey();

// Sets the window's colour key, or with none makes all of the window its own
// again. False where the system has no colour key (see hasColourKey).
bool setColourKey(QWidget *window, const std::optional<QColor> &key);

// Lets the mouse through all of the window to whatever lies beneath, or takes
// it again, where the system has a switch for that (Windows: a window
// transparent for input). False where the window's input shape does it instead
// (X11: an empty one, see setWindowShape).
bool setMouseThrough(QWidget *window, bool on);

// Where the window's top-left corner really is on the screen, in the same
// device-independent pixels as QWidget::move(). Qt's own idea can lag behind a
// reparenting window manager that moves the window after mapping.
QPoint screenPosition(const QWidget *window);

// Settles how the application object will reach the display; call it before
// that object is made. Under Wayland, with no platform set by the user, it
// looks once at the compositor's registry (displaychoice.h): where a layer
// shell of version 4 or later is offered the clock runs natively as a layer
// surface, which places itself and stays on top; elsewhere it goes through
// Xwayland, where the X11 window manager does both; with neither it runs
// natively as an ordinary window and says once that place and on-top are the
// compositor's (a platform the user set still wins, and on native Wayland the
// clock is a layer surface where it can be). On X11 it paints over the
// connection rather than through shared memory, where each paint would first
// wait for the X server to be done with the last: a round trip and two thread
// hand-offs every second to repaint a digit or two (QT_XCB_NO_MITSHM=0 asks for
// shared memory all the same). Other settings the user made in the environment
// stay as they are.
void chooseDisplayConnection();

// Why the program cannot show a window at all (no display to connect to), as one
// line for the user; empty when it can. Asked when the application object could
// not be made, to tell the user more than Qt does.
QString displayProblem();

} // namespace Platform
