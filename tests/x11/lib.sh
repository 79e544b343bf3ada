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
# Names that start with "_" are the helpers' own scratch; no caller reads them.

# Starts the private copy, or the command given, which must exec the clock (as
# env and setpriv do): sets CLOCK_PID to the clock's process, and CLOCK_WIN to
# its window once the window manager has put it in place.
start_clock() {
    [ $# -gt 0 ] || set -- "$work/zorbel"
    "$@" 2>"$work/stderr" &
    CLOCK_PID=$!
    CLOCK_WIN=$(shown_window '^Zorbel$') || fail "the clock window did not appear"
    wait_still "$CLOCK_WIN"
}

# Whether the clock's top-left is at a screen point: clock_at X Y.
clock_at() { [ "$(position "$CLOCK_WIN")" = "$1 $2" ]; }
# The same within a pixel, as a fractional scale rounds a position each way.
clock_near() ( # clock_near X Y
    at=$(position "$CLOCK_WIN") || exit 1
    within_a_pixel $at "$1" "$2"
)
within_a_pixel() { # within_a_pixel X Y X0 Y0
    [ $(($1 - $3)) -le 1 ] && [ $(($3 - $1)) -le 1 ] && [ $(($2 - $4)) -le 1 ] && [ $(($4 - $2)) -le 1 ]
}
clock_wider_than() { [ "$(width "$CLOCK_WIN")" -gt "$1" ]; }
clock_narrower_than() { [ "$(width "$CLOCK_WIN")" -lt "$1" ]; }

# Prints a point of the clock where no other window lies over it (the dialogs
# stay above the clock): "X Y". False when every point tried is covered.
clock_point() (
    set -- $(geometry "$CLOCK_WIN")
    frame=$(frame_of "$CLOCK_WIN")
    for at in "5 5" "$(($3 - 20)) $(($4 / 2))" "$(($3 / 2)) $(($4 - 10))" "20 $(($4 - 10))" "$(($3 - 20)) 10"; do
        x=$(($1 + ${at% *})) y=$(($2 + ${at#* }))
        [ "$(window_at "$x" "$y")" = "$frame" ] && echo "$x $y" && return 0
    done
    return 1
)

# Right-clicks a screen point and prints the menu it opens.
open_menu_at() ( # open_menu_at X Y
    before=$(xdotool search --onlyvisible --class zorbel 2>/dev/null || true)
    click_at "$1" "$2" 3
    await "the clock's menu opening" new_window_of zorbel "$before"
)
# Picks an item of an open menu with keys, and waits for the menu to close.
choose_with() { # choose_with MENU KEYS...
    _menu=$1; shift
    xdotool key "$@"
    await "the menu closing" hidden "$_menu"
}

# Opens the clock's context menu and picks an item with keys: open_menu_item KEYS...
open_menu_item() {
    _at=$(clock_point) || fail "no part of the clock is free to open its menu"
    _menu=$(open_menu_at $_at)
    choose_with "$_menu" "$@"
}

# Picks "Konec", the last item of the clock's menu (Up from the opened menu),
# without waiting for what follows.
pick_konec() {
    _menu=$(open_menu_at $(point_in "$CLOCK_WIN" 5 5))
    choose_with "$_menu" Up Return
}
# Picks "Konec" and waits for the end; sets CLOCK_EXIT.
konec() {
    pick_konec
    wait_for_exit
}

# Every drag of the clock: the left mouse button held at a point of the clock
# where no other window lies over it, moved by DX, DY in two steps and let go.
# It waits for nothing: where the clock goes is the caller's question.
drag_clock_by() { # drag_clock_by DX DY
    _from=$(clock_point) || fail "no part of the clock is free to drag it"
    set -- "$1" "$2" $_from
    xdotool mousedown 1
    point_to $(($3 + $1 / 2)) $(($4 + $2 / 2))
    point_to $(($3 + $1)) $(($4 + $2))
    xdotool mouseup 1
}
# Drags the clock until its top-left is at a screen point, and waits for it
# there: drag_clock_to X Y.
drag_clock_to() {
    set -- "$1" "$2" $(position "$CLOCK_WIN")
    drag_clock_by $(($1 - $3)) $(($2 - $4))
    await "the clock dragged to $1,$2" clock_near "$1" "$2"
}

# The clock's message boxes: its visible windows named "Zorbel" but itself.
message_boxes() {
    xdotool search --onlyvisible --name '^Zorbel$' | grep -v "^$CLOCK_WIN\$" || true
}
# Waits for the first message box and prints all that show, one a line.
await_message_box() { await "a message box from the clock" boxes_shown; }
boxes_shown() ( boxes=$(message_boxes) && [ -n "$boxes" ] && echo "$boxes" )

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
    for _state in SKIP_TASKBAR SKIP_PAGER ABOVE; do
        check "$1 holds it $_state" contains "$(xprop -id "$CLOCK_WIN" _NET_WM_STATE)" "_NET_WM_STATE_$_state"
    done
}
