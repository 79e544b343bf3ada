#!/bin/sh
# The clock as a layer surface on sway: placed from the stored share of the
# output, no window of sway's (not tiled, no title bar), above other windows and
# on every workspace; a drag moves it and is stored, a click that moved nothing
# and a drag of a locked clock store nothing; Page Up works once the clock is
# clicked, and the keyboard goes back to the window clicked next.
. "$(dirname "$0")/lib.sh"

# Left=10 Top=10 of the output.
x0=$(percent_to_px 10 "$OUTPUT_W") y0=$(percent_to_px 10 "$OUTPUT_H")
write_ini Left=10 Top=10 pozadi=$RED_KEY
start_clock
check "placed at $x0,$y0 (Left=10 Top=10 of ${SCREEN_SIZE})" clock_at "$x0" "$y0"
shot layer-placed >/dev/null
check "a layer surface, not one of sway's windows" sh -c "! swaymsg -t get_tree | grep -q '\"app_id\": \"zorbel\"'"
start_probe
check_eventually "above the window that fills the workspace" clock_at "$x0" "$y0"
swaymsg -q workspace 2
check_eventually "on workspace 2 as well" clock_at "$x0" "$y0"
shot layer-workspace-2 >/dev/null
swaymsg -q workspace 1

# The keyboard: the clock's once clicked, the probe's once the probe is clicked.
width=$(await "the clock in view" box_of "$RED" | cut -d' ' -f3)
# Until sway has heard that the pointer is over the clock, a click gives it no
# keyboard: each try clicks and presses Page Up, and looks for a while.
grow() {
    pointer move $((x0 + 5)) $((y0 + 5)) click left
    wtype -k Prior
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        clock_wider_than "$width" && return 0
        sleep 0.1
    done
    return 1
}
check_eventually "Page Up grows the clicked clock" grow
# The probe's last word on its focus: in once the click has given it back.
probe_focused() { [ "$(grep '^focus ' "$work/probe" | tail -n 1)" = "focus in" ]; }
pointer move 900 600 click left
check_eventually "the click gives the probe its focus back" probe_focused
wtype -k a
check_eventually "the probe has the keyboard back once clicked" probe_heard "key A"
width=$(await "the clock in view" box_of "$RED" | cut -d' ' -f3)
wtype -k Prior
check_eventually "and Page Up no longer reaches the clock" probe_heard "key PgUp"
check "so the clock is as wide as it was" test "$(await "the clock in view" box_of "$RED" | cut -d' ' -f3)" = "$width"

# A drag of 100,50 from a point of the clock.
drag_from $((x0 + 5)) $((y0 + 5)) 100 50
x1=$((x0 + 100)) y1=$((y0 + 50))
check_eventually "dragged to $x1,$y1" clock_at "$x1" "$y1"
shot layer-dragged >/dev/null
save_place
saved=$(stored_place) stored="$(px_to_percent "$x1" "$OUTPUT_W") $(px_to_percent "$y1" "$OUTPUT_H")"
check "the drag is stored ($stored): $saved" test "$saved" = "$stored"

# A click that moves nothing stores the numbers as they were.
write_ini Left=10.123 Top=10.456 pozadi=$RED_KEY
start_clock
set -- $(await "the clock in view" box_of "$RED")
pointer move $(($1 + 5)) $(($2 + 5)) click left
save_place
saved=$(stored_place)
check "a click stores nothing new: $saved" test "$saved" = "10.123 10.456"

# A locked clock stays where it is.
write_ini Left=10 Top=10 pozadi=$RED_KEY "zamknout polohu=1"
start_clock
drag_from $((x0 + 5)) $((y0 + 5)) 100 50
check "a drag moves a locked clock nowhere" clock_at "$x0" "$y0"
save_place
saved=$(stored_place)
check "and stores nothing: $saved" test "$saved" = "10 10"
