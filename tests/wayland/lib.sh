# The clock for the Wayland tests: started from a private copy (so its settings
# file is private too), found on the output by its colour in grim's pictures,
# driven by a virtual pointer and wtype, ended. Sourced by each test; runs
# under with-sway, which provides the compositor and its tools.
set -eu
TESTS_WAYLAND=$(dirname "$0")
. "$TESTS_WAYLAND/../x11/checks.sh"
export LC_NUMERIC=C
unset LC_ALL QT_QPA_PLATFORM

: "${ZORBEL:?set ZORBEL to the built zorbel executable}"
work=$(mktemp -d)
trap 'stop_probe; stop_clock; exec 7>&-; rm -rf "$work"' EXIT
cp "$ZORBEL" "$work/zorbel"
INI="$work/zorbel.INI"
SECTION=$(id -un)
CLOCK_PID="" PROBE_PID=""
OUTPUT_W=${SCREEN_SIZE%x*} OUTPUT_H=${SCREEN_SIZE#*x}
# The clock's ground in the tests, red (the settings' colours are 0xBBGGRR).
RED=ff0000 RED_KEY=255
GREEN=00a000 # the probe's

# A picture of the output, kept under $SCREENSHOTS/NAME.png when both are given.
shot() { # shot [NAME]
    grim -t ppm "$work/shot.ppm"
    if [ -n "${1:-}" ] && [ -n "${SCREENSHOTS:-}" ] && [ -d "$SCREENSHOTS" ]; then
        grim "$SCREENSHOTS/$1.png" || true
    fi
}
pixels() { python3 "$TESTS_WAYLAND/pixels.py" "$@"; }
# Sets X, Y, W, H to the box of the pixels of a colour; false when there are none.
box_of() { # box_of RRGGBB
    shot
    eval "$(pixels box "$work/shot.ppm" "$1")"
    [ "$W" -gt 0 ]
}
colour_at() { shot; pixels at "$work/shot.ppm" "$1" "$2"; }
count_of() { pixels count "$work/shot.ppm" "$@"; }
clock_at() { box_of "$RED" && [ "$X,$Y" = "$1,$2" ]; } # clock_at X Y
clock_wider_than() { box_of "$RED" && [ "$W" -gt "$1" ]; }
clock_gone() { ! box_of "$RED"; }

# One virtual pointer for the whole test, fed through a pipe: pointer COMMANDS...
# returns once the compositor has handled them (see vpointer.cpp).
mkfifo "$work/pointer.in"
"$VPOINTER" "$SCREEN_SIZE" <"$work/pointer.in" >"$work/pointer.out" &
POINTER_PID=$!
exec 7>"$work/pointer.in"
POINTER_LINES=0
pointer_done() { [ "$(grep -c '^done$' "$work/pointer.out")" -ge "$POINTER_LINES" ]; }
pointer() {
    echo "$*" >&7
    POINTER_LINES=$((POINTER_LINES + 1))
    _pointer_deadline=$(($(date +%s) + WAIT_SECONDS))
    until pointer_done; do
        kill -0 "$POINTER_PID" 2>/dev/null || fail "the virtual pointer ended"
        [ "$(date +%s)" -le "$_pointer_deadline" ] || fail "the virtual pointer did not answer"
        sleep 0.05
    done
}

start_clock() { # start_clock [ARGS...]: waits for its red ground
    "$work/zorbel" "$@" >"$work/stdout" 2>"$work/stderr" &
    CLOCK_PID=$!
    wait_until "$WAIT_SECONDS" box_of "$RED" || { cat "$work/stderr" >&2; fail "the clock did not show"; }
}
# Starts a clock that shows no red ground (see-through): waits for its process only.
start_clock_bare() {
    "$work/zorbel" "$@" >"$work/stdout" 2>"$work/stderr" &
    CLOCK_PID=$!
}
# Ends the clock by SIGTERM, which saves, and sets SAVED to the stored Left and Top.
save_place() {
    stop_clock
    SAVED="$(ini_value Left) $(ini_value Top)"
}

# The window of another program, tiled over the workspace; its lines in $work/probe.
start_probe() {
    QT_QPA_PLATFORM=wayland "$PROBE" >"$work/probe" 2>"$work/probe.err" &
    PROBE_PID=$!
    await "the probe's window" sh -c "swaymsg -t get_tree | grep -q '\"name\": \"zorbel-probe\"'"
    await "the probe's window drawn" box_of "$GREEN"
}
stop_probe() {
    [ -n "$PROBE_PID" ] || return 0
    kill "$PROBE_PID" 2>/dev/null || true
    wait "$PROBE_PID" 2>/dev/null || true
    PROBE_PID=""
}
probe_heard() { grep -qx "$1" "$work/probe"; } # probe_heard LINE
# The windows sway manages (tiled or floating), by name.
toplevel_named() { swaymsg -t get_tree | grep -q "\"name\": \"$1\""; }
# Sets WX, WY, WW, WH to where sway shows the window of that name.
window_rect() { # window_rect NAME
    eval "$(swaymsg -t get_tree | NAME="$1" python3 -c 'import json, os, sys
def walk(n):
    if n.get("name") == os.environ["NAME"]:
        r = n["rect"]
        print("WX=%d WY=%d WW=%d WH=%d" % (r["x"], r["y"], r["width"], r["height"]))
        sys.exit()
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
print("WX=0 WY=0 WW=0 WH=0")')"
}
