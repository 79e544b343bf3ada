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
clock_left_of() ( set -- "$1" $(position "$CLOCK_WIN") && [ "$2" -lt "$1" ] )
# Ends the clock by SIGTERM, which saves (stored_place then tells what).
save_place() {
    kill -TERM "$CLOCK_PID"
    wait_for_exit
}
# Whether the place "LEFT TOP" is the top-left "X Y", measured from the primary
# at PX (in percent of 400x600, held in single precision).
stored_as() { # stored_as "LEFT TOP" "X Y" PX
    echo "$1 $2" | awk -v px="$3" '{
        dl = $1 - ($3 - px) * 100 / 400; dt = $2 - $4 * 100 / 600
        exit !(dl * dl < 1e-8 && dt * dt < 1e-8) }'
}
faketime_lib=/usr/lib/$(multiarch)/faketime/libfaketime.so.1

# 1. The first resize after start, at any moment, keeps the clock in place: it
# once took Qt's stale idea of the window's place (0,0) along with the new size.
for delay in ${PLACE_DELAYS:-0.1 0.3 0.5 0.8 1.1 1.4 1.7 2.0}; do
    write_ini Left=30 Top=40
    start_clock
    sleep "$delay" # the moment after the start is what this case is about
    xdotool key Prior
    check_eventually "Page Up ${delay}s after start leaves the clock at 120,240" clock_at 120 240
    save_place
    check "and a save keeps the stored numbers" test "$(stored_place)" = "30 40"
done
if [ -r "$faketime_lib" ]; then
    for run in ${PLACE_RUNS:-1 2 3}; do
        write_ini Left=30 Top=40
        # The fake clock runs from a minute before ten, and is put two seconds
        # before ten once the clock's width at nine is known: however long the
        # start takes, the width is measured before ten. (The file is read at
        # each reading of the clock.) A sanitizer build lets the preloaded
        # library come first only when told.
        echo "@2026-12-15 09:59:00" >"$work/faketime"
        start_clock env LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$work/faketime" FAKETIME_NO_CACHE=1 \
            FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "$work/zorbel"
        narrow=$(width "$CLOCK_WIN")
        echo "@2026-12-15 09:59:58" >"$work/faketime.new" && mv "$work/faketime.new" "$work/faketime"
        wait_until 20 clock_wider_than "$narrow" || true
        check "run $run: the clock grew at 10 o'clock" clock_wider_than "$narrow"
        check_eventually "run $run: and stayed at 120,240" clock_at 120 240
        save_place
        check "run $run: a save keeps the stored numbers" test "$(stored_place)" = "30 40"
    done
else
    echo "SKIP: libfaketime is not installed, so no 10 o'clock growth"
fi

# 2. Growth past the screen's edge: the window manager pushes the clock back
# inside; shrunk again it stands where it stood, and the numbers stay.
write_ini Left=0 Top=0
start_clock
left=$(awk -v x=$((800 - $(width "$CLOCK_WIN") - 10)) 'BEGIN { printf "%g", x * 100 / 400 }')
stop_clock
write_ini "Left=$left" Top=10 datum=0
start_clock
set -- $(position "$CLOCK_WIN")
x0=$1
sed -i 's/^datum=0/datum=1/' "$INI"
check_eventually "with the date the window manager pushes the clock left" clock_left_of "$x0"
sed -i 's/^datum=1/datum=0/' "$INI"
check_eventually "without it, it stands where it stood" clock_at "$x0" 60
save_place
check "and a save keeps the stored numbers" test "$(stored_place)" = "$left 10"

# 3. A monitor missing at start: the clock shows on the primary, and its place
# is kept for the day the monitor is back.
monitor del
write_ini Left=150 Top=10
start_clock
check_eventually "a place on a missing monitor shows in the primary's middle" clock_at 200 300
save_place
check "and a save keeps the stored numbers" test "$(stored_place)" = "150 10"

# 4. Monitors that go and come while the clock runs.
monitor add
start_clock
check_eventually "on the right-hand monitor" clock_at 600 60
monitor del
check_eventually "its monitor gone, the clock comes into view" clock_at 200 300
monitor add
check_eventually "the monitor back, the clock goes back" clock_at 600 60
save_place
check "and a save keeps the stored numbers" test "$(stored_place)" = "150 10"

# 5. Places are measured from the primary monitor's corner, wherever it lies.
monitor add '*'
write_ini Left=50 Top=50
start_clock
check_eventually "Left=50 on a primary monitor on the right is its middle" clock_at 600 300
drag_clock_to 645 315
dragged=$(position "$CLOCK_WIN")
save_place
check "a drag is stored from the primary's corner" stored_as "$(stored_place)" "$dragged" 400

# 6. The window manager's own move (Alt + drag) is the user's move too.
monitor add
write_ini Left=30 Top=40
start_clock
await "the clock at 120,240" clock_at 120 240
# The clock takes a move within a second of its own requests for the window
# manager's answer, not the user's: this move must come later.
sleep 1.1
point_to 150 260
xdotool keydown alt mousedown 1
point_to 200 300
point_to 250 340
xdotool mouseup 1 keyup alt
check_eventually "Alt + drag moved the clock" not clock_at 120 240
wait_still "$CLOCK_WIN"
dragged=$(position "$CLOCK_WIN")
save_place
check "and that place is stored" stored_as "$(stored_place)" "$dragged" 0
