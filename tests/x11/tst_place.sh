#!/bin/sh
# The clock stays where its user put it: a resize never sends it to a corner, the
# stored place changes only when the user moves the clock, a monitor that is
# missing or goes away moves it into view and back, and places are measured
# from the primary monitor's corner. Run on two monitors of 400x600 (M0 on the
# left, M1 on the right); the primary is M0 unless a test makes M1 primary.
. "$(dirname "$0")/lib.sh"

monitor() { # monitor add|del [*]: M1, the right-hand one; "*" makes it primary
    xrandr --delmonitor M1 >/dev/null 2>&1 || true
    [ "$1" = add ] && xrandr --setmonitor "${2:-}M1" 400/100x600/150+400+0 none >/dev/null
    return 0
}
# Waits (up to 3 s) for the clock's top-left to be X,Y; then sets X, Y, W, H.
clock_at() {
    for _ in $(seq 60); do
        geometry "$CLOCK_WIN"
        [ "$X,$Y" = "$1,$2" ] && return 0
        sleep 0.05
    done
    return 1
}
# Ends the clock by SIGTERM, which saves, and prints the stored Left and Top.
saved_place() {
    kill -TERM "$CLOCK_PID"
    wait_for_exit
    echo "$(ini_value Left) $(ini_value Top)"
}
# Whether the place "LEFT TOP" is the top-left X,Y, measured from the primary at
# PX (in percent of 400x600, held in single precision).
stored_as() { # stored_as "LEFT TOP" X Y PX
    echo "$1" | awk -v x="$2" -v y="$3" -v px="$4" '{
        dl = $1 - (x - px) * 100 / 400; dt = $2 - y * 100 / 600
        exit !(dl * dl < 1e-8 && dt * dt < 1e-8) }'
}
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

# 1. The first resize after start, at any moment, keeps the clock in place: it
# once took Qt's stale idea of the window's place (0,0) along with the new size.
for delay in ${PLACE_DELAYS:-0.1 0.3 0.5 0.8 1.1 1.4 1.7 2.0}; do
    write_ini Left=30 Top=40
    start_clock
    sleep "$delay"
    xdotool key Prior
    check "Page Up ${delay}s after start leaves the clock at 120,240" clock_at 120 240
    check "and a save keeps the stored numbers" test "$(saved_place)" = "30 40"
done
if [ -r "$faketime_lib" ]; then
    for run in ${PLACE_RUNS:-1 2 3}; do
        write_ini Left=30 Top=40
        # A sanitizer build lets the preloaded library come first only when told.
        start_clock env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-15 09:59:50" \
            FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "$work/zorbel"
        geometry "$CLOCK_WIN"
        narrow=$W
        for _ in $(seq 300); do geometry "$CLOCK_WIN"; [ "$W" -gt "$narrow" ] && break; sleep 0.05; done
        check "run $run: the clock grew at 10 o'clock" test "$W" -gt "$narrow"
        check "run $run: and stayed at 120,240" clock_at 120 240
        check "run $run: a save keeps the stored numbers" test "$(saved_place)" = "30 40"
    done
else
    echo "SKIP: libfaketime is not installed, so no 10 o'clock growth"
fi

# 2. Growth past the screen's edge: the window manager pushes the clock back
# inside; shrunk again it stands where it stood, and the numbers stay.
write_ini Left=0 Top=0
start_clock
geometry "$CLOCK_WIN"
left=$(awk -v x=$((800 - W - 10)) 'BEGIN { printf "%g", x * 100 / 400 }')
stop_clock
write_ini "Left=$left" Top=10 datum=0
start_clock
geometry "$CLOCK_WIN"
x0=$X
sed -i 's/^datum=0/datum=1/' "$INI"
for _ in $(seq 60); do geometry "$CLOCK_WIN"; [ "$X" -lt "$x0" ] && break; sleep 0.05; done
check "with the date the window manager pushes the clock left" test "$X" -lt "$x0"
sed -i 's/^datum=1/datum=0/' "$INI"
check "without it, it stands where it stood" clock_at "$x0" 60
check "and a save keeps the stored numbers" test "$(saved_place)" = "$left 10"

# 3. A monitor missing at start: the clock shows on the primary, and its place
# is kept for the day the monitor is back.
monitor del
write_ini Left=150 Top=10
start_clock
check "a place on a missing monitor shows in the primary's middle" clock_at 200 300
check "and a save keeps the stored numbers" test "$(saved_place)" = "150 10"

# 4. Monitors that go and come while the clock runs.
monitor add
start_clock
check "on the right-hand monitor" clock_at 600 60
monitor del
check "its monitor gone, the clock comes into view" clock_at 200 300
monitor add
check "the monitor back, the clock goes back" clock_at 600 60
check "and a save keeps the stored numbers" test "$(saved_place)" = "150 10"

# 5. Places are measured from the primary monitor's corner, wherever it lies.
monitor add '*'
write_ini Left=50 Top=50
start_clock
check "Left=50 on a primary monitor on the right is its middle" clock_at 600 300
drag_clock_to 650 320
geometry "$CLOCK_WIN"
check "a drag is stored from the primary's corner" stored_as "$(saved_place)" "$X" "$Y" 400

# 6. The window manager's own move (Alt + drag) is the user's move too.
monitor add
write_ini Left=30 Top=40
start_clock
clock_at 120 240
sleep 1.1 # past the time the window manager takes to answer the clock's own requests
xdotool mousemove 150 260 keydown alt mousedown 1 sleep 0.1 mousemove 200 300 sleep 0.1 mousemove 250 340 \
    sleep 0.1 mouseup 1 keyup alt
sleep 0.3
geometry "$CLOCK_WIN"
check "Alt + drag moved the clock" test "$X,$Y" != "120,240"
check "and that place is stored" stored_as "$(saved_place)" "$X" "$Y" 0
