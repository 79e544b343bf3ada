#!/bin/sh
# The clock as a layer surface on sway: placed from the stored share of the
# output, no window of sway's (not tiled, no title bar), above other windows and
# on every workspace; a drag moves it and is stored, a click that moved nothing
# and a drag of a locked clock store nothing; Page Up works once the clock is
# clicked, and the keyboard goes back to the window clicked next.
. "$(dirname "$0")/lib.sh"

write_ini Left=10 Top=10 pozadi=$RED_KEY
start_clock
check "placed at 128,80 (Left=10 Top=10 of ${SCREEN_SIZE})" clock_at 128 80
shot layer-placed
check "a layer surface, not one of sway's windows" sh -c "! swaymsg -t get_tree | grep -q '\"app_id\": \"zorbel\"'"
start_probe
check_eventually "above the window that fills the workspace" clock_at 128 80
swaymsg -q workspace 2
check_eventually "on workspace 2 as well" clock_at 128 80
shot layer-workspace-2
swaymsg -q workspace 1

# The keyboard: the clock's once clicked, the probe's once the probe is clicked.
await "the clock in view" box_of "$RED"
width=$W
# Until sway has heard that the pointer is over the clock, a click gives it no
# keyboard: each try clicks and presses Page Up, and looks for a while.
grow() {
    pointer move $((X + 5)) $((Y + 5)) click left
    wtype -k Prior
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        clock_wider_than "$width" && return 0
        sleep 0.1
    done
    return 1
}
check_eventually "Page Up grows the clicked clock" grow
pointer move 900 600 click left
wtype -k a
check_eventually "the probe has the keyboard back once clicked" probe_heard "key A"
await "the clock in view" box_of "$RED"
width=$W
wtype -k Prior
check_eventually "and Page Up no longer reaches the clock" probe_heard "key PgUp"
await "the clock in view" box_of "$RED"
check "so the clock is as wide as it was" test "$W" = "$width"

# A drag of 100,50 from a point of the clock.
pointer move $((X + 5)) $((Y + 5)) down left move $((X + 105)) $((Y + 55)) up left
check_eventually "dragged to 228,130" clock_at 228 130
shot layer-dragged
save_place
check "the drag is stored (17.8125 16.25): $SAVED" test "$SAVED" = "17.8125 16.25"

# A click that moves nothing stores the numbers as they were.
write_ini Left=10.123 Top=10.456 pozadi=$RED_KEY
start_clock
await "the clock in view" box_of "$RED"
pointer move $((X + 5)) $((Y + 5)) click left
save_place
check "a click stores nothing new: $SAVED" test "$SAVED" = "10.123 10.456"

# A locked clock stays where it is.
write_ini Left=10 Top=10 pozadi=$RED_KEY "zamknout polohu=1"
start_clock
pointer move 133 85 down left move 233 135 up left
check "a drag moves a locked clock nowhere" clock_at 128 80
save_place
check "and stores nothing: $SAVED" test "$SAVED" = "10 10"
