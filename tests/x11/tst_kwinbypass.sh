#!/bin/sh
# Under KWin (-w kwin) a full-screen window that asks to bypass the compositor
# (_NET_WM_BYPASS_COMPOSITOR=1) stops compositing at once, though KWin gives the
# compositor selection up only about 2.2 s later. The see-through clock above
# it, on KWin's session bus, shows no black box meanwhile: in the pictures of
# those seconds, the clock's rectangle holds the window beneath and the digits
# only, but for the moment the clock takes to hear KWin. Back to its smooth
# face once the window is gone.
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
# The black in the clock's rectangle of a screenshot: its pixels' count.
black_in() { pixels count "$1" 000000 $(geometry "$CLOCK_WIN"); }
film_shows() { [ "$(pixels at "$1" 2 2)" = "$film" ]; }
keep() { [ -z "${KEEP_SHOT:-}" ] || convert "$1" "$KEEP_SHOT-$2.png"; }

write_ini transparent=1 velikost=60 Left=40 Top=40 "barva pisma=255"
start_clock env DBUS_SESSION_BUS_ADDRESS="$WM_BUS" "$work/zorbel"
check_eventually "KWin compositing: the clock's smooth face" smooth_face

# The clock's rectangle taken from the screen every few milliseconds from the
# film's start until KWin lets the selection go (import takes a second on a busy
# machine): a line "MS film|none BLACK" for each picture taken while KWin held
# the selection, whether the film shows beside the clock, and the count of
# black pixels in the clock's rectangle. With KEEP_SHOT each is kept as well.
sample_screen() { # sample_screen X Y W H
    /usr/bin/python3 -c 'import sys, time
from Xlib import display, X
d = display.Display()
root = d.screen().root
x, y, w, h = (int(v) for v in sys.argv[1:5])
film, keep = bytes.fromhex(sys.argv[5])[::-1], sys.argv[6]
selection = d.intern_atom("_NET_WM_CM_S0")
start = time.monotonic()
while time.monotonic() - start < 10:
    picture = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
    corner = root.get_image(2, 2, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
    if not d.get_selection_owner(selection):
        break  # taken after KWin let go, perhaps
    pixels = [picture[i:i + 3] for i in range(0, len(picture), 4)]  # BGRX
    shown = "film" if corner[:3] == film else "none"
    ms = int((time.monotonic() - start) * 1000)
    print(ms, shown, pixels.count(bytes(3)), flush=True)
    if keep and shown == "film":
        with open(f"{keep}-film-{ms}-ms.ppm", "wb") as f:
            f.write(b"P6 %d %d 255\n" % (w, h) + b"".join(p[::-1] for p in pixels))
    time.sleep(0.02)' "$@" "$film" "${KEEP_SHOT:-}"
}

rect=$(geometry "$CLOCK_WIN")
show_film
sample_screen $rect >"$work/samples"
film_samples=$(grep -c ' film ' "$work/samples" || true)
first=$(awk '$2 == "film" { print $1; exit }' "$work/samples")
# KWin says so only once it has stopped, so the clock's old face may show for
# the moment the clock takes to hear it and draw its new face (seen up to
# 130 ms on two busy cores): not half a second later, when the box would stay.
flash=$(awk -v first="${first:-0}" '$2 == "film" && $3 > 0 && $1 <= first + 500 { n++ } END { print n + 0 }' \
    "$work/samples")
blacks=$(awk -v first="${first:-0}" '$2 == "film" && $3 > 0 && $1 > first + 500 {
                 if (++n <= 3) printf "%s ms: %s pixels; ", $1, $3 }
             END { if (n) printf "%d pictures in all", n }' "$work/samples")
check "KWin holding the selection, the film showed in $film_samples pictures, the first at ${first:-no} ms" \
    test "$film_samples" -gt 0
check "black in the clock from 500 ms after the film showed: ${blacks:-none} (before: $flash pictures)" \
    test -z "$blacks"
check "the last picture before KWin let the selection go has no black" \
    sh -c "tail -n 1 '$work/samples' | awk '\$3 == 0 { ok = 1 } END { exit !ok }'"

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
