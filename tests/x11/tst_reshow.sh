#!/bin/sh
# The clock that hides over a full-screen window ("Skrývat nad aplikací na
# celou obrazovku") comes back without taking the focus from that window, which
# keeps its keys, under each window manager it is registered for (-w); and it
# still has the keys from its start, so Page Up works without a click.
. "$(dirname "$0")/lib.sh"
: "${PROBE:?set PROBE to the built fullscreen_probe}"

FILM_PID=""
trap 'kill $FILM_PID 2>/dev/null; stop_clock; rm -rf "$work"' EXIT

focused_window() { xdotool getwindowfocus 2>/dev/null; }
# The X focus lies in the window or in its frame's child (some window managers
# focus a frame window of theirs that passes keys on).
has_focus() { [ "$(focused_window)" = "$1" ] || xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$1")\$"; }
# The user time lies on the window _NET_WM_USER_TIME_WINDOW names, where there is one.
user_time_zero() {
    time_window=$(xprop -id "$CLOCK_WIN" _NET_WM_USER_TIME_WINDOW | sed -n 's/.*window id # //p')
    xprop -id "${time_window:-$CLOCK_WIN}" _NET_WM_USER_TIME | grep -q '= 0$'
}

write_ini "skryt nad celou obrazovkou=1" Left=10 Top=10
start_clock
w0=$(width "$CLOCK_WIN")
xdotool key Page_Up Page_Up
check_eventually "$WM_NAME: the clock has the keys from its start" clock_wider_than "$w0"

"$PROBE" --window Film &
FILM_PID=$!
FILM=$(shown_window '^Film$') || fail "the film window did not appear"
await "the film window active" takes_keyboard "$FILM"
for round in 1 2; do
    wmctrl -i -r "$FILM" -b add,fullscreen
    check_eventually "$WM_NAME: full screen hides the clock ($round)" hidden "$CLOCK_WIN"
    wmctrl -i -r "$FILM" -b remove,fullscreen
    check_eventually "$WM_NAME: leaving full screen brings it back ($round)" shown "$CLOCK_WIN"
    wait_still "$CLOCK_WIN"
    check "$WM_NAME: its user time says it was shown by no user action" user_time_zero
    # The window manager decides on the focus as it maps the window; a moment
    # more covers one that hands it over only afterwards.
    sleep 0.5
    check "$WM_NAME: the film keeps the focus ($round)" has_focus "$FILM"
done
# Back, it takes input again: a click gives it the keys.
w0=$(width "$CLOCK_WIN")
click_at $(point_in "$CLOCK_WIN" 5 5) 1
xdotool key Page_Up Page_Up
check_eventually "$WM_NAME: after a click the keys size the clock again" clock_wider_than "$w0"
