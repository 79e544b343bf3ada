#!/bin/sh
# The clock starts as it was left: from a settings file, after "Konec", and after
# the session ends with a signal.
. "$(dirname "$0")/lib.sh"

# Places are shares of the 1024 x 768 screen.
start_clock
set -- $(geometry "$CLOCK_WIN")
w40=$3 h40=$4
kill -TERM "$CLOCK_PID"
wait_for_exit
check "SIGTERM ends the program with code 0" test "$CLOCK_EXIT" = 0
check "SIGTERM saved the settings" test "$(ini_value velikost)" = 40
check "the saved position is where the window was" test "$(ini_value Left),$(ini_value Top)" = "50,50"

write_ini velikost=80 Left=25 Top=12.5 transparent=0 Italic=true
start_clock
stored="$(percent_to_px 25 1024) $(percent_to_px 12.5 768)"
set -- $(geometry "$CLOCK_WIN")
check "the stored position is used" test "$1 $2" = "$stored"
check "the stored size is used" test "$3" -gt $((w40 * 17 / 10)) -a "$4" -gt $((h40 * 17 / 10))

drag_clock_by 300 400
dragged="$(($1 + 300)) $(($2 + 400))"
check_eventually "the drag moved the window" clock_at $dragged
konec
check "\"Konec\" ends the program with code 0" test "$CLOCK_EXIT" = 0
left=$(ini_value Left) top=$(ini_value Top)
check "\"Konec\" saved the dragged position" test "$(percent_to_px "$left" 1024) $(percent_to_px "$top" 768)" = "$dragged"
check "the other settings were kept" test "$(ini_value velikost),$(ini_value Italic),$(ini_value Bold)" = "80,true,false"

start_clock
check "the next start shows the clock where it was left" test "$(position "$CLOCK_WIN")" = "$dragged"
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
boxes=$(await_message_box)
check "the refused save on \"Konec\" shows one message" test "$(echo "$boxes" | grep -c .)" = 1
type_into "$boxes" Return
wait_for_exit
check "once it is answered the program ends with code 0" test "$CLOCK_EXIT" = 0
