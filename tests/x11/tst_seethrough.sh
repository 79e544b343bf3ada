#!/bin/sh
# A see-through clock with red digits over a desktop of a known colour. Every
# pixel of its rectangle is the desktop, a digit, or (where a compositor blends
# the digits' edges) a mix of the two: never the window's own colour, never
# black, never a shadow. Between the strokes the mouse reaches what lies beneath.
# With a compositor, without one, switching while the clock runs, a compositor
# that was there before the clock, and at scale 2.
. "$(dirname "$0")/lib.sh"

desktop="32,128,192"
digits="255,0,0"
command -v xcompmgr >/dev/null && command -v picom >/dev/null && /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    { echo "no xcompmgr, picom or python3-xlib"; exit 77; }
# The desktop is a window of that colour: a compositor draws the root window's
# own background as it likes.
convert -size 900x650 xc:'#2080c0' "$work/desktop.png"
display -geometry +40+60 "$work/desktop.png" &
desktop_viewer=$!
await "the desktop's window" sh -c 'xdotool search --onlyvisible --class display >/dev/null 2>&1'

# The clock's face on the screen, as a checksum of its pixels.
clock_face() {
    geometry "$CLOCK_WIN"
    import -window root -crop "${W}x$H+$X+$Y" -depth 8 rgb:- | cksum
}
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

# Prints the colours (with their counts) of a screen region that are not on the
# line from the desktop's colour to the digits'; smooth edges are on it.
# With MIXES_ALLOWED "no" only the two colours themselves pass.
stray_colours() { # stray_colours SHOT X Y W H MIXES_ALLOWED
    colours_in "$1" "$2" "$3" "$4" "$5" | awk -v d="$desktop" -v t="$digits" -v mix="$6" '
        BEGIN {
            split(d, D, ","); split(t, T, ",")
            best = 1 # the channel in which the two colours differ most
            for (i = 2; i <= 3; i++) if ((T[i] - D[i])^2 > (T[best] - D[best])^2) best = i
        }
        {
            split($2, C, ",")
            a = (C[best] - D[best]) / (T[best] - D[best]) # the share of the digit colour
            off = (a < -0.02 || a > 1.02)
            for (i = 1; i <= 3; i++) { e = D[i] + a * (T[i] - D[i]) - C[i]; if (e > 4 || e < -4) off = 1 }
            pure = ($2 == d || $2 == t)
            if (off || (mix == "no" && !pure)) print
        }'
}

# The window's rectangle and a margin of 12 pixels around it, where a shadow
# would fall. A compositor repaints in its own time, so the screen is taken
# again until it is right or the wait is over; the checks judge the last one.
check_pixels() { # check_pixels WHAT MIXES_ALLOWED
    wait_until "$WAIT_SECONDS" pixels_right "$2" || true
    [ -n "${KEEP_SHOT:-}" ] && cp "$shot" "$KEEP_SHOT-$(echo "$1" | tr ' ' _).png"
    [ -z "$stray" ] || printf 'stray colours (count R,G,B):\n%s\n' "$(echo "$stray" | sort -rn | head -n 5)" >&2
    check "$1: no pixel but the desktop, the digits$([ "$2" = yes ] && echo ' and their blend')" test -z "$stray"
    check "$1: the desktop and the digits both show" both_colours_drawn
}
# Takes the screen; sets shot, stray and drawn.
pixels_right() { # pixels_right MIXES_ALLOWED
    geometry "$CLOCK_WIN"
    shot=$(screenshot)
    stray=$(stray_colours "$shot" $((X - 12)) $((Y - 12)) $((W + 24)) $((H + 24)) "$1")
    drawn=$(colours_in "$shot" "$X" "$Y" "$W" "$H")
    [ -z "$stray" ] && both_colours_drawn
}
both_colours_drawn() {
    echo "$drawn" | grep -q " $desktop\$" && echo "$drawn" | grep -q " $digits\$"
}

# The pixels between the strokes let the mouse through; a stroke takes it.
check_clicks() { # check_clicks WHAT (after check_pixels)
    clock_frame=$(frame_of "$CLOCK_WIN")
    check "$1: clicks between the strokes reach what lies beneath" \
        test "$(window_at $((X + 1)) $((Y + 1)))" != "$clock_frame"
    on_digit=$(digit_point "$shot" "$digits") || fail "no digit pixel found"
    check "$1: a click on a digit reaches the clock" \
        test "$(window_at ${on_digit% *} ${on_digit#* })" = "$clock_frame"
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
        test "$drawn" = "$((W * H)) $digits"
    await "the next tick putting the cut back" desktop_shows_through
}
all_drawn_in() { # all_drawn_in COLOUR: the clock's rectangle (X, Y, W, H) is in one colour
    drawn=$(colours_in "$(screenshot)" "$X" "$Y" "$W" "$H")
    [ "$drawn" = "$((W * H)) $1" ]
}
desktop_shows_through() {
    drawn=$(colours_in "$(screenshot)" "$X" "$Y" "$W" "$H")
    echo "$drawn" | grep -q " $desktop\$"
}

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
