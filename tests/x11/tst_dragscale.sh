#!/bin/sh
# A drag follows the pointer across the border of two monitors at
# QT_SCALE_FACTOR=2, where Qt's coordinates leave a gap between them, and back.
# Registered with -s 1600x600 -m 2: two monitors of 800x600.
. "$(dirname "$0")/lib.sh"

write_ini Left=10 Top=10
start_clock
drag_clock_to 1100 300
check "dragged onto the second monitor, the clock stays under the pointer" clock_near 1100 300
drag_clock_to 300 200
check "and dragged back onto the first" clock_near 300 200
drag_clock_to 1300 400
konec
start_clock
check "where the drag left it, the clock starts again" clock_near 1300 400
