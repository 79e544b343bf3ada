#!/bin/sh
# The see-through clock sends the X server a shape only when its digits' shape
# changed, and then one request of one kind: its bounding shape without a
# compositor, its input shape with one. Letting the mouse through, the input
# shape stays empty without a request per tick. Counted as the server reports
# each change of the window's shapes, over some seconds of ticks.
. "$(dirname "$0")/lib.sh"

command -v xcompmgr >/dev/null && /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    { echo "no xcompmgr or python3-xlib"; exit 77; }
seconds=4

# Prints the shape changes of the clock's window over the seconds counted:
# "BOUNDING INPUT".
count_shapes() (
    counts=$(/usr/bin/python3 "$TESTS_X11/shapenotify.py" "$CLOCK_WIN" "$seconds")
    bounding=${counts#bounding=}
    echo "${bounding%% *} ${counts#*input=}"
)
# A count of one request per tick: every second's, and no more.
one_per_tick() { [ "$1" -ge $((seconds - 2)) ] && [ "$1" -le $((seconds + 1)) ]; }

for mouse in 0 1; do
    write_ini transparent=1 velikost=40 "propoustet mys=$mouse"
    start_clock
    read -r bounding input <<EOF
$(count_shapes)
EOF
    check "mouse-through $mouse, no compositor: one bounding shape a tick ($bounding in $seconds s)" \
        one_per_tick "$bounding"
    check "mouse-through $mouse, no compositor: no input shape a tick ($input)" test "$input" = 0

    xcompmgr -c >/dev/null 2>&1 &
    compositor=$!
    await "a compositor" compositing
    # The clock follows the compositor at once; its first input shape is not
    # a tick's.
    sleep 1
    read -r bounding input <<EOF
$(count_shapes)
EOF
    check "mouse-through $mouse, compositor: no bounding shape a tick ($bounding)" test "$bounding" = 0
    if [ "$mouse" = 1 ]; then
        check "mouse-through, compositor: the empty input shape is not sent again ($input)" test "$input" = 0
    else
        check "compositor: one input shape a tick ($input in $seconds s)" one_per_tick "$input"
    fi
    kill "$compositor"; wait "$compositor" 2>/dev/null || true
    stop_clock
done
