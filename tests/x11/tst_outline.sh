#!/bin/sh
# Digits with "Obrys číslic": red digits get a black outline (black stands out
# more from red than white does), and nowhere does a digit meet what lies
# behind the clock. See-through without a compositor, every pixel of the clock
# is the desktop, a digit or the outline, and no digit pixel touches the desktop;
# with a compositor and on an opaque background, the smoothed edges blend a
# digit with the outline, or the outline with what is behind, never a digit with
# what is behind. Run at the display's scale and at QT_SCALE_FACTOR=2.
. "$(dirname "$0")/lib.sh"
. "$TESTS_X11/outlinepixels.sh"

desktop="32,128,192"
digits="255,0,0"
outline="0,0,0"
background="255,255,255"
command -v xcompmgr >/dev/null && /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    { echo "no xcompmgr or python3-xlib"; exit 77; }
# The desktop is a window of that colour: a compositor draws the root window's
# own background as it likes.
convert -size 1000x700 xc:'#2080c0' "$work/desktop.png"
display -geometry +0+0 "$work/desktop.png" &
desktop_viewer=$!
compositor=""
trap 'kill $desktop_viewer $compositor 2>/dev/null || true; stop_clock; rm -rf "$work"' EXIT
await "the desktop's window" sh -c 'xdotool search --onlyvisible --class display >/dev/null 2>&1'

# Takes the screen until the clock's pixels obey the rule or the wait is over;
# then checks them, and that digits and outline both show. A see-through clock
# is looked at with a margin of 3 pixels, where no stroke may stray; an opaque
# one's background ends at its edge.
check_outlined() { # check_outlined WHAT BEHIND MIXES
    wait_until "$WAIT_SECONDS" outlined_right "$2" "$3" || true
    [ -n "${KEEP_SHOT:-}" ] && cp "$shot" "$KEEP_SHOT-$(echo "$1" | tr ' ,' __).png"
    [ -z "$found" ] || { echo "first of $(echo "$found" | wc -l) faults (x, y in the crop):"; echo "$found" | head -n 5; } >&2
    check "$1: the digits are outlined: $( [ "$3" = no ] && echo 'only digit, outline and desktop colours' ||
        echo 'no digit blends with what is behind')" test -z "$found"
    check "$1: digits and outline both show" sh -c "grep -q d '$work/classes' && grep -q o '$work/classes'"
}
outlined_right() { # outlined_right BEHIND MIXES
    geometry "$CLOCK_WIN"
    shot=$(screenshot)
    pixel_classes "$shot" "$1" "$([ "$1" = "$desktop" ] && echo 3 || echo 0)" >"$work/classes"
    found=$(faults "$2" <"$work/classes")
    [ -z "$found" ] && grep -q d "$work/classes" && grep -q o "$work/classes"
}

scale=${QT_SCALE_FACTOR:-1}
write_ini "velikost=36" "transparent=1" "barva pisma=255" "obrys cislic=1" "Left=10" "Top=10"
start_clock
check_outlined "scale $scale, see-through" "$desktop" no
# The outline follows every second's new digits, drawn only where they changed.
clock_face() { import -window root -crop "${W}x$H+$X+$Y" -depth 8 rgb:- | cksum; }
face_changed() { [ "$(clock_face)" != "$1" ]; }
face=$(clock_face)
await "the clock's next tick" face_changed "$face"
check_outlined "scale $scale, see-through, a second later" "$desktop" no

xcompmgr >/dev/null 2>&1 &
compositor=$!
await "a compositor" compositing
check_outlined "scale $scale, see-through under a compositor" "$desktop" yes
kill "$compositor"
compositor=""
stop_clock

write_ini "velikost=36" "transparent=0" "barva pisma=255" "pozadi=16777215" "obrys cislic=1" "Left=10" "Top=10"
start_clock
check_outlined "scale $scale, opaque" "$background" yes

# Without the option the same digits have no outline: the check above fails
# for them, so it can fail.
stop_clock
write_ini "velikost=36" "transparent=1" "barva pisma=255" "Left=10" "Top=10"
start_clock
geometry "$CLOCK_WIN"
pixel_classes "$(screenshot)" "$desktop" 3 >"$work/classes"
bare=$(faults no <"$work/classes" | grep -c 'bare digit' || true)
check "scale $scale, without the option: digits touch the desktop" test "$bare" -gt 0
