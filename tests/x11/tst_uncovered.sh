#!/bin/sh
# A see-through clock that a window covered shows the same face once uncovered,
# plain and with "Obrys číslic". The X server fills what it shows anew with the
# window's colour and asks the clock to draw it: a plain cut-out face is that
# colour all over, an outlined one has its strokes to draw again. Under openbox
# the window has an alpha channel and the server keeps its pixels; under fluxbox
# it has none, and the uncovered part is drawn anew. No seconds are shown, so
# the face holds still for the minute.
. "$(dirname "$0")/lib.sh"

desktop=2080c0
digits=ff0000
outline=000000
cover=00ff00
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "no python3-xlib"; exit 77; }
coverer=""
trap 'stop_desktop; kill $coverer 2>/dev/null || true; stop_clock; rm -rf "$work"' EXIT
show_desktop "$desktop"

# A window above all others (as a menu or a notification is) over the clock's
# rectangle, until the file "$work/uncover" appears.
cover_clock() {
    rm -f "$work/uncover"
    /usr/bin/python3 - "$work/uncover" $(geometry "$CLOCK_WIN") "$cover" <<'PY' &
import os, sys, time
from Xlib import X, display
uncover, x, y, w, h, colour = sys.argv[1], *map(int, sys.argv[2:6]), int(sys.argv[6], 16)
d = display.Display()
screen = d.screen()
cover = screen.root.create_window(x - 2, y - 2, w + 4, h + 4, 0, screen.root_depth,
                                  background_pixel=colour, override_redirect=True)
cover.map()
d.sync()
while not os.path.exists(uncover):
    time.sleep(0.05)
cover.destroy()
d.sync()
PY
    coverer=$!
}
covered() { # covered: every pixel of the clock's rectangle is the cover's
    set -- $(geometry "$CLOCK_WIN")
    [ "$(pixels colours "$(screenshot)" "$@")" = "$(($3 * $4)) $cover" ]
}
clock_face() { pixels digest "$(screenshot)" $(geometry "$CLOCK_WIN"); }
shows() { [ "$(pixels count "$(screenshot)" "$1" $(geometry "$CLOCK_WIN"))" -gt 0 ]; } # shows COLOUR
# The minute does not turn while the face is compared.
minute_left() { [ "$(date +%S | sed 's/^0//')" -lt 40 ]; }
same_face() { [ "$(clock_face)" = "$1" ]; }

for look in plain outlined; do
    outlined=0
    [ "$look" = outlined ] && outlined=1
    write_ini velikost=36 transparent=1 vteriny=0 "$(printf 'Vte\370iny=0')" "barva pisma=255" \
        "obrys cislic=$outlined" Left=10 Top=10
    start_clock
    check_eventually "$look: the digits show" shows "$digits"
    [ "$look" = plain ] || check_eventually "$look: the outline shows" shows "$outline"
    await "the minute to have 40 s left" minute_left
    face=$(clock_face)
    cover_clock
    await "the cover over the clock" covered
    touch "$work/uncover"
    wait "$coverer"
    coverer=""
    check_eventually "$look: the face is the same once uncovered" same_face "$face"
    stop_clock
done
