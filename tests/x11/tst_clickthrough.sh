#!/bin/sh
# Clicks reach the window beneath the clock wherever the clock takes no mouse,
# under each window manager it is registered for (-w), frame and all: on a
# digit when it lets the mouse through, opaque, cut to its digits or blended by
# a compositor, and between see-through digits under a compositor; while a
# digit it does not let the mouse through still takes the click.
. "$(dirname "$0")/lib.sh"

# A window beneath the clock that reports the clicks it gets; the clock lies
# over its inside, away from its title bar and the small window in its corner.
xev -geometry 1000x700+0+0 -name beneath -event button >"$work/beneath.log" 2>&1 &
BENEATH_PID=$!
COMPOSITOR_PID=""
trap 'kill $BENEATH_PID $COMPOSITOR_PID 2>/dev/null; stop_clock; rm -rf "$work"' EXIT
await "the window beneath" shown_window '^beneath$' >/dev/null
clicks_beneath() { grep -c ButtonPress "$work/beneath.log" || true; }

# Whether the clock's face is in place, so that a screenshot shows what the
# mouse is to meet: no input at all when it lets the mouse through, else cut
# or shaped for the mouse to its digits (more than the one rectangle of a
# whole window).
face_in_place() { # face_in_place THROUGH
    counts=$(shape_counts "$CLOCK_WIN")
    if [ "$1" = 1 ]; then [ "${counts#* }" = 0 ]; else [ "${counts% *}" -gt 1 ] || [ "${counts#* }" -gt 1 ]; fi
}

# Prints a point of the clock, "X Y": inside a stroke of the (black) digits, or
# between them (the first pixel that is no digit's in a row just above the
# clock's bottom, below the digits).
point_of() ( # point_of digit|between
    shot=$(screenshot)
    if [ "$1" = digit ]; then
        digit_point "$shot" 000000 "$CLOCK_WIN"
        exit
    fi
    set -- $(geometry "$CLOCK_WIN")
    row=$(($2 + $4 - 3))
    convert "$shot" -crop "$(($3 / 4))x1+$1+$row" +repage -depth 8 txt:- |
        awk -F'[,: ]+' -v x0="$1" -v row="$row" '
            /^[0-9]/ && !index($0, "(0,0,0)") { print x0 + $1 + 1, row; found = 1; exit }
            END { exit !found }'
)

# Whether the window under the pointer is the clock or its frame (clock), or
# another (beneath), as the pointer meets the input shapes now.
pointer_meets() { # pointer_meets clock|beneath
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    on_clock=no
    [ "$under" = "$clock_frame" ] || [ "$under" = "$CLOCK_WIN" ] && on_clock=yes
    if [ "$1" = clock ]; then [ "$on_clock" = yes ]; else [ "$on_clock" = no ]; fi
}

# Clicks that point and prints who got the click: "beneath" when the window
# beneath did, else "clock". The window manager takes the clock's shapes onto
# its frame in its own time, so the click waits for the pointer to meet the
# window expected there (a frame that never takes them fails here). The click
# reaches one window or the other at once; the clock's answer would be none the
# window beneath sees, so the log is given a moment.
clicked_beneath_since() { [ "$(clicks_beneath)" -gt "$1" ]; }
click_point() ( # click_point digit|between EXPECTED
    before=$(clicks_beneath)
    at=$(await "a point $1 of the clock" point_of "$1")
    clock_frame=$(frame_of "$CLOCK_WIN")
    point_to $at
    meeting="the clock"; [ "$2" = beneath ] && meeting="what lies beneath"
    await "the pointer at that point ($1) meeting $meeting" pointer_meets "$2"
    xdotool click 1
    if wait_until 2 clicked_beneath_since "$before"; then echo beneath; else echo clock; fi
)

# The face, whether the clock lets the mouse through, the point clicked, and who gets it.
for case in "opaque 1 digit beneath" "cut-out 1 digit beneath" "composited 1 digit beneath" \
    "composited 0 between beneath" "composited 0 digit clock"; do
    # shellcheck disable=SC2086 # the case's four words
    set -- $case
    face=$1 through=$2 point=$3 expected=$4
    look=transparent=1
    [ "$face" = opaque ] && look=transparent=0
    if [ "$face" = composited ] && [ -z "$COMPOSITOR_PID" ]; then
        xcompmgr -c >/dev/null 2>&1 &
        COMPOSITOR_PID=$!
        await "a compositor" compositing
    fi
    write_ini "$look" "propoustet mys=$through" Left=30 Top=40
    start_clock
    await "the clock's face in place" face_in_place "$through"
    reached=$(click_point "$point" "$expected")
    where="on a digit"; [ "$point" = between ] && where="between the digits"
    option="letting the mouse through"; [ "$through" = 0 ] && option="taking the mouse"
    whom="the clock"; [ "$expected" = beneath ] && whom="the window beneath"
    check "$WM_NAME, $face, $option: a click $where reaches $whom" test "$reached" = "$expected"
    stop_clock
done
