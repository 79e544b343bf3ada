#!/bin/sh
# The clock stays above every window, yet never covers its own dialogs: the
# settings dialog, its two choosers and the about box open on the clock's
# monitor, wholly on it, and stay above the clock when it is dragged over them.
# Run on several desks (CMakeLists.txt): the clock goes to the last monitor.
. "$(dirname "$0")/lib.sh"

scale=${QT_SCALE_FACTOR:-1}
# Monitors as "width/mm x height/mm + x + y"; P* is the first, M* the last.
monitors=$(xrandr --listactivemonitors | awk 'NR > 1 { split($3, g, /[x+\/]/); print g[1], g[3], g[5], g[6] }')
read -r PW PH _ <<EOF_FIRST
$(echo "$monitors" | head -n1)
EOF_FIRST
read -r MW MH MX MY <<EOF_LAST
$(echo "$monitors" | tail -n1)
EOF_LAST

# The clock's stored place is a percentage of the first screen in Qt's units,
# where a screen keeps its origin and its size is divided by the scale:
# percent ORIGIN OFFSET FIRST_EXTENT, the offset in Qt's units.
percent() { awk -v o="$1" -v d="$2" -v f="$3" -v s="$scale" 'BEGIN { printf "%.4f", (o + d) * 100 * s / f }'; }
# Left of where the settings dialog opens, so that part of the clock stays free
# to be dragged; halfway down.
write_ini "Left=$(percent "$MX" 300 "$PW")" "Top=$(percent "$MY" $((MH / scale / 2)) "$PH")" velikost=40
monitor="$MX $MY $MW $MH"
start_clock
check "the clock is on the monitor at $MX,$MY" rect_holds "$monitor" $(position "$CLOCK_WIN") # its top-left

on_clock_monitor() { rect_within "$(frame_geometry "$1")" "$monitor"; } # on_clock_monitor WINDOW
clock_covers() { rect_holds "$(geometry "$CLOCK_WIN")" "$1" "$2"; } # clock_covers X Y
# Drags the clock over a point of a window, a little inside the clock's corner,
# and checks the window stays on top there.
stays_above_clock() { # stays_above_clock WINDOW X Y WHAT
    drag_clock_to $(($2 - 10)) $(($3 - 10))
    check "the clock lies over $4" clock_covers "$2" "$3"
    check "$4 is not covered by the clock" test "$(window_at "$2" "$3")" = "$(frame_of "$1")"
    check "$4 is stacked above the clock" stacked_below "$CLOCK_WIN" "$1"
}
# Centred within the error of the frame's estimate: the box is placed before the
# window manager frames it, with the designed frame (8 x 27) standing in.
near() { [ $(($1 - $2)) -le $((32 * scale)) ] && [ $(($2 - $1)) -le $((32 * scale)) ]; } # doubled coordinates
centred_on_monitor() { # centred_on_monitor "X Y W H"
    set -- $1
    near $((2 * $1 + $3)) $((2 * MX + MW)) && near $((2 * $2 + $4)) $((2 * MY + MH))
}
new_window() { # the visible window of the clock's process that is none of those given
    xdotool search --onlyvisible --pid "$CLOCK_PID" 2>/dev/null | grep -vxF "$(printf '%s\n' "$@")" | head -n1 || true
}
window_opened() ( opened=$(new_window "$@") && [ -n "$opened" ] && echo "$opened" )
no_new_window() { [ -z "$(new_window "$@")" ]; }
# Prints a point of the settings dialog's client area, given in its designed pixels.
dialog_point() { point_in "$dialog" $(($1 * scale)) $(($2 * scale)); } # dialog_point X Y

# Opens the settings dialog and prints it (nothing when it does not open).
open_settings() {
    open_menu_item Down Return # "Nastavení..."
    shown_window '^Nastaven' || true
}
close_settings() {
    click_at $(dialog_point 236 112) 1 # "Storno"
    await "the settings dialog closing" hidden "$dialog"
}
# Clicks the settings dialog's button at a point and prints the chooser it
# opens (nothing when none does).
open_chooser() { # open_chooser X Y
    click_at $(dialog_point "$1" "$2") 1
    wait_until "$WAIT_SECONDS" window_opened "$CLOCK_WIN" "$dialog" || true
}
close_chooser() { # close_chooser CHOOSER
    xdotool key Escape
    await "the chooser closing" hidden "$1"
}
# The top-left of a chooser's frame; one larger than the monitor may go past
# its far edges.
starts_on_clock_monitor() { rect_within "$(frame_geometry "$1")" "$monitor" start; } # starts_on_clock_monitor WINDOW

dialog=$(open_settings)
check "the settings dialog opens" test -n "$dialog"
check "the settings dialog is wholly on the clock's monitor" on_clock_monitor "$dialog"
set -- $(frame_geometry "$dialog")
if [ $(((416 * scale) + $3)) -le "$MW" ] && [ $(((235 * scale) + $4)) -le "$MH" ]; then
    check "where it fits, it is at its designed place on that monitor" \
        test "$1,$2" = "$((MX + 416 * scale)),$((MY + 235 * scale))"
fi
stays_above_clock "$dialog" $(dialog_point 236 152) "the settings dialog's OK button" # the middle of OK

# A chooser opens where it opened before: its first opening shows where, and the
# clock (held still by the chooser, and hidden under the dialog) is moved there
# with the dialog closed.
for chooser in "font 236 76" "colour 236 44"; do # "Písmo..." and "Barva pozadí..."
    set -- $chooser
    opened=$(open_chooser "$2" "$3")
    check "the $1 chooser opens" test -n "$opened"
    check "the $1 chooser opens on the clock's monitor" starts_on_clock_monitor "$opened"
    middle=$(middle_of "$opened")
    close_chooser "$opened"
    close_settings
    # The clock's corner a little up and left of where the chooser's middle was.
    drag_clock_to $((${middle% *} - 10)) $((${middle#* } - 10))
    dialog=$(open_settings)
    opened=$(open_chooser "$2" "$3")
    check "the clock lies under the $1 chooser's middle" clock_covers $middle
    check "the $1 chooser is not covered by the clock" test "$(window_at $middle)" = "$(frame_of "$opened")"
    check "the $1 chooser is stacked above the clock" stacked_below "$CLOCK_WIN" "$opened"
    close_chooser "$opened"
done
close_settings
# Out of the middle, where the about box opens, so that part of it stays free.
drag_clock_to $((MX + 35)) $((MY + 35))

open_menu_item Up Up Return # "O aplikaci..."
box=$(shown_window '^O aplikaci$' || true)
check "the about box opens" test -n "$box"
check "the about box is wholly on the clock's monitor" on_clock_monitor "$box"
frame=$(frame_geometry "$box")
set -- $frame
check "the about box is centred on that monitor ($1,$2 ${3}x$4)" centred_on_monitor "$frame"
stays_above_clock "$box" $(($1 + $3 / 2)) $(($2 + $4 / 2)) "the about box"
check "the clock kept running" kill -0 "$CLOCK_PID"
type_into "$box" Escape
await "the about box closing" hidden "$box"

# A message the settings dialog raises (its writes refused: a folder took the
# file's place) opens above the dialog and the clock, wholly on the clock's
# monitor: while it waits for its answer, the clock cannot be dragged away.
rm -f "$INI" && mkdir "$INI"
dialog=$(open_settings)
click_at $(dialog_point 236 152) 1 # OK
message=$(wait_until "$WAIT_SECONDS" window_opened "$CLOCK_WIN" "$dialog" "$box" || true)
check "a refused write shows a message" test -n "$message"
check "the message is wholly on the clock's monitor" on_clock_monitor "$message"
check "the message is stacked above the clock" stacked_below "$CLOCK_WIN" "$message"
check "and above the dialog it came from" stacked_below "$dialog" "$message"
type_into "$message" Return
check_eventually "answered, it is gone" no_new_window "$CLOCK_WIN" "$dialog" "$box"
check "the clock kept running" kill -0 "$CLOCK_PID"
