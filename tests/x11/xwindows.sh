# Windows, the pointer and pixels on the X server in DISPLAY, for any program
# under test (the clock here, or the Windows build under Wine). Sourced after
# checks.sh; needs xdotool, xwininfo, xprop and ImageMagick. A helper that
# answers prints its answer and sets nothing (its body runs in a subshell);
# places and sizes are in screen pixels, a rectangle is "X Y W H".

# Prints a window's rectangle on the screen: "X Y W H".
geometry() (
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { if (w == "") exit 1; print x, y, w, h }'
)
# Prints a window's top-left on the screen, "X Y", or its width.
position() ( g=$(geometry "$1") && set -- $g && echo "$1 $2" )
width() ( g=$(geometry "$1") && set -- $g && echo "$3" )
# Prints the screen point at DX, DY from a window's top-left: "X Y".
point_in() ( # point_in WINDOW DX DY
    g=$(geometry "$1") && set -- $g "$2" "$3" && echo "$(($1 + $5)) $(($2 + $6))"
)
# Prints the middle of a window on the screen: "X Y".
middle_of() ( g=$(geometry "$1") && set -- $g && echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))" )

# Prints a window's outer rectangle, with the frame the window manager put
# around it: "X Y W H".
frame_geometry() (
    g=$(geometry "$1") || return 1
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    set -- $g
    left=${extents%%,*} rest=${extents#*,}
    right=${rest%%,*} rest=${rest#*,}
    top=${rest%%,*} bottom=${rest#*,}
    echo "$(($1 - left)) $(($2 - top)) $(($3 + left + right)) $(($4 + top + bottom))"
)

# Whether a rectangle holds a point: rect_holds "X Y W H" PX PY.
rect_holds() (
    set -- $1 "$2" "$3"
    [ "$5" -ge "$1" ] && [ "$5" -lt $(($1 + $3)) ] && [ "$6" -ge "$2" ] && [ "$6" -lt $(($2 + $4)) ]
)
# Whether the first rectangle lies wholly within the second, or (with "start")
# only starts there: rect_within "X Y W H" "X Y W H" [start].
rect_within() (
    inner=$1 outer=$2 only_start=${3:-}
    set -- $inner
    rect_holds "$outer" "$1" "$2" || return 1
    [ "$only_start" != start ] || return 0
    set -- $inner $outer
    [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ]
)

# The window manager's frame around a window, as window_at reports it (the
# window itself when it has none).
frame_of() (
    win=$(printf '0x%x' "$1")
    while :; do
        tree=$(xwininfo -tree -id "$win")
        parent=$(echo "$tree" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        root=$(echo "$tree" | sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p')
        [ "$parent" = "$root" ] && break
        win=$parent
    done
    printf '%d\n' "$win"
)

# Whether the first window is stacked below the second.
stacked_below() (
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr , '\n' |
        awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
            $0 == a { ia = NR } $0 == b { ib = NR }
            END { exit !(ia && ib && ia < ib) }'
)

# Prints the first visible window whose title matches a pattern; false when
# none does.
titled() ( # titled PATTERN
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && echo "$found"
)
# Waits for a visible window whose title matches a pattern and prints its id;
# false when none shows, after telling what the display had instead.
shown_window() ( # shown_window PATTERN
    wait_until "$WAIT_SECONDS" titled "$1" && return 0
    describe_display "$1" >&2
    return 1
)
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
none_titled() { ! titled "$1" >/dev/null; }
one_titled() { [ "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)" = 1 ]; }
# Prints a visible window of a class that is none of those listed (one a
# line): what opened since they were listed. False when there is none.
new_window_of() ( # new_window_of CLASS LISTED
    found=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | grep -vxF "$2" | head -n1 || true)
    [ -n "$found" ] && echo "$found"
)
# True when a window is not on the screen: unmapped, or gone.
hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
shown() { ! hidden "$1"; }

# Waits until a window's place has held for 0.3 s: the window manager may still
# be placing it, and a busy one takes a while.
wait_still() { # wait_still WINDOW
    await "window $1 coming to rest" place_held "$1"
}
# Its state from one call to the next is in _place and _since, which
# wait_until's subshell keeps for the one wait.
place_held() {
    _now=$(xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Absolute upper-left \(.\): *\(.*\)/\1\2/p')
    _at=$(date +%s%N)
    [ "$_now" = "${_place:-}" ] || _place=$_now _since=$_at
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

# Prints the window under the mouse pointer at a screen point.
window_at() (
    point_to "$1" "$2"
    xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
)

# Gives a window the keyboard and types keys into it: type_into WINDOW KEYS...
type_into() {
    await "the keyboard in window $1" takes_keyboard "$1"
    shift
    xdotool key "$@"
}
# Asks for the keyboard for a window; true once it has it. A window manager busy
# with other windows may refuse to activate it; then the focus is set directly.
takes_keyboard() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# The numbers of rectangles in a window's bounding and input shapes: "B I"
# (one each for a window that is not shaped).
shape_counts() { # shape_counts WIN
    /usr/bin/python3 -c 'import sys
from Xlib import display
from Xlib.ext import shape
w = display.Display().create_resource_object("window", int(sys.argv[1]))
print(len(w.shape_get_rectangles(shape.SK.Bounding).rectangles), len(w.shape_get_rectangles(shape.SK.Input).rectangles))' "$1"
}

# Shows a desktop of one colour (RRGGBB) over the whole screen, as a window at
# the bottom (a compositor draws the root window's own background as it likes),
# and returns once it is shown; stop_desktop closes it.
show_desktop() { # show_desktop COLOUR
    convert -size "$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')" \
        "xc:#$1" "$work/desktop.png"
    display -geometry +0+0 "$work/desktop.png" &
    echo $! >"$work/desktop.pid"
    await "the desktop's window" sh -c 'xdotool search --onlyvisible --class display >/dev/null 2>&1'
}
stop_desktop() {
    [ -f "$work/desktop.pid" ] && kill "$(cat "$work/desktop.pid")" 2>/dev/null
    rm -f "$work/desktop.pid"
}

# Saves the whole screen as $work/NAME.ppm (NAME "screen" unless given), which
# pixels reads, and prints the file's path. The next shot of that name takes
# its place.
screenshot() ( # screenshot [NAME]
    shot="$work/${1:-screen}.ppm"
    import -window root -depth 8 "$shot.new.ppm" && mv "$shot.new.ppm" "$shot"
    echo "$shot"
)

# Prints a screen point well inside a stroke of the digits, of a colour, in a
# screenshot: looked for in the first quarter of the window, the hour's first
# digit (a seconds digit may change shape at the next tick, before the mouse
# gets there). False when there is none.
digit_point() ( # digit_point SHOT COLOUR WINDOW
    g=$(geometry "$3") || return 1
    set -- "$1" "$2" $g
    pixels stroke "$1" "$2" "$3" "$4" $(($5 / 4)) "$6"
)
