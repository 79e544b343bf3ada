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

# Sets GX, GY to a point of the clock: inside a stroke of the (black) digits,
# or between them (the first pixel that is no digit's in a row just above the
# clock's bottom, below the digits).
point_of() { # point_of digit|between
    geometry "$CLOCK_WIN"
    shot=$(screenshot)
    if [ "$1" = digit ]; then
        at=$(digit_point "$shot" 0,0,0) || return 1
    else
        row=$((Y + H - 3))
        at=$(convert "$shot" -crop "$((W / 4))x1+$X+$row" +repage -depth 8 txt:- |
            awk -F'[,: ]+' '/^[0-9]/ && !index($0, "(0,0,0)") { print $1 + 1; exit }' |
            { read -r dx && echo "$((X + dx)) $row"; }) || return 1
    fi
    [ -n "$at" ] && GX=${at% *} GY=${at#* }
}

# Clicks that point; REACHED is "beneath" when the window beneath got the click,
# else "clock".
click_point() { # click_point digit|between
    before=$(clicks_beneath)
    await "a point $1 of the clock" point_of "$1"
    click_at "$GX" "$GY" 1
    # The click reaches one window or the other at once; the clock's answer
    # would be none the window beneath sees, so the log is given a moment.
    wait_until 2 sh -c "[ \$(grep -c ButtonPress '$work/beneath.log') -gt $before ]" &&
        REACHED=beneath || REACHED=clock
}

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
    click_point "$point"
    where="on a digit"; [ "$point" = between ] && where="between the digits"
    option="letting the mouse through"; [ "$through" = 0 ] && option="taking the mouse"
    whom="the clock"; [ "$expected" = beneath ] && whom="the window beneath"
    check "$WM_NAME, $face, $option: a click $where reaches $whom" test "$REACHED" = "$expected"
    stop_clock
done
