#!/bin/sh
# KWin stops compositing seconds before it gives up the compositor selection,
# but says so at once on the session bus; the see-through clock takes its word:
# cut to its digits within two seconds of KWin's compositingToggled(false) (KWin
# lets the selection go after 2.2 s), smooth again on true, and on the
# selection alone once KWin leaves the bus. Played by a stand-in for KWin on a
# private session bus, beside xcompmgr, which owns the selection throughout.
if [ -z "${ZORBEL_PRIVATE_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null ||
        { echo "SKIP: dbus-run-session (Debian's dbus-daemon) is not installed"; exit 77; }
    ZORBEL_PRIVATE_BUS=1 exec dbus-run-session -- sh "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
: "${FAKE_KWIN:?set FAKE_KWIN to the built fake_kwin}"
command -v xcompmgr >/dev/null && /usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
    { echo "SKIP: no xcompmgr or python3-xlib"; exit 77; }

COMPOSITOR_PID="" FAKE_PID=""
stop_fake() {
    [ -n "$FAKE_PID" ] || return 0
    echo quit >&3 # processes started since hold the pipe open too
    exec 3>&-
    wait "$FAKE_PID" 2>/dev/null || true
    FAKE_PID=""
}
trap 'stop_fake; stop_desktop; kill $COMPOSITOR_PID 2>/dev/null || true; stop_clock; rm -rf "$work"' EXIT

# KWin on the bus with its compositor on (1) or off (0); "0" or "1" written to
# descriptor 3 toggles it.
start_fake() { # start_fake ACTIVE
    rm -f "$work/fake.in"
    mkfifo "$work/fake.in"
    "$FAKE_KWIN" "$1" <"$work/fake.in" >"$work/fake.out" 2>&1 &
    FAKE_PID=$!
    exec 3>"$work/fake.in"
    await "the stand-in for KWin on the bus" grep -qx ready "$work/fake.out"
}

desktop=2080c0 digits=ff0000
show_desktop "$desktop"
xcompmgr -c >/dev/null 2>&1 &
COMPOSITOR_PID=$!
await "xcompmgr" compositing

# The clock's two faces: smooth, blended by the compositor (a whole window
# that takes the mouse on its digits only), or cut to its digits.
smooth_face() ( set -- $(shape_counts "$CLOCK_WIN"); [ "$1" = 1 ] && [ "$2" -gt 1 ] )
cut_face() ( set -- $(shape_counts "$CLOCK_WIN"); [ "$1" -gt 1 ] )
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# KWin's signal written, the cut face comes before the selection would go.
check_cut_soon() { # check_cut_soon WHAT
    _from=$(now_ms)
    echo 0 >&3
    await "$1: the clock cut to its digits" cut_face
    _took=$(($(now_ms) - _from))
    check "$1: the clock cut to its digits in $_took ms, before KWin lets the selection go" test "$_took" -lt 2000
}
# Only the desktop and the digits show (no blend), as without a compositor.
no_blend() {
    set -- $(geometry "$CLOCK_WIN")
    [ -z "$(pixels strays "$(screenshot)" "$@" "$desktop" "$digits" no)" ]
}

write_ini transparent=1 velikost=60 Left=40 Top=40 "barva pisma=255"
start_fake 1
start_clock
check_eventually "KWin compositing: the smooth face" smooth_face
check_cut_soon "KWin's compositor suspended"
check_eventually "KWin's compositor suspended: the digits unblended" no_blend
echo 1 >&3
check_eventually "KWin's compositor resumed: the smooth face again" smooth_face

# KWin leaving the bus says nothing more: the selection alone counts again.
check_cut_soon "suspended once more"
stop_fake
check_eventually "KWin gone from the bus: the smooth face on the selection alone" smooth_face
# A KWin that comes with its compositor off is asked, as is one there before the clock.
start_fake 0
check_eventually "KWin come with its compositor off: cut" cut_face
stop_clock
start_clock
check_eventually "the clock started while KWin's compositor is off: cut" cut_face
echo 1 >&3
check_eventually "and smooth once it resumes" smooth_face
