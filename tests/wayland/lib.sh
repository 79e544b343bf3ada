# The clock for the Wayland tests: started from a private copy (so its settings
# file is private too), found on the output by its colour in grim's pictures,
# driven by a virtual pointer and wtype, ended. Sourced by each test; runs
# under with-sway, which provides the compositor and its tools.
set -eu
TESTS_WAYLAND=$(dirname "$0")
TESTS_X11=$TESTS_WAYLAND/../x11
. "$TESTS_X11/checks.sh"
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

# Takes a picture of the output as $work/shot.ppm, for pixels, and prints its
# path; kept under $SCREENSHOTS/NAME.png as well when both are given.
shot() { # shot [NAME]
    grim -t ppm "$work/shot.new.ppm" && mv "$work/shot.new.ppm" "$work/shot.ppm"
    if [ -n "${1:-}" ] && [ -n "${SCREENSHOTS:-}" ] && [ -d "$SCREENSHOTS" ]; then
        grim "$SCREENSHOTS/$1.png" || true
    fi
    echo "$work/shot.ppm"
}
# Prints the box of the pixels of a colour on the output now: "X Y W H"; false
# when there are none.
box_of() { pixels box "$(shot)" "$1"; } # box_of RRGGBB
colour_at() { pixels at "$(shot)" "$1" "$2"; } # colour_at X Y
count_of() { pixels count "$(shot)" "$@"; } # count_of RRGGBB X Y W H
# The clock's box is its ground's (red) on the output.
clock_at() { [ "$(box_of "$RED" | cut -d' ' -f1,2)" = "$1 $2" ]; } # clock_at X Y
clock_wider_than() ( set -- "$1" $(box_of "$RED") && [ "${4:-0}" -gt "$1" ] )
clock_gone() { ! box_of "$RED" >/dev/null; }

# One virtual pointer for the whole test, fed through a pipe: pointer COMMANDS...
# returns once the compositor has handled them (see vpointer.cpp).
# Its private counters: _pointer_pid, _pointer_lines.
mkfifo "$work/pointer.in"
"$VPOINTER" "$SCREEN_SIZE" <"$work/pointer.in" >"$work/pointer.out" &
_pointer_pid=$!
exec 7>"$work/pointer.in"
_pointer_lines=0
pointer_done() { [ "$(grep -c '^done$' "$work/pointer.out")" -ge "$_pointer_lines" ]; }
pointer() {
    echo "$*" >&7
    _pointer_lines=$((_pointer_lines + 1))
    _pointer_deadline=$(($(date +%s) + WAIT_SECONDS))
    until pointer_done; do
        kill -0 "$_pointer_pid" 2>/dev/null || fail "the virtual pointer ended"
        [ "$(date +%s)" -le "$_pointer_deadline" ] || fail "the virtual pointer did not answer"
        sleep 0.05
    done
}
# Every drag: the left button pressed at a point, moved by DX, DY and let go.
drag_from() { pointer move "$1" "$2" down left move $(($1 + $3)) $(($2 + $4)) up left; } # drag_from X Y DX DY

# Starts the clock and sets CLOCK_PID to its process; waits for its red ground.
start_clock() { # start_clock [ARGS...]
    "$work/zorbel" "$@" >"$work/stdout" 2>"$work/stderr" &
    CLOCK_PID=$!
    wait_until "$WAIT_SECONDS" box_of "$RED" >/dev/null || { cat "$work/stderr" >&2; fail "the clock did not show"; }
}
# Starts a clock that shows no red ground (see-through): waits for its process only.
start_clock_bare() {
    "$work/zorbel" "$@" >"$work/stdout" 2>"$work/stderr" &
    CLOCK_PID=$!
}
# Ends the clock by SIGTERM, which saves (stored_place then tells what).
save_place() { stop_clock; }

# The window of another program, tiled over the workspace; its lines in $work/probe.
start_probe() {
    QT_QPA_PLATFORM=wayland "$PROBE" >"$work/probe" 2>"$work/probe.err" &
    PROBE_PID=$!
    await "the probe's window" sh -c "swaymsg -t get_tree | grep -q '\"name\": \"zorbel-probe\"'"
    await "the probe's window drawn" box_of "$GREEN" >/dev/null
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
# Prints where sway shows the window of that name: "X Y W H" ("0 0 0 0" when
# there is none).
window_rect() { # window_rect NAME
    swaymsg -t get_tree | NAME="$1" python3 -c 'import json, os, sys
def walk(n):
    if n.get("name") == os.environ["NAME"]:
        r = n["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        sys.exit()
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
print("0 0 0 0")'
}
