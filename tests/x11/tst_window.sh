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
sleep 0.3
geometry "$CLOCK_WIN"
echo "drag: $x0,$y0 -> $X,$Y"
check "a left drag moves the window by the mouse's movement" test "$X,$Y" = "$((x0 + 61)),$((y0 - 29))"

x0=$X y0=$Y w0=$W
# Up and left, away from the menu, which opens down and right of the pointer:
# releasing over one of its items would choose it.
xdotool mousemove --sync $((X + 40)) $((Y + 30)) mousedown 3
xdotool mousemove --sync $((X + 10)) $((Y + 5)) mouseup 3
sleep 0.3
geometry "$CLOCK_WIN"
check "a right drag moves nothing" test "$X,$Y" = "$x0,$y0"
menu=$(xdotool search --onlyvisible --class zorbel | grep -v "^$CLOCK_WIN\$" | head -n1 || true)
check "the right button opens the menu" test -n "$menu"
xdotool key Escape
sleep 0.2

click_at $((X + 5)) $((Y + 5)) 1
xdotool key Page_Up Page_Up
sleep 0.3
geometry "$CLOCK_WIN"
check "Page Up after a click makes the window larger" test "$W" -gt "$w0"

# "Konec" is the last menu item: Up from the opened menu reaches it.
click_at $((X + 5)) $((Y + 5)) 3
sleep 0.3
xdotool key Up Return
wait_for_exit
check "\"Konec\" ends the program with code 0" test "$CLOCK_EXIT" = 0
check "\"Konec\" saved the settings" test "$(ini_value velikost)" = 42
