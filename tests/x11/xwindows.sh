# Windows, the pointer and pixels on the X server in DISPLAY, for any program
# under test (the clock here, or the Windows build under Wine). Sourced after
# checks.sh; needs xdotool, xwininfo, xprop and ImageMagick.

# Sets X, Y, W, H to a window's position on the screen and its size.
geometry() {
    eval "$(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {print "X=" $4}
        /Absolute upper-left Y/ {print "Y=" $4}
        /Width:/ {print "W=" $2}
        /Height:/ {print "H=" $2}')"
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

# Sets SHOWN to the first visible window whose title matches a pattern.
titled() { # titled PATTERN
    SHOWN=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$SHOWN" ]
}
# Waits for a visible window whose title matches a pattern and prints its id;
# false when none shows, after telling what the display had instead.
shown_window() { # shown_window PATTERN
    wait_until "$WAIT_SECONDS" titled "$1" && echo "$SHOWN" && return 0
    describe_display "$1" >&2
    return 1
}
# What a test that waited in vain needs to know: the windows there are, mapped
# or not, and how busy the machine was.
describe_display() { # describe_display PATTERN
    echo "no visible window matched '$1'; windows so far matching it, mapped or not:"
    for w in $(xdotool search --name "$1" 2>/dev/null); do
        echo "  $w $(xwininfo -id "$w" 2>/dev/null | grep 'Map State')"
    done
    echo "the window manager's windows:"; wmctrl -lpG 2>&1 | sed 's/^/  /'
    echo "load: $(cat /proc/loadavg)"
}
# Whether no visible window, or just one, has a title that matches a pattern.
none_titled() { ! titled "$1"; }
one_titled() { [ "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)" = 1 ]; }
# Sets NEW to a visible window of a class that is none of those listed (one a
# line): what opened since they were listed.
new_window_of() { # new_window_of CLASS LISTED
    NEW=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | grep -vxF "$2" | head -n1 || true)
    [ -n "$NEW" ]
}
# True when a window is not on the screen: unmapped, or gone.
hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Waits until a window's place has held for 0.3 s: the window manager may still
# be placing it, and a busy one takes a while.
wait_still() { # wait_still WINDOW
    _place="" _since=0
    await "window $1 coming to rest" place_held "$1"
}
place_held() {
    _now=$(xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Absolute upper-left \(.\): *\(.*\)/\1\2/p')
    _at=$(date +%s%N)
    [ "$_now" = "$_place" ] || _place=$_now _since=$_at
    [ -n "$_now" ] && [ $((_at - _since)) -ge 300000000 ]
}

# Moves the pointer to a screen point and waits until the server has it there.
# (mousemove --sync would wait in vain when the pointer is there already.)
point_to() { # point_to X Y
    xdotool mousemove "$1" "$2"
    await "the pointer at $1,$2" pointer_at "$1" "$2"
}
pointer_at() { [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$1 y:$2" ]; }

# Clicks a mouse button at a screen point: click_at X Y BUTTON.
click_at() {
    point_to "$1" "$2"
    xdotool click "$3"
}

# The window under the mouse pointer at a screen point.
window_at() {
    point_to "$1" "$2"
    xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
}

# Gives a window the keyboard and types keys into it: type_into WINDOW KEYS...
type_into() {
    win=$1; shift
    await "the keyboard in window $win" takes_keyboard "$win"
    xdotool key "$@"
}
# Asks for the keyboard for a window; true once it has it. A window manager busy
# with other windows may refuse to activate it; then the focus is set directly.
takes_keyboard() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Saves the whole screen into $work and prints the file's path.
screenshot() {
    shot="$work/screen-$(date +%s%N).png"
    import -window root "$shot"
    echo "$shot"
}

# A screen point well inside a stroke of the digits: the middle of the first
# run of eight pixels of the digits' colour ("R,G,B") in a row, in SHOT. It is
# looked for in the first quarter of the clock (geometry in X, Y, W, H), the
# hour's first digit: a seconds digit may change shape at the next tick, before
# the mouse gets there.
digit_point() { # digit_point SHOT COLOUR
    convert "$1" -crop "$((W / 4))x${H}+$X+$Y" +repage -depth 8 txt:- |
        awk -F'[,: ]+' -v want="($2)" '
            !index($0, want) { run = 0; next }
            { if ($2 != row || $1 != last + 1) { run = 0; row = $2 } last = $1; run++ }
            run == 8 { print $1 - 4, $2; exit }' |
        { read -r dx dy && echo "$((X + dx)) $((Y + dy))"; }
}

# Prints the pixel colours of a screen region as "R,G,B" lines with their counts.
colours_in() { # colours_in SHOT X Y W H
    convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info:- |
        sed -E 's/^ *([0-9]+): \( *([0-9]+), *([0-9]+), *([0-9]+).*/\1 \2,\3,\4/'
}
