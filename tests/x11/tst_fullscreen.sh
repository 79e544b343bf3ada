#!/bin/sh
# The full-screen watch follows the active window: it tells the area of the
# monitor that window fills in full screen, and that it fills none once the
# window leaves full screen or is gone; on either of two monitors, at the
# display's own scale and at QT_SCALE_FACTOR. Nothing wakes it while the desktop
# is still. Registered with -s 1600x600 -m 2: two monitors of 800x600.
. "$(dirname "$0")/lib.sh"
: "${PROBE:?set PROBE to the built fullscreen_probe}"

scale=${QT_SCALE_FACTOR:-1}
first="area 0 0 $((800 / scale)) $((600 / scale))"
# Qt keeps each screen's origin as the X server has it and scales its size.
second="area 800 0 $((800 / scale)) $((600 / scale))"

"$PROBE" >"$work/areas" 2>"$work/watch-stderr" &
watch=$!
windows=""
trap 'kill $watch $windows 2>/dev/null || true; stop_clock; rm -rf "$work"' EXIT

# Waits until the watch's last report is the one given; shows what it did
# report when it does not come.
last_report_is() { [ "$(tail -n1 "$work/areas")" = "$1" ]; }
reported() {
    wait_until "$WAIT_SECONDS" last_report_is "$1" && return 0
    echo "the watch reported:" >&2
    cat "$work/areas" >&2
    { xprop -root _NET_ACTIVE_WINDOW; wmctrl -lG; xprop -id "$WIN" _NET_WM_STATE; } >&2 || true
    return 1
}

# Shows an ordinary window of the probe's, makes it the active one and sets WIN
# to it and WIN_PID to its process: open_window TITLE.
open_window() {
    "$PROBE" --window "$1" &
    WIN_PID=$!
    windows="$windows $WIN_PID"
    WIN=$(shown_window "^$1\$") || fail "the window $1 did not appear"
    xdotool windowactivate --sync "$WIN"
}

# Sums the probe's context switches, which grow each time any thread of it wakes.
wakeups() {
    cat /proc/"$watch"/task/*/status | awk '/ctxt_switches/ { sum += $2 } END { print sum }'
}

check "with no full-screen window the watch reports none" reported "area none"

open_window Prvni
wmctrl -i -r "$WIN" -b add,fullscreen
check "a window in full screen on the first monitor fills it" reported "$first"
wmctrl -i -r "$WIN" -b remove,fullscreen
check "leaving full screen fills none" reported "area none"
wmctrl -i -r "$WIN" -b add,fullscreen
check "full screen again" reported "$first"
kill "$WIN_PID"
check "a full-screen window that closes fills none" reported "area none"

open_window Druhy
xdotool windowmove --sync "$WIN" 900 100
wmctrl -i -r "$WIN" -b add,fullscreen
check "a window in full screen on the second monitor fills that one" reported "$second"

check "each report is news: none repeats the one before" \
    sh -c "! uniq -d '$work/areas' | grep -q ."
before=$(wc -l <"$work/areas") woken=$(wakeups)
sleep 2 # a stretch of quiet is what this check is about
check "while the desktop is still, the watch reports nothing" test "$(wc -l <"$work/areas")" = "$before"
check "and does not even wake up" test "$(wakeups)" = "$woken"
# Windows it followed may be gone before it stops following them.
check "and no X error came its way" sh -c "! grep -q 'XCB error' '$work/watch-stderr'"

# The clock with "Skrývat nad aplikací na celou obrazovku": hidden while the
# active window is full-screen on its monitor, back (without taking the focus)
# when that window leaves full screen or closes; a full-screen window on the
# other monitor leaves it shown.
kill "$WIN_PID"
check "the last full-screen window gone" reported "area none"
write_ini "skryt nad celou obrazovkou=1" Left=10 Top=10
start_clock
active_is() { xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$1")"; }

open_window Ctvrte
wmctrl -i -r "$WIN" -b add,fullscreen
check_eventually "a full-screen window on the clock's monitor hides the clock" hidden "$CLOCK_WIN"
wmctrl -i -r "$WIN" -b remove,fullscreen
check_eventually "leaving full screen brings it back" shown "$CLOCK_WIN"
check "without taking the focus" active_is "$WIN"
wmctrl -i -r "$WIN" -b add,fullscreen
check_eventually "full screen again hides it" hidden "$CLOCK_WIN"
kill "$WIN_PID"
check_eventually "the full-screen window closing brings it back" shown "$CLOCK_WIN"

open_window Pate
xdotool windowmove --sync "$WIN" 900 100
wmctrl -i -r "$WIN" -b add,fullscreen
check "the watch sees full screen on the second monitor" reported "$second"
check "a full-screen window on the other monitor leaves the clock shown" shown "$CLOCK_WIN"
