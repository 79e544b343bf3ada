#!/bin/sh
# Under KWin (-w kwin) a full-screen window that asks to bypass the compositor
# (_NET_WM_BYPASS_COMPOSITOR=1) stops compositing at once, though KWin gives the
# compositor selection up only about 2.2 s later. The see-through clock above
# it, on KWin's session bus, shows no black box meanwhile: in the screenshots
# of the first seconds, the clock's rectangle holds the window beneath and the
# digits only. Back to its smooth face once the window is gone.
. "$(dirname "$0")/lib.sh"

[ -n "${WM_BUS:-}" ] || { echo "SKIP: no session bus of KWin's (run by with-xserver -w kwin)"; exit 77; }
wait_until 20 compositing || { echo "SKIP: KWin does not composite on this X server"; exit 77; }

FILM_PID=""
trap 'kill $FILM_PID 2>/dev/null || true; stop_clock; rm -rf "$work"' EXIT
film=2080c0 digits=ff0000

# A full-screen window of the film's colour that bypasses the compositor, and
# that takes no focus (a user time of 0), so the clock stays above it.
show_film() {
    /usr/bin/python3 -c 'import sys
from Xlib import display, X, Xatom
d = display.Display()
s = d.screen()
w = s.root.create_window(0, 0, s.width_in_pixels, s.height_in_pixels, 0, s.root_depth, X.InputOutput,
                         X.CopyFromParent, background_pixel=int(sys.argv[1], 16))
w.set_wm_name("Film")
atom = d.intern_atom
w.change_property(atom("_NET_WM_STATE"), Xatom.ATOM, 32, [atom("_NET_WM_STATE_FULLSCREEN")])
w.change_property(atom("_NET_WM_BYPASS_COMPOSITOR"), Xatom.CARDINAL, 32, [1])
w.change_property(atom("_NET_WM_USER_TIME"), Xatom.CARDINAL, 32, [0])
w.map()
d.flush()
while True:
    d.next_event()' "$film" &
    FILM_PID=$!
}
smooth_face() ( set -- $(shape_counts "$CLOCK_WIN"); [ "$1" = 1 ] && [ "$2" -gt 1 ] )
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The black in the clock's rectangle of a screenshot: its pixels' count.
black_in() { pixels count "$1" 000000 $(geometry "$CLOCK_WIN"); }
film_shows() { [ "$(pixels at "$1" 2 2)" = "$film" ]; }
keep() { [ -z "${KEEP_SHOT:-}" ] || convert "$1" "$KEEP_SHOT-$2.png"; }

write_ini transparent=1 velikost=60 Left=40 Top=40 "barva pisma=255"
start_clock env DBUS_SESSION_BUS_ADDRESS="$WM_BUS" "$work/zorbel"
check_eventually "KWin compositing: the clock's smooth face" smooth_face

# Screenshots for two seconds from the film's start: each that shows the film
# and was taken while KWin still held the selection is judged.
from=$(now_ms)
show_film
judged=0
while [ $(($(now_ms) - from)) -lt 2000 ]; do
    shot=$(screenshot)
    taken=$(($(now_ms) - from))
    compositing || break # the selection gone: the shots from now on are the later check's
    film_shows "$shot" || continue
    judged=$((judged + 1))
    keep "$shot" "film-$taken-ms"
    black=$(black_in "$shot")
    check "at $taken ms of the film, KWin still owning the selection: no black in the clock ($black pixels)" \
        test "$black" = 0
done
check "some screenshots showed the film before KWin let the selection go ($judged)" test "$judged" -gt 0

await "KWin letting the compositor selection go" not compositing
shot=$(screenshot)
keep "$shot" film-later
check "the selection gone: no black in the clock" test "$(black_in "$shot")" = 0
check "the selection gone: the film shows" film_shows "$shot"

kill "$FILM_PID"
wait "$FILM_PID" 2>/dev/null || true
FILM_PID=""
check_eventually "the film gone: KWin composites again" compositing
check_eventually "and the clock has its smooth face again" smooth_face
