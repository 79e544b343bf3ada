#!/bin/sh
# Under KWin (X11) the clock is on every workspace and stays in sight when the
# workspace changes: KWin keeps a transient window on one workspace, so the
# clock must be none, and still keep off the taskbar and the pager.
. "$(dirname "$0")/lib.sh"

# Two workspaces, the second made before the clock starts and one more after.
xdotool set_num_desktops 2
start_clock
check "the clock is transient for no window" sh -c "xprop -id $CLOCK_WIN WM_TRANSIENT_FOR | grep -q 'not found'"
for _ in $(seq 40); do xprop -id "$CLOCK_WIN" _NET_WM_DESKTOP | grep -q '= 4294967295' && break; sleep 0.05; done
check "KWin puts it on every workspace" sh -c "xprop -id $CLOCK_WIN _NET_WM_DESKTOP | grep -q '= 4294967295'"
states=$(xprop -id "$CLOCK_WIN" _NET_WM_STATE)
for state in SKIP_TASKBAR SKIP_PAGER ABOVE; do
    check "KWin holds it $state" contains "$states" "_NET_WM_STATE_$state"
done
xdotool set_num_desktops 3
geometry "$CLOCK_WIN"
for desktop in 1 2 0; do
    xdotool set_desktop "$desktop"
    for _ in $(seq 40); do xprop -root _NET_CURRENT_DESKTOP | grep -q "= $desktop\$" && break; sleep 0.05; done
    sleep 0.3
    shot=$(screenshot)
    # The default face is black digits on white; the empty desktop is black.
    white=$(colours_in "$shot" "$X" "$Y" "$W" "$H" | awk '$2 == "255,255,255" { print $1 }')
    check "on workspace $desktop the clock is in sight" test "${white:-0}" -gt $((W * H / 2))
done
