#!/bin/sh
# The see-through clock on sway: alpha digits over what lies beneath (no solid
# box), clicks between the digits go to the window beneath and a drag on a digit
# moves the clock; "Propouštět myš" lets every click through; "Skrýt nad
# aplikací na celou obrazovku" puts it under a full-screen window, and without
# it the clock stays above one.
. "$(dirname "$0")/lib.sh"

# The digits in blue (0xBBGGRR), which neither the probe nor the cursor shows.
DIGITS=0000ff DIGITS_KEY=16711680
# The pointer's picture is in grim's: it is moved off the clock before the
# digits are measured, lest it hide a corner of them.
pointer_away() { pointer move $((OUTPUT_W - 5)) $((OUTPUT_H - 5)); }
pointer_away
start_probe
# Prints a pixel of a colour within the digits' box on the output now: "X Y".
pixel_of() ( box=$(box_of "$DIGITS") && pixels find "$work/shot.ppm" "$1" $box )
# Prints a pixel well inside a digit's stroke: the box's first pixel may be a
# stroke's very corner (the top of a 7), which the digits' input region, a pixel
# smaller than what is drawn there, leaves out.
digit_pixel() ( box=$(box_of "$DIGITS") && pixels stroke "$work/shot.ppm" "$DIGITS" $box )
presses() { grep -c '^press left$' "$work/probe" || true; }
pressed_since() { [ "$(presses)" -gt "$1" ]; } # pressed_since COUNT: a press came after COUNT

write_ini Left=10 Top=10 pozadi=$RED_KEY transparent=1 "barva pisma=$DIGITS_KEY"
start_clock_bare
check_eventually "the digits show" box_of "$DIGITS"
shot seethrough >/dev/null
check "no solid box: not a pixel of the clock's ground" test "$(count_of "$RED" 0 0 "$OUTPUT_W" "$OUTPUT_H")" = 0
check "the window beneath shows between the digits" pixel_of "$GREEN"
# Where a digit that changed was and the next one is not, the window beneath
# shows again, not the old digit (Qt clips a widget's painting to its mask,
# which once held only the new digit's input region).
cp "$work/shot.ppm" "$work/before.ppm"
digit_gone() { [ "$(pixels became "$work/before.ppm" "$(shot)" "$DIGITS" "$GREEN")" -gt 0 ]; }
check_eventually "a changed digit's pixels show the window beneath again" digit_gone
before=$(presses)
pointer move $(pixel_of "$GREEN") click left
check_eventually "a click between the digits reaches the window beneath" pressed_since "$before"
pointer_away
set -- $(await "the digits in view" box_of "$DIGITS")
x0=$1 y0=$2
set -- $(await "a pixel of a digit" digit_pixel)
drag_from "$1" "$2" 100 50
pointer_away
digits_at() { [ "$(box_of "$DIGITS" | cut -d' ' -f1,2)" = "$1 $2" ]; }
check_eventually "a drag on a digit moves the clock by 100,50" digits_at $((x0 + 100)) $((y0 + 50))
stop_clock

write_ini Left=10 Top=10 pozadi=$RED_KEY transparent=1 "barva pisma=$DIGITS_KEY" "propoustet mys=1"
start_clock_bare
check_eventually "the digits show" box_of "$DIGITS"
set -- $(await "the digits in view" box_of "$DIGITS")
x0=$1 y0=$2
set -- $(await "a pixel of a digit" digit_pixel)
before=$(presses)
drag_from "$1" "$2" 100 50
check_eventually "with Propouštět myš a click on a digit reaches the window beneath" pressed_since "$before"
pointer_away
check "and a drag moves nothing" digits_at "$x0" "$y0"
stop_clock

fullscreen() { swaymsg -q "[title=\"zorbel-probe\"] fullscreen $1"; }
x0=$(percent_to_px 10 "$OUTPUT_W") y0=$(percent_to_px 10 "$OUTPUT_H") # Left=10 Top=10
write_ini Left=10 Top=10 pozadi=$RED_KEY "skryt nad celou obrazovkou=1"
start_clock
fullscreen enable
check_eventually "a full-screen window covers the clock that steps aside for one" clock_gone
shot fullscreen-covers >/dev/null
fullscreen disable
check_eventually "and the clock is back once it leaves full screen" clock_at "$x0" "$y0"
stop_clock
write_ini Left=10 Top=10 pozadi=$RED_KEY
start_clock
fullscreen enable
await "the probe in full screen" sh -c "swaymsg -t get_tree | grep -q '\"fullscreen_mode\": 1'"
check "without the option the clock stays above the full-screen window" clock_at "$x0" "$y0"
shot fullscreen-above >/dev/null
