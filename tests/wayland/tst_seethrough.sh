#!/bin/sh
# The see-through clock on sway: alpha digits over what lies beneath (no solid
# box), clicks between the digits go to the window beneath and a drag on a digit
# moves the clock; "Propouštět myš" lets every click through; "Skrýt nad
# aplikací na celou obrazovku" puts it under a full-screen window, and without
# it the clock stays above one.
. "$(dirname "$0")/lib.sh"

# The digits in blue (0xBBGGRR), which neither the probe nor the cursor shows.
DIGITS=0000ff DIGITS_KEY=16711680
pointer move $((OUTPUT_W - 5)) $((OUTPUT_H - 5))
start_probe
digits_shown() { box_of "$DIGITS"; }
# Sets PX, PY to a pixel of a colour within the digits' box.
pixel_of() { eval "$(pixels find "$work/shot.ppm" "$1" "$X" "$Y" "$W" "$H")"; [ "$PX" -ge 0 ]; }
# Sets PX, PY to a pixel of the digits on the middle row of their box, within
# a stroke: the box's first pixel is the corner of a stroke (the top of a 7),
# where a press may miss the digits' input region.
digit_pixel() { eval "$(pixels find "$work/shot.ppm" "$DIGITS" "$X" $((Y + H / 2)) "$W" 1)"; [ "$PX" -ge 0 ]; }
presses() { grep -c '^press left$' "$work/probe" || true; }
pressed_since() { [ "$(presses)" -gt "$1" ]; } # pressed_since COUNT: a press came after COUNT

write_ini Left=10 Top=10 pozadi=$RED_KEY transparent=1 "barva pisma=$DIGITS_KEY"
start_clock_bare
check_eventually "the digits show" digits_shown
shot seethrough
check "no solid box: not a pixel of the clock's ground" test "$(count_of "$RED" 0 0 "$OUTPUT_W" "$OUTPUT_H")" = 0
check "the window beneath shows between the digits" pixel_of "$GREEN"
# Where a digit that changed was and the next one is not, the window beneath
# shows again, not the old digit (Qt clips a widget's painting to its mask,
# which once held only the new digit's input region).
cp "$work/shot.ppm" "$work/before.ppm"
digit_gone() { shot; [ "$(pixels became "$work/before.ppm" "$work/shot.ppm" "$DIGITS" "$GREEN")" -gt 0 ]; }
check_eventually "a changed digit's pixels show the window beneath again" digit_gone
before=$(presses)
pointer move "$PX" "$PY" click left
check_eventually "a click between the digits reaches the window beneath" pressed_since "$before"
await "the digits in view" box_of "$DIGITS"
x0=$X y0=$Y
await "a pixel of a digit" digit_pixel
pointer move "$PX" "$PY" down left move $((PX + 100)) $((PY + 50)) up left
digits_at() { box_of "$DIGITS" && [ "$X,$Y" = "$1,$2" ]; }
check_eventually "a drag on a digit moves the clock by 100,50" digits_at $((x0 + 100)) $((y0 + 50))
stop_clock

write_ini Left=10 Top=10 pozadi=$RED_KEY transparent=1 "barva pisma=$DIGITS_KEY" "propoustet mys=1"
start_clock_bare
check_eventually "the digits show" digits_shown
await "the digits in view" box_of "$DIGITS"
x0=$X y0=$Y
await "a pixel of a digit" digit_pixel
before=$(presses)
pointer move "$PX" "$PY" down left move $((PX + 100)) $((PY + 50)) up left
check_eventually "with Propouštět myš a click on a digit reaches the window beneath" pressed_since "$before"
check "and a drag moves nothing" digits_at "$x0" "$y0"
stop_clock

fullscreen() { swaymsg -q "[title=\"zorbel-probe\"] fullscreen $1"; }
write_ini Left=10 Top=10 pozadi=$RED_KEY "skryt nad celou obrazovkou=1"
start_clock
fullscreen enable
check_eventually "a full-screen window covers the clock that steps aside for one" clock_gone
shot fullscreen-covers
fullscreen disable
check_eventually "and the clock is back once it leaves full screen" clock_at 128 80
stop_clock
write_ini Left=10 Top=10 pozadi=$RED_KEY
start_clock
fullscreen enable
await "the probe in full screen" sh -c "swaymsg -t get_tree | grep -q '\"fullscreen_mode\": 1'"
check "without the option the clock stays above the full-screen window" clock_at 128 80
shot fullscreen-above
