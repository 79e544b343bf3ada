#!/bin/sh
# After the screen's outputs change (a monitor plugged in or out, a mode set),
# the clock is still framed by the window manager (-w): started then it stands
# where it was put, kept above, and back from hiding over a full-screen window
# it stands there again and leaves the focus with that window.
. "$(dirname "$0")/lib.sh"
: "${PROBE:?set PROBE to the built fullscreen_probe}"

FILM_PID=""
trap 'kill $FILM_PID 2>/dev/null; stop_clock; rm -rf "$work"' EXIT

# A real change of the output, as a monitor's own mode set and set back does.
size=$(xrandr | sed -n 's/^screen connected \([0-9]*x[0-9]*\)+.*/\1/p')
xrandr --newmode 800x600 0 800 0 0 0 600 0 0 0
xrandr --addmode screen 800x600
xrandr --output screen --mode 800x600
xrandr --output screen --mode "$size"

framed() { [ "$(frame_of "$CLOCK_WIN")" != "$CLOCK_WIN" ]; }
focused_window() { xdotool getwindowfocus 2>/dev/null; }
has_focus() { [ "$(focused_window)" = "$1" ] || xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$1")\$"; }
clock_shown() { ! hidden "$CLOCK_WIN"; }
above() { xprop -id "$CLOCK_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }

write_ini "skryt nad celou obrazovkou=1" Left=30 Top=40
start_clock
set -- $(position "$CLOCK_WIN")
x0=$1 y0=$2
check "$WM_NAME: started after the change, the clock is framed" framed
check "$WM_NAME: and stands where it was put, not at 0,0" test "$x0,$y0" != 0,0
check_eventually "$WM_NAME: and is kept above" above

"$PROBE" --window Film &
FILM_PID=$!
FILM=$(shown_window '^Film$') || fail "the film window did not appear"
await "the film window active" takes_keyboard "$FILM"
wmctrl -i -r "$FILM" -b add,fullscreen
check_eventually "$WM_NAME: full screen hides the clock" hidden "$CLOCK_WIN"
wmctrl -i -r "$FILM" -b remove,fullscreen
check_eventually "$WM_NAME: leaving full screen brings it back" clock_shown
wait_still "$CLOCK_WIN"
check "$WM_NAME: back, it is framed" framed
check "$WM_NAME: where it stood" clock_at "$x0" "$y0"
# The window manager decides on the focus as it maps the window; a moment
# more covers one that hands it over only afterwards.
sleep 0.5
check "$WM_NAME: and the film keeps the focus" has_focus "$FILM"
