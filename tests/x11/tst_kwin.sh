#!/bin/sh
# Under KWin (X11) the clock is on every workspace and stays in sight when the
# workspace changes: KWin keeps a transient window on one workspace, so the
# clock must be none, and still keep off the taskbar and the pager.
. "$(dirname "$0")/lib.sh"

# Whether most of the clock's rectangle is white on the screen: the default
# face is black digits on white, and the empty desktop is black.
clock_in_sight() ( # clock_in_sight "X Y W H"
    set -- $1
    [ "$(pixels count "$(screenshot)" ffffff "$@")" -gt $(($3 * $4 / 2)) ]
)

# Two workspaces, the second made before the clock starts and one more after.
xdotool set_num_desktops 2
start_clock
check_desktop_clock_hints KWin
xdotool set_num_desktops 3
# Where the clock is while it shows: a hidden window keeps its place.
rect=$(geometry "$CLOCK_WIN")
for desktop in 1 2 0; do
    xdotool set_desktop "$desktop"
    await "workspace $desktop" sh -c "xprop -root _NET_CURRENT_DESKTOP | grep -q '= $desktop\$'"
    check_eventually "on workspace $desktop the clock is in sight" clock_in_sight "$rect"
done
