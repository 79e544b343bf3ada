# Helpers for the window tests: start the clock from a private copy (so its
# settings file is private too), find its window, read geometry and pixels.
# Sourced by each test; runs under with-xserver, which provides DISPLAY.
set -eu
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

fail() { echo "FAIL: $*" >&2; exit 1; }
contains() { case "$1" in *"$2"*) return 0 ;; esac; return 1; }
check() { # check DESCRIPTION COMMAND...
    what=$1; shift
    "$@" || fail "$what"
    echo "ok - $what"
}

# Writes a settings file for this user: write_ini 'key=value' ... (CRLF lines).
write_ini() {
    printf '[%s]\r\n' "$SECTION" >"$INI"
    for line in "$@"; do printf '%s\r\n' "$line" >>"$INI"; done
}

# Prints a key's value in the section $SECTION of the settings file (CR removed).
ini_value() {
    tr -d '\r' <"$INI" | awk -v section="[$SECTION]" -v key="$1=" '
        /^\[/ { inside = ($0 == section); next }
        inside && index($0, key) == 1 { print substr($0, length(key) + 1); exit }'
}

# Starts the private copy, or the command given, which must exec the clock (as
# env and setpriv do), so that CLOCK_PID is the clock's.
start_clock() {
    [ $# -gt 0 ] || set -- "$work/zorbel"
    "$@" 2>"$work/stderr" &
    CLOCK_PID=$!
    CLOCK_WIN=""
    for _ in $(seq 100); do
        CLOCK_WIN=$(xdotool search --onlyvisible --name '^Zorbel$' 2>/dev/null | head -n1 || true)
        [ -n "$CLOCK_WIN" ] && break
        sleep 0.05
    done
    [ -n "$CLOCK_WIN" ] || fail "the clock window did not appear"
    # Let the window manager finish placing it: on a busy machine that takes a
    # while, so wait (up to 3 s) until its place holds for 0.3 s.
    placed="" steady=0
    for _ in $(seq 30); do
        sleep 0.1
        now=$(xwininfo -id "$CLOCK_WIN" 2>/dev/null | grep 'Absolute upper-left' | tr -d ' \n' || true)
        if [ -n "$now" ] && [ "$now" = "$placed" ]; then
            steady=$((steady + 1))
            [ "$steady" -ge 3 ] && break
        else
            placed=$now steady=0
        fi
    done
}

# Asks the clock to end; one that does not within 5 s (a failing test may leave
# it waiting for an answer) is killed.
stop_clock() {
    [ -n "$CLOCK_PID" ] || return 0
    kill "$CLOCK_PID" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$CLOCK_PID" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$CLOCK_PID" 2>/dev/null || true
    wait "$CLOCK_PID" 2>/dev/null || true
    CLOCK_PID=""
}

# Waits (up to 5 s) for the clock to end and sets CLOCK_EXIT to its exit code
# ("running" if it did not end). Not for $(...): only this shell can wait for it.
wait_for_exit() {
    for _ in $(seq 100); do kill -0 "$CLOCK_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$CLOCK_PID" 2>/dev/null; then CLOCK_EXIT=running; return; fi
    CLOCK_EXIT=0
    wait "$CLOCK_PID" || CLOCK_EXIT=$?
    CLOCK_PID=""
}

# Sets X, Y, W, H to a window's position on the screen and its size.
geometry() {
    eval "$(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {print "X=" $4}
        /Absolute upper-left Y/ {print "Y=" $4}
        /Width:/ {print "W=" $2}
        /Height:/ {print "H=" $2}')"
}

# Saves the whole screen and prints its path.
screenshot() {
    shot="$work/screen-$(date +%s%N).png"
    import -window root "$shot"
    echo "$shot"
}

# Prints the pixel colours of a screen region as "R,G,B" lines with their counts.
colours_in() { # colours_in SHOT X Y W H
    convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info:- |
        sed -E 's/^ *([0-9]+): \( *([0-9]+), *([0-9]+), *([0-9]+).*/\1 \2,\3,\4/'
}

# Clicks a mouse button at a screen point. (mousemove --sync would wait in vain
# when the pointer is already there.)
click_at() {
    xdotool mousemove "$1" "$2" sleep 0.1 click "$3"
}

# The window under the mouse pointer at a screen point.
window_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
}

# Sets FX, FY, FW, FH to a window's outer rectangle, with the frame the window
# manager put around it.
frame_geometry() {
    geometry "$1"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    fl=${extents%%,*} rest=${extents#*,}
    fr=${rest%%,*} rest=${rest#*,}
    ft=${rest%%,*} fb=${rest#*,}
    FX=$((X - fl)) FY=$((Y - ft)) FW=$((W + fl + fr)) FH=$((H + ft + fb))
}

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

# Opens the clock's context menu and picks an item with keys: open_menu_item KEYS...
open_menu_item() {
    clock_point || fail "no part of the clock is free to open its menu"
    click_at "$GX" "$GY" 3
    sleep 0.3
    xdotool key "$@"
    sleep 0.5
}

# Drags the clock by the left mouse button, held at a point where no other
# window lies over it, until that point is at a screen point: drag_clock_to X Y.
drag_clock_to() {
    clock_point || fail "no part of the clock is free to drag it"
    # No --sync: it would wait in vain for a pointer already at the point.
    xdotool mousedown 1 sleep 0.1 mousemove $((($1 + GX) / 2)) $((($2 + GY) / 2)) sleep 0.1
    xdotool mousemove "$1" "$2" sleep 0.1 mouseup 1
    sleep 0.3
}

# The window manager's frame around a window, as window_at reports it (the
# window itself when it has none).
frame_of() {
    win=$(printf '0x%x' "$1")
    while :; do
        tree=$(xwininfo -tree -id "$win")
        parent=$(echo "$tree" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        root=$(echo "$tree" | sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p')
        [ "$parent" = "$root" ] && break
        win=$parent
    done
    printf '%d\n' "$win"
}

# Prints 0 when the first window is stacked below the second, else 1.
stacked_below() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr , '\n' |
        awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
            $0 == a { ia = NR } $0 == b { ib = NR }
            END { print (ia && ib && ia < ib) ? 0 : 1 }'
}

# Gives a window the keyboard and types keys into it: type_into WINDOW KEYS...
# A window manager busy with other windows may refuse the first request to
# activate; then the focus is set directly.
type_into() {
    win=$1; shift
    xdotool windowactivate --sync "$win" 2>/dev/null || { sleep 0.3; xdotool windowfocus --sync "$win"; }
    xdotool key "$@"
}

# Picks "Konec", the last item of the clock's menu (Up from the opened menu),
# without waiting for what follows.
pick_konec() {
    geometry "$CLOCK_WIN"
    click_at $((X + 5)) $((Y + 5)) 3
    sleep 0.3
    xdotool key Up Return
}

# The clock's message boxes: its visible windows named "Zorbel" but itself.
message_boxes() {
    xdotool search --onlyvisible --name '^Zorbel$' | grep -v "^$CLOCK_WIN\$" || true
}
