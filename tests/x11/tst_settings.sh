#!/bin/sh
# The clock starts as it was left: from a settings file, after "Konec", and after
# the session ends with a signal.
. "$(dirname "$0")/lib.sh"

# A percentage of the 1024 x 768 screen, as the clock computes it (truncated).
percent_to_px() { awk -v p="$1" -v e="$2" 'BEGIN { printf "%d", e * p / 100 }'; }

start_clock
geometry "$CLOCK_WIN"
w40=$W h40=$H
kill -TERM "$CLOCK_PID"
wait_for_exit
check "SIGTERM ends the program with code 0" test "$CLOCK_EXIT" = 0
check "SIGTERM saved the settings" test "$(ini_value velikost)" = 40
check "the saved position is where the window was" test "$(ini_value Left),$(ini_value Top)" = "50,50"

write_ini velikost=80 Left=25 Top=12.5 transparent=0 Italic=true
start_clock
geometry "$CLOCK_WIN"
check "the stored position is used" test "$X,$Y" = "256,96"
check "the stored size is used" test "$W" -gt $((w40 * 17 / 10)) -a "$H" -gt $((h40 * 17 / 10))

xdotool mousemove --sync $((X + 20)) $((Y + 20)) mousedown 1
xdotool mousemove --sync $((X + 120)) $((Y + 320))
xdotool mousemove --sync $((X + 320)) $((Y + 420)) mouseup 1
check_eventually "the drag moved the window" clock_at 556 496
konec
check "\"Konec\" ends the program with code 0" test "$CLOCK_EXIT" = 0
left=$(ini_value Left) top=$(ini_value Top)
check "\"Konec\" saved the dragged position" test "$(percent_to_px "$left" 1024),$(percent_to_px "$top" 768)" = "556,496"
check "the other settings were kept" test "$(ini_value velikost),$(ini_value Italic),$(ini_value Bold)" = "80,true,false"

start_clock
geometry "$CLOCK_WIN"
check "the next start shows the clock where it was left" test "$X,$Y" = "556,496"
stop_clock

# Nobody may be there to answer a message box when a signal ends the clock: a
# save that cannot be written is reported on stderr and the clock still ends.
rm -f "$INI" && mkdir "$INI"
start_clock
kill -TERM "$CLOCK_PID"
wait_for_exit
check "SIGTERM with an unwritable file still ends with code 0" test "$CLOCK_EXIT" = 0
check "the refused save is reported on stderr" grep -q "Unable to write to $INI" "$work/stderr"
check "once, though the close saves twice" test "$(grep -c 'Unable to write' "$work/stderr")" = 1

# A refused save on "Konec" shows its message once; once it is answered the
# program ends all the same: the exit command never traps the user.
start_clock
pick_konec
await_message_box
check "the refused save on \"Konec\" shows one message" test "$(echo "$BOXES" | grep -c .)" = 1
type_into "$BOXES" Return
wait_for_exit
check "once it is answered the program ends with code 0" test "$CLOCK_EXIT" = 0
