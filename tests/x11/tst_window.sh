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

set -- $(geometry "$CLOCK_WIN")
x0=$1 y0=$2 w0=$3
drag_clock_by 61 -29
x1=$((x0 + 61)) y1=$((y0 - 29))
check_eventually "a left drag moves the window by the mouse's movement" clock_at "$x1" "$y1"
echo "drag: $x0,$y0 -> $x1,$y1"

# Up and left, away from the menu, which opens down and right of the pointer:
# releasing over one of its items would choose it.
xdotool mousemove --sync $((x1 + 40)) $((y1 + 30)) mousedown 3
xdotool mousemove --sync $((x1 + 10)) $((y1 + 5)) mouseup 3
# The menu opens at the release, after the clock has taken the drag's moves.
menu=$(wait_until "$WAIT_SECONDS" new_window_of zorbel "$CLOCK_WIN" || true)
check "a right drag moves nothing" clock_at "$x1" "$y1"
check "the right button opens the menu" test -n "$menu"
choose_with "$menu" Escape

click_at $((x1 + 5)) $((y1 + 5)) 1
xdotool key Page_Up Page_Up
check_eventually "Page Up after a click makes the window larger" clock_wider_than "$w0"

# "Konec" is the last menu item: Up from the opened menu reaches it.
konec
check "\"Konec\" ends the program with code 0" test "$CLOCK_EXIT" = 0
check "\"Konec\" saved the settings" test "$(ini_value velikost)" = 42
