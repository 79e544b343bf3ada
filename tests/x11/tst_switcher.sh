#!/bin/sh
# Alt+Tab, the window manager's switcher, never goes to the clock, while the
# clock keeps its desktop clock's hints (every workspace); under each window
# manager it is registered for (-w).
. "$(dirname "$0")/lib.sh"
: "${PROBE:?set PROBE to the built fullscreen_probe}"

WINDOWS_PIDS=""
trap 'kill $WINDOWS_PIDS 2>/dev/null; stop_clock; rm -rf "$work"' EXIT
active_now() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')"; }
is_active() { [ "$(active_now)" = "$1" ]; }

write_ini Left=60 Top=60
start_clock
for title in Prvni Druhe; do
    "$PROBE" --window "$title" &
    WINDOWS_PIDS="$WINDOWS_PIDS $!"
    win=$(shown_window "^$title\$") || fail "the window $title did not appear"
    await "$title active" takes_keyboard "$win"
done
SECOND=$win
# The switcher goes through the windows from the last used: Tab once goes to
# Prvni, and Tab again past it to the clock, when the clock is in the cycle
# (it had the keys at its start), or on round the two windows.
xdotool keydown alt key Tab
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool keyup alt
# (Alt is held a moment between the keys: a switcher opens on its own timer.)
# Where the switcher ends, it ends at once; a moment covers a busy one.
sleep 0.5
check "$WM_NAME: Alt+Tab, Tab does not go to the clock" test "$(active_now)" != "$CLOCK_WIN"
check_desktop_clock_hints "$WM_NAME"
