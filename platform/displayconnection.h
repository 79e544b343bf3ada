#pragma once

#include <QString>

namespace Platform {

// Settles how the application object will reach the display; call it before
// that object is made. Under Wayland, with no platform set by the user, it
// looks once at the compositor's registry: where a layer shell of version 4 or
// later is offered the clock runs natively as a layer surface, which places
// itself and stays on top; elsewhere it goes through Xwayland, where the X11
// window manager does both; with neither it runs natively as an ordinary
// window and says once that place and on-top are the compositor's (a platform
// the user set still wins, and on native Wayland the clock is a layer surface
// where it can be). On X11 it paints over the connection rather than through
// shared memory, where each paint would first wait for the X server to be done
// with the last: a round trip and two thread hand-offs every second to repaint
// a digit or two (QT_XCB_NO_MITSHM=0 asks for shared memory all the same).
// Other settings the user made in the environment stay as they are.
void chooseDisplayConnection();

// Why the program cannot show a window at all (no display to connect to), as one
// line for the user; empty when it can. Asked when the application object could
// not be made, to tell the user more than Qt does.
QString displayProblem();

} // namespace Platform
