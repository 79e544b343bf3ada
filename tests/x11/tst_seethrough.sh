#!/bin/sh
# A see-through clock over a desktop of a known colour: between the strokes the
# desktop shows and takes the mouse; no pixel of the key colour is left.
. "$(dirname "$0")/lib.sh"

xsetroot -solid '#2080c0'
desktop="32,128,192"
write_ini transparent=1 velikost=60 Left=10 Top=10
start_clock
geometry "$CLOCK_WIN"
sleep 1.2 # past a tick, so the shape follows a fresh caption
shot=$(screenshot)
colours=$(colours_in "$shot" "$X" "$Y" "$W" "$H")
[ -n "${KEEP_SHOT:-}" ] && cp "$shot" "$KEEP_SHOT" # for a look by eye

check "the key colour (gray) shows nowhere" sh -c "! echo '$colours' | grep -q ' 128,128,128\$'"
check "the desktop shows between the strokes" sh -c "echo '$colours' | grep -q ' $desktop\$'"
check "the digits are drawn" sh -c "echo '$colours' | grep -q ' 0,0,0\$'"

# The top-left corner lies outside every digit: the mouse reaches the desktop there.
check "clicks pass through see-through pixels" test "$(window_at $((X + 1)) $((Y + 1)))" != "$CLOCK_WIN"
