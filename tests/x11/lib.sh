# The clock for the window tests: started from a private copy (so its settings
# file is private too), found on the screen, driven through its menu, ended.
# Sourced by each test; runs under with-xserver, which provides DISPLAY. A
# script outside this folder names it in TESTS_X11 first.
set -eu
TESTS_X11=${TESTS_X11:-$(dirname "$0")}
. "$TESTS_X11/checks.sh"
. "$TESTS_X11/xwindows.sh"
# The fixtures write numbers with a decimal point, which the clock reads by the
# locale's rule; a comma locale would read them as the defaults.
export LC_NUMERIC=C
unset LC_ALL

: "${ZORBEL:?set ZORBEL to the built zorbel executable}"
work=$(mktemp -d)
trap 'stop_clock; rm -rf "$work"' EXIT
cp "$ZORBEL" "$work/zorbel"
INI="$work/zorbel.INI"
SECTION=$(id -un)
CLOCK_PID=""

# Starts the private copy, or the command given, which must exec the clock (as
# env and setpriv do), so that CLOCK_PID is the clock's; sets CLOCK_WIN once the
# window manager has put its window in place.
start_clock() {
    [ $# -gt 0 ] || set -- "$work/zorbel"
    "$@" 2>"$work/stderr" &
    CLOCK_PID=$!
    CLOCK_WIN=$(shown_window '^Zorbel$') || fail "the clock window did not appear"
    wait_still "$CLOCK_WIN"
}

# Whether the clock's top-left is at a screen point; sets X, Y, W, H.
clock_at() { # clock_at X Y
    geometry "$CLOCK_WIN"
    [ "$X,$Y" = "$1,$2" ]
}
# The same within a pixel, as a fractional scale rounds a position each way.
clock_near() { # clock_near X Y
    geometry "$CLOCK_WIN"
    within_a_pixel "$X" "$Y" "$1" "$2"
}
within_a_pixel() { # within_a_pixel X Y X0 Y0
    dx=$(($1 - $3)) dy=$(($2 - $4))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
clock_wider_than() { geometry "$CLOCK_WIN"; [ "$W" -gt "$1" ]; }

# Sets GX, GY to a point of the clock where no other window lies over it (the
# dialogs stay above the clock), and X, Y, W, H to the clock's geometry.
clock_point() {
    geometry "$CLOCK_WIN"
    clock_frame=$(frame_of "$CLOCK_WIN")
    for at in "5 5" "$((W - 20)) $((H / 2))" "$((W / 2)) $((H - 10))" "20 $((H - 10))" "$((W - 20)) 10"; do
        GX=$((X + ${at% *})) GY=$((Y + ${at#* }))
        [ "$(window_at "$GX" "$GY")" = "$clock_frame" ] && return 0
    done
    return 1
}

# Right-clicks a screen point and sets MENU to the menu it opens.
open_menu_at() { # open_menu_at X Y
    before=$(xdotool search --onlyvisible --class zorbel 2>/dev/null || true)
    click_at "$1" "$2" 3
    await "the clock's menu opening" new_window_of zorbel "$before"
    MENU=$NEW
}
# Picks an item of the open menu with keys, and waits for the menu to close.
choose_with() { # choose_with KEYS...
    xdotool key "$@"
    await "the menu closing" hidden "$MENU"
}

# Opens the clock's context menu and picks an item with keys: open_menu_item KEYS...
open_menu_item() {
    clock_point || fail "no part of the clock is free to open its menu"
    open_menu_at "$GX" "$GY"
    choose_with "$@"
}

# Picks "Konec", the last item of the clock's menu (Up from the opened menu),
# without waiting for what follows.
pick_konec() {
    geometry "$CLOCK_WIN"
    open_menu_at $((X + 5)) $((Y + 5))
    choose_with Up Return
}
# Picks "Konec" and waits for the end; sets CLOCK_EXIT.
konec() {
    pick_konec
    wait_for_exit
}

# Drags the clock by the left mouse button, held at a point where no other
# window lies over it, until that point is at a screen point: drag_clock_to X Y.
drag_clock_to() {
    clock_point || fail "no part of the clock is free to drag it"
    to_x=$((X + $1 - GX)) to_y=$((Y + $2 - GY))
    xdotool mousedown 1
    point_to $((($1 + GX) / 2)) $((($2 + GY) / 2))
    point_to "$1" "$2"
    xdotool mouseup 1
    await "the clock dragged to $to_x,$to_y" clock_near "$to_x" "$to_y"
}

# The clock's message boxes: its visible windows named "Zorbel" but itself.
message_boxes() {
    xdotool search --onlyvisible --name '^Zorbel$' | grep -v "^$CLOCK_WIN\$" || true
}
# Waits for the first message box and sets BOXES to all that show.
await_message_box() {
    await "a message box from the clock" boxes_shown
}
boxes_shown() { BOXES=$(message_boxes); [ -n "$BOXES" ]; }

# Whether a compositing manager runs: it owns the screen's _NET_WM_CM_S0.
compositing() {
    /usr/bin/python3 -c 'from Xlib import display
d = display.Display()
exit(0 if d.get_selection_owner(d.intern_atom("_NET_WM_CM_S0")) else 1)'
}

# The hints that make the clock a desktop clock, as the window manager named
# (WM) holds them: on every workspace, transient for no window (KWin keeps a
# transient window on one workspace, whatever it asks for), off the taskbar and
# pager, above other windows.
check_desktop_clock_hints() { # check_desktop_clock_hints WM
    check_eventually "$1 puts it on every workspace" sh -c "xprop -id $CLOCK_WIN _NET_WM_DESKTOP | grep -q '= 4294967295'"
    check "the clock is transient for no window" sh -c "xprop -id $CLOCK_WIN WM_TRANSIENT_FOR | grep -q 'not found'"
    states=$(xprop -id "$CLOCK_WIN" _NET_WM_STATE)
    for state in SKIP_TASKBAR SKIP_PAGER ABOVE; do
        check "$1 holds it $state" contains "$states" "_NET_WM_STATE_$state"
    done
}
