#!/bin/sh
# The clock's menu on sway is a popup of its layer surface, not a window of its
# own, and takes the keyboard; the about box and the settings dialog are
# ordinary windows above the clock; "Konec" saves and ends; "zorbel --settings"
# opens the running clock's settings.
. "$(dirname "$0")/lib.sh"

# Where the about box opens, over it: Left=45 Top=40 of the output.
x0=$(percent_to_px 45 "$OUTPUT_W") y0=$(percent_to_px 40 "$OUTPUT_H")
write_ini Left=45 Top=40 pozadi=$RED_KEY
start_clock
check "placed at $x0,$y0, where the about box opens" clock_at "$x0" "$y0"
cx=$((x0 + 10)) cy=$((y0 + 10))
pointer move "$cx" "$cy" click right
menu_shown() ( shot=$(shot) && [ "$(pixels at "$shot" $((cx + 20)) $((cy + 10)))" != "$(pixels at "$shot" 700 700)" ] )
check_eventually "the right button opens the menu beside the pointer" menu_shown
shot menu-open >/dev/null
check "a popup, not one of sway's windows" sh -c "! swaymsg -t get_tree | grep -q '\"app_id\": \"zorbel\"'"
# One key at a time, each seen to move the menu's mark (a strip of its left
# margin, which only the mark changes), so that a key the menu did not get
# is named as such.
menu_strip() { pixels digest "$(shot)" $((cx + 2)) $((cy + 2)) 10 100; }
menu_strip_changed() { [ "$(menu_strip)" != "$strip" ]; }
mark_moves() { # mark_moves KEY DESCRIPTION
    strip=$(menu_strip)
    wtype -k "$1"
    check_eventually "$2" menu_strip_changed
}
mark_moves Up "the menu has the keyboard: Up marks its last item"
mark_moves Up "and Up again the one above"
wtype -k Return
check_eventually "Return on it opens the about box, a window of sway's" toplevel_named "O aplikaci"
box=$(window_rect "O aplikaci")
clock_under_box() { [ "$(count_of "$RED" $box)" = 0 ]; }
set -- $box
check_eventually "no pixel of the clock over the about box ($1,$2 ${3}x$4)" clock_under_box
shot about-box >/dev/null
swaymsg -q '[title="O aplikaci"] kill'
check_eventually "with the box closed the clock is above the windows again" clock_at "$x0" "$y0"

"$work/zorbel" --settings 2>>"$work/stderr" &
check_eventually "zorbel --settings opens the running clock's settings" toplevel_named "Nastavení"
swaymsg -q '[title="Nastavení"] kill'
check_eventually "with the dialog closed the clock is above the windows again" clock_at "$x0" "$y0"

pointer move "$cx" "$cy" click right
check_eventually "the menu opens again" menu_shown
mark_moves Up "Up marks Konec"
wtype -k Return
wait_for_exit
check "Konec ends the clock with exit code 0 ($CLOCK_EXIT)" test "$CLOCK_EXIT" = 0
check "and saved" test "$(ini_value Left) $(ini_value Top)" = "45 40"
