#!/bin/sh
# Digits with "Obrys číslic": red digits get a black outline (black stands out
# more from red than white does), and nowhere does a digit meet what lies
# behind the clock. See-through without a compositor, every pixel of the clock
# is the desktop, a digit or the outline, and no digit pixel touches the desktop;
# with a compositor and on an opaque background, the smoothed edges blend a
# digit with the outline, or the outline with what is behind, never a digit with
# what is behind. Run at the display's scale and at QT_SCALE_FACTOR=2.
. "$(dirname "$0")/lib.sh"

desktop=2080c0
digits=ff0000
outline=000000
background=ffffff
command -v xcompmgr >/dev/null && /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    { echo "no xcompmgr or python3-xlib"; exit 77; }
compositor=""
trap 'stop_desktop; kill $compositor 2>/dev/null || true; stop_clock; rm -rf "$work"' EXIT
show_desktop "$desktop"

# The clock's rectangle, with a margin of 3 pixels for a see-through clock, where
# no stroke may stray; an opaque one's background ends at its edge.
looked_at() { # looked_at BEHIND
    set -- "$1" $(geometry "$CLOCK_WIN")
    margin=0
    [ "$1" != "$desktop" ] || margin=3
    echo "$(($2 - margin)) $(($3 - margin)) $(($4 + 2 * margin)) $(($5 + 2 * margin))"
}
# Takes the screen as $work/outlined.ppm, and its outline faults into
# $work/faults, until there are none and both colours show, or the wait is
# over; then checks the last. See pixels.py for the faults.
check_outlined() { # check_outlined WHAT BEHIND MIXES
    wait_until "$WAIT_SECONDS" outlined_right "$2" "$3" || true
    [ -n "${KEEP_SHOT:-}" ] && convert "$work/outlined.ppm" "$KEEP_SHOT-$(echo "$1" | tr ' ,' __).png"
    [ ! -s "$work/faults" ] ||
        { echo "first of $(wc -l <"$work/faults") faults (x, y in the crop):"; head -n 5 "$work/faults"; } >&2
    check "$1: the digits are outlined: $( [ "$3" = no ] && echo 'only digit, outline and desktop colours' ||
        echo 'no digit blends with what is behind')" test ! -s "$work/faults"
    check "$1: digits and outline both show" both_show "$work/outlined.ppm" $(looked_at "$2")
}
outlined_right() { # outlined_right BEHIND MIXES
    rect=$(looked_at "$1")
    shot=$(screenshot outlined)
    pixels outline "$shot" $rect "$digits" "$outline" "$1" "$2" >"$work/faults"
    [ ! -s "$work/faults" ] && both_show "$shot" $rect
}
both_show() { # both_show SHOT X Y W H: digits and outline
    [ "$(pixels count "$1" "$digits" "$2" "$3" "$4" "$5")" -gt 0 ] &&
        [ "$(pixels count "$1" "$outline" "$2" "$3" "$4" "$5")" -gt 0 ]
}

scale=${QT_SCALE_FACTOR:-1}
write_ini "velikost=36" "transparent=1" "barva pisma=255" "obrys cislic=1" "Left=10" "Top=10"
start_clock
check_outlined "scale $scale, see-through" "$desktop" no
# The outline follows every second's new digits, drawn only where they changed.
clock_face() { pixels digest "$(screenshot)" $(geometry "$CLOCK_WIN"); }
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
bare=$(pixels outline "$(screenshot)" $(looked_at "$desktop") "$digits" "$outline" "$desktop" no | grep -c 'bare digit' || true)
check "scale $scale, without the option: digits touch the desktop" test "$bare" -gt 0
