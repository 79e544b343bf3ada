#!/bin/sh
# The tray icon of a clock that lets the mouse through: it comes when the tray
# starts after the clock (as at login), a left click and a double click open
# the settings, and its tooltip's way of sizing works: Ctrl+wheel over the
# clock (one that takes the mouse) and over the icon.
. "$(dirname "$0")/lib.sh"

TRAY_PID=""
trap 'kill $TRAY_PID 2>/dev/null; stop_clock; rm -rf "$work"' EXIT
start_tray() {
    wmdocker >/dev/null 2>&1 &
    TRAY_PID=$!
    TRAY=$(shown_window '^Docker$') || fail "the tray host did not start"
}
stop_tray() { kill "$TRAY_PID"; wait "$TRAY_PID" 2>/dev/null || true; TRAY_PID=""; }
# Prints the clock's icon in the tray; false while there is none.
icon_in_tray() ( icon=$(xwininfo -children -id "$TRAY" | awk '/"Zorbel"/ { print $1; exit }') && [ -n "$icon" ] && echo "$icon" )
dialog_count() { xdotool search --onlyvisible --name '^Nastavení$' 2>/dev/null | wc -l; }
# Clicks the settings dialog's "Storno" (at 236,112 of its design) and waits for it to close.
close_settings() {
    _dialog=$(xdotool search --onlyvisible --name '^Nastavení$' | head -n1)
    click_at $(point_in "$_dialog" 236 112) 1
    await "the settings dialog closing" hidden "$_dialog"
}
# The tray maps the icon and may still lay it out once it is there: a click
# waits until it is shown and at rest.
click_icon() { # click_icon ICON, then xdotool click's arguments
    await "the icon shown in the tray" shown "$1"
    wait_still "$1"
    point_to $(middle_of "$1")
    shift
    xdotool click "$@"
}

write_ini "propoustet mys=1" Left=30 Top=30
start_clock
start_tray
check_eventually "the tray started after the clock gets its icon" icon_in_tray
stop_tray
start_tray
check_eventually "and so does a tray started anew" icon_in_tray
icon=$(icon_in_tray)

click_icon "$icon" 1
check_eventually "a left click on the icon opens the settings" one_titled '^Nastavení$'
close_settings
click_icon "$icon" --repeat 2 --delay 80 1
check_eventually "a double click opens them again" one_titled '^Nastavení$'
check "as one dialog" test "$(dialog_count)" = 1
close_settings

w0=$(width "$CLOCK_WIN")
point_to $(middle_of "$icon")
xdotool keydown ctrl click 4 click 4 keyup ctrl
check_eventually "Ctrl+wheel over the icon makes the clock larger" clock_wider_than "$w0"
stop_clock

write_ini Left=30 Top=30 velikost=40
start_clock
w0=$(width "$CLOCK_WIN")
point_to $(middle_of "$CLOCK_WIN")
xdotool click 4 click 4
sleep 1 # nothing to wait for when the clock is right: it keeps its size
check "a plain wheel over the clock leaves its size" test "$(width "$CLOCK_WIN")" = "$w0"
xdotool keydown ctrl click 4 click 4 keyup ctrl
check_eventually "Ctrl+wheel up over the clock makes it larger" clock_wider_than "$w0"
xdotool keydown ctrl keydown shift click 5 keyup shift keyup ctrl
check_eventually "Ctrl+Shift+wheel down makes it smaller" clock_narrower_than "$w0"
konec
check "the size saved is 42 less 10" test "$(ini_value velikost)" = 32
