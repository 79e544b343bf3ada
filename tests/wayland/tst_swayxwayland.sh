#!/bin/sh
# The clock through sway's Xwayland (QT_QPA_PLATFORM=xcb): sway tiles it, in
# the workspace's corner, and a drag moves it nowhere; the place stored stays
# the one it was given, not the corner sway keeps it in. Runs under with-sway -x.
command -v Xwayland >/dev/null || { echo "SKIP: Xwayland is not installed"; exit 77; }
. "$(dirname "$0")/lib.sh"

# sway tells its children the Xwayland display; the test is none of them.
swaymsg -q exec "echo \$DISPLAY >$work/display"
await "sway's Xwayland display" test -s "$work/display"
DISPLAY=$(cat "$work/display")
export DISPLAY QT_QPA_PLATFORM=xcb

write_ini Left=10 Top=10 pozadi=$RED_KEY
start_clock
check "sway keeps it in its tile's corner" clock_at 0 0
check "one of sway's windows, through Xwayland" sh -c "swaymsg -t get_tree | grep -q '\"class\": \"Zorbel\"'"
drag_from 5 5 100 50
check "a drag moves it nowhere" clock_at 0 0
save_place
stored=$(stored_place)
check "and stores nothing new: $stored" test "$stored" = "10 10"
