#!/bin/sh
# The clock on weston, which offers no layer shell: through Xwayland weston
# keeps an X11 window where it mapped it and refuses the drag's moves, and
# natively the clock is an ordinary window that weston moves itself. Either
# way only the place the user gave it is stored: none made up from moves that
# did not happen, none from the compositor's. Runs under with-weston.
set -eu
here=$(dirname "$0")
. "$here/../x11/checks.sh"
export LC_NUMERIC=C
unset LC_ALL QT_QPA_PLATFORM
: "${ZORBEL:?set ZORBEL to the built zorbel executable}"
work=$(mktemp -d)
CLOCK_PID=""
trap 'stop_clock; rm -rf "$work"' EXIT
cp "$ZORBEL" "$work/zorbel"
INI="$work/zorbel.INI"
SECTION=$(id -un)
RED=ff0000 RED_KEY=255

# Pictures and the pointer are the outer X server's, where weston shows its output.
shot() { # shot [NAME]: kept under $SCREENSHOTS/NAME.png when both are given
    DISPLAY=$OUTER_DISPLAY import -window root -depth 8 "ppm:$work/shot.ppm"
    if [ -n "${1:-}" ] && [ -n "${SCREENSHOTS:-}" ] && [ -d "$SCREENSHOTS" ]; then
        cp "$work/shot.ppm" "$SCREENSHOTS/$1.ppm"
    fi
}
box_of() { # sets X, Y, W, H to the box of a colour's pixels; false when none
    shot "${2:-}"
    _box=$(python3 "$here/../x11/pixels.py" box "$work/shot.ppm" "$1") || return 1
    set -- $_box
    X=$1 Y=$2 W=$3 H=$4
}
clock_at() { box_of "$RED" && [ "$X,$Y" = "$1,$2" ]; }
# weston's nested backend moves its pointer by the outer pointer's steps, from
# wherever it was: the corner first, which stops it at 0,0, then each step.
outer_pointer() { DISPLAY=$OUTER_DISPLAY xdotool "$@"; }
pointer_home() { outer_pointer mousemove 1279 799 mousemove 0 0; }
drag() { # drag X Y DX DY: the left button held over ten steps
    pointer_home
    outer_pointer mousemove "$1" "$2" mousedown 1
    i=1
    while [ "$i" -le 10 ]; do
        outer_pointer sleep 0.05 mousemove $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10))
        i=$((i + 1))
    done
    outer_pointer sleep 0.1 mouseup 1
    pointer_home
}
start_clock() { # start_clock [env's arguments...]
    env "$@" "$work/zorbel" >"$work/stdout" 2>"$work/stderr" &
    CLOCK_PID=$!
    wait_until "$WAIT_SECONDS" box_of "$RED" || fail "the clock did not show"
}
# Ends the clock by SIGTERM, which saves (a save writes every key: the size
# too), and sets SAVED to the stored Left and Top.
save_place() {
    stop_clock
    CLOCK_PID=""
    [ -n "$(ini_value velikost)" ] || fail "the clock did not save its settings"
    SAVED="$(ini_value Left) $(ini_value Top)"
    await "the ended clock gone from the output" clock_gone
}
clock_gone() { ! box_of "$RED"; }

# Through Xwayland.
write_ini Left=10 Top=10 pozadi=$RED_KEY
start_clock
check "through Xwayland, placed at 128,80 (Left=10 Top=10 of $SCREEN_SIZE)" clock_at 128 80
drag 140 90 100 50
# Weston answers the drag's moves with none (it did in weston 10); should it
# some day move the clock, the drag is the user's and is stored.
box_of "$RED" weston-xwayland-dragged
where="$X,$Y"
save_place
case $where in
128,80) check "the drag moved nothing, and nothing new is stored: $SAVED" test "$SAVED" = "10 10" ;;
228,130) check "the drag moved the clock, and it is stored: $SAVED" test "$SAVED" = "17.8125 16.25" ;;
*) fail "the drag took the clock to $where" ;;
esac

# Natively, with no X server to go through: an ordinary window, which weston
# places where it likes and moves itself when dragged.
write_ini Left=10.123 Top=10.456 pozadi=$RED_KEY
start_clock -u DISPLAY
check "natively, it says once that its place is the compositor's" \
    test "$(grep -c 'where it stands and whether it stays above other windows are up to the compositor' "$work/stderr")" = 1
box_of "$RED" weston-native-placed
start_x=$X start_y=$Y
moved_by_weston() { box_of "$RED" && [ "$X,$Y" = "$((start_x + 100)),$((start_y + 50))" ]; }
drag $((X + 10)) $((Y + 10)) 100 50
check_eventually "weston moves the dragged clock by 100,50" moved_by_weston
shot weston-native-dragged
save_place
check "and stores nothing of its move: $SAVED" test "$SAVED" = "10.123 10.456"
