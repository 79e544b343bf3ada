#!/bin/sh
# A see-through clock with red digits over a desktop of a known colour. Every
# pixel of its rectangle is the desktop, a digit, or (where a compositor blends
# the digits' edges) a mix of the two: never the window's own colour, never
# black, never a shadow. Between the strokes the mouse reaches what lies beneath.
# With a compositor, without one, switching while the clock runs, a compositor
# that was there before the clock, and at scale 2.
. "$(dirname "$0")/lib.sh"

desktop=2080c0
digits=ff0000
command -v xcompmgr >/dev/null && command -v picom >/dev/null && /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    { echo "no xcompmgr, picom or python3-xlib"; exit 77; }
# The desktop is a window of that colour: a compositor draws the root window's
# own background as it likes.
convert -size 900x650 "xc:#$desktop" "$work/desktop.png"
display -geometry +40+60 "$work/desktop.png" &
desktop_viewer=$!
await "the desktop's window" sh -c 'xdotool search --onlyvisible --class display >/dev/null 2>&1'

# The clock's face on the screen, as a digest of its pixels.
clock_face() { pixels digest "$(screenshot)" $(geometry "$CLOCK_WIN"); }
face_changed() { [ "$(clock_face)" != "$1" ]; }
# Waits for the clock's face to change: with the seconds shown, the next tick
# does that at the latest.
await_tick() {
    face=$(clock_face)
    await "the clock's next tick" face_changed "$face"
}
# Waits until a compositor that started or stopped has the screen, and the
# clock's face has changed since (check_pixels then looks until it is right).
await_compositor_change() { # await_compositor_change running|stopped
    if [ "$1" = running ]; then await "a compositor" compositing; else await "no compositor" not_compositing; fi
    await_tick
}
not_compositing() { ! compositing; }

# The window's rectangle and a margin of 12 pixels around it, where a shadow
# would fall. A compositor repaints in its own time, so the screen is taken
# again (as $work/pixels.ppm, its stray colours into $work/strays) until it is
# right or the wait is over; the checks judge the last one.
check_pixels() { # check_pixels WHAT MIXES_ALLOWED
    wait_until "$WAIT_SECONDS" pixels_right "$2" || true
    [ -n "${KEEP_SHOT:-}" ] && convert "$work/pixels.ppm" "$KEEP_SHOT-$(echo "$1" | tr ' ' _).png"
    [ ! -s "$work/strays" ] || printf 'stray colours (count RRGGBB):\n%s\n' "$(head -n 5 "$work/strays")" >&2
    check "$1: no pixel but the desktop, the digits$([ "$2" = yes ] && echo ' and their blend')" test ! -s "$work/strays"
    check "$1: the desktop and the digits both show" both_colours_drawn "$work/pixels.ppm"
}
pixels_right() { # pixels_right MIXES_ALLOWED
    set -- "$1" $(geometry "$CLOCK_WIN")
    shot=$(screenshot pixels)
    pixels strays "$shot" $(($2 - 12)) $(($3 - 12)) $(($4 + 24)) $(($5 + 24)) "$desktop" "$digits" "$1" >"$work/strays"
    [ ! -s "$work/strays" ] && both_colours_drawn "$shot"
}
both_colours_drawn() { # both_colours_drawn SHOT: in the clock's rectangle
    drawn=$(pixels colours "$1" $(geometry "$CLOCK_WIN"))
    contains "$drawn" " $desktop" && contains "$drawn" " $digits"
}

# The pixels between the strokes let the mouse through; a stroke takes it.
check_clicks() { # check_clicks WHAT (after check_pixels)
    clock_frame=$(frame_of "$CLOCK_WIN")
    check "$1: clicks between the strokes reach what lies beneath" \
        test "$(window_at $(point_in "$CLOCK_WIN" 1 1))" != "$clock_frame"
    on_digit=$(digit_point "$work/pixels.ppm" "$digits" "$CLOCK_WIN") || fail "no digit pixel found"
    check "$1: a click on a digit reaches the clock" test "$(window_at $on_digit)" = "$clock_frame"
}

# What a grown cut adds to the window shows before the clock can draw it, so
# the X server fills it meanwhile: with the digits' colour, nothing else ever
# shows there. The clock is held still while the whole window is shown at once.
check_fill() { # check_fill WHAT (after check_pixels)
    kill -STOP "$CLOCK_PID"
    /usr/bin/python3 - "$CLOCK_WIN" <<'EOF'
import sys
from Xlib import display
from Xlib.ext import shape
d = display.Display()
window = d.create_resource_object('window', int(sys.argv[1]))
size = window.get_geometry()
window.shape_rectangles(shape.SO.Set, shape.SK.Bounding, 0, 0, 0, [(0, 0, size.width, size.height)])
d.sync()
EOF
    wait_until "$WAIT_SECONDS" all_drawn_in "$digits" || true
    kill -CONT "$CLOCK_PID"
    check "$1: what a grown cut shows before the clock draws it is the digits' colour" \
        all_drawn_in "$digits" "$work/filled.ppm"
    await "the next tick putting the cut back" desktop_shows_through
}
# Whether the clock's rectangle is in one colour, in a screenshot (the screen
# now, kept as $work/filled.ppm, when none is given).
all_drawn_in() { # all_drawn_in COLOUR [SHOT]
    set -- "$1" "${2:-$(screenshot filled)}" $(geometry "$CLOCK_WIN")
    [ "$(pixels colours "$2" "$3" "$4" "$5" "$6")" = "$(($5 * $6)) $1" ]
}
desktop_shows_through() { contains "$(pixels colours "$(screenshot)" $(geometry "$CLOCK_WIN"))" " $desktop"; }

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    write_ini transparent=1 velikost=60 Left=20 Top=30 "barva pisma=255"
    start_clock
    await_tick
    check_pixels "scale $scale, no compositor" no
    check_clicks "scale $scale, no compositor"
    check_fill "scale $scale, no compositor"

    xcompmgr -c >/dev/null 2>&1 &
    compositor=$!
    await_compositor_change running
    check_pixels "scale $scale, xcompmgr -c started while running" yes
    check_clicks "scale $scale, xcompmgr -c"
    kill "$compositor"; wait "$compositor" 2>/dev/null || true
    await_compositor_change stopped
    check_pixels "scale $scale, compositor stopped" no
    check_clicks "scale $scale, compositor stopped"

    picom --backend xrender >/dev/null 2>&1 &
    compositor=$!
    await_compositor_change running
    check_pixels "scale $scale, picom" yes
    kill "$compositor"; wait "$compositor" 2>/dev/null || true
    # picom shadows every window its rules do not exclude; the clock asks for none
    # in the way the usual rule looks for.
    picom --backend xrender --shadow --shadow-exclude '_COMPTON_SHADOW@:32c = 0' >/dev/null 2>&1 &
    compositor=$!
    await_compositor_change running
    check_pixels "scale $scale, picom with shadows, but not for windows that ask for none" yes
    kill "$compositor"; wait "$compositor" 2>/dev/null || true
    stop_clock

    # A compositor that was there first sees the window manager size the clock's
    # frame before it knows the frame has an alpha channel.
    xcompmgr -c >/dev/null 2>&1 &
    compositor=$!
    await "xcompmgr" compositing
    start_clock
    await_tick
    check_pixels "scale $scale, xcompmgr -c running before the clock" yes
    check_clicks "scale $scale, xcompmgr -c running before the clock"
    stop_clock
    kill "$compositor"; wait "$compositor" 2>/dev/null || true
done
kill "$desktop_viewer" 2>/dev/null || true
