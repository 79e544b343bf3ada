#!/bin/sh
# The clock's window on a real X server: frameless, above, off the taskbar;
# dragged by the left button; the right button opens the menu; Page Up sizes;
# "Konec" ends the program with code 0.
. "$(dirname "$0")/lib.sh"

start_clock
state=$(xprop -id "$CLOCK_WIN" _NET_WM_STATE)
check "the window stays above" contains "$state" _NET_WM_STATE_ABOVE
check "the window has no taskbar button" contains "$state" _NET_WM_STATE_SKIP_TASKBAR
check "the window has no frame" sh -c "xprop -id $CLOCK_WIN _NET_FRAME_EXTENTS | grep -Eq '= 0, 0, 0, 0|not found'"
check "no settings file is created at start" test ! -e "$INI"

geometry "$CLOCK_WIN"
x0=$X y0=$Y
xdotool mousemove --sync $((X + 10)) $((Y + 10)) mousedown 1
xdotool mousemove --sync $((X + 47)) $((Y + 33))
xdotool mousemove --sync $((X + 10 + 61)) $((Y + 10 - 29)) mouseup 1
check_eventually "a left drag moves the window by the mouse's movement" clock_at $((x0 + 61)) $((y0 - 29))
echo "drag: $x0,$y0 -> $X,$Y"

x0=$X y0=$Y w0=$W
# Up and left, away from the menu, which opens down and right of the pointer:
# releasing over one of its items would choose it.
xdotool mousemove --sync $((X + 40)) $((Y + 30)) mousedown 3
xdotool mousemove --sync $((X + 10)) $((Y + 5)) mouseup 3
# The menu opens at the release, after the clock has taken the drag's moves.
wait_until "$WAIT_SECONDS" new_window_of zorbel "$CLOCK_WIN" || true
check "a right drag moves nothing" clock_at "$x0" "$y0"
check "the right button opens the menu" test -n "$NEW"
MENU=$NEW
choose_with Escape

click_at $((X + 5)) $((Y + 5)) 1
xdotool key Page_Up Page_Up
check_eventually "Page Up after a click makes the window larger" clock_wider_than "$w0"

# "Konec" is the last menu item: Up from the opened menu reaches it.
konec
check "\"Konec\" ends the program with code 0" test "$CLOCK_EXIT" = 0
check "\"Konec\" saved the settings" test "$(ini_value velikost)" = 42
