#!/bin/sh
# The clock as a desktop has it: on every workspace, with the keyboard from the
# start, its place kept at every scale, no right-button gesture that runs a menu
# item, and a clear word when there is no display at all.
. "$(dirname "$0")/lib.sh"

clock_right_of() ( set -- "$1" $(position "$CLOCK_WIN") && [ "$2" -gt "$1" ] )
asks_for_workspace() { xdotool set_desktop "$1" 2>/dev/null; }

start_clock
check "the clock has the keyboard from the start" test "$(xdotool getwindowfocus)" = "$CLOCK_WIN"
set -- $(geometry "$CLOCK_WIN")
xdotool key Page_Up
check_eventually "Page Up works without a first click" clock_wider_than "$3"

# A right press, a drag down over where the menu would have opened, a release.
release_x=$(($1 + 30)) release_y=$(($2 + 80))
xdotool mousemove --sync $(($1 + 10)) $(($2 + 10)) mousedown 3
xdotool mousemove --sync $(($1 + 30)) $(($2 + 40))
# Held still before the release: a menu wrongly opened by the press would be on
# the screen by then, under the pointer, and the release would run its item.
xdotool mousemove --sync $release_x $release_y sleep 0.3 mouseup 3
menu=$(wait_until "$WAIT_SECONDS" new_window_of zorbel "$CLOCK_WIN" || true)
check "a right drag runs no menu item" kill -0 "$CLOCK_PID"
check "the release opens the menu" test -n "$menu"
check "... where the button was let go" test "$(position "$menu")" = "$release_x $release_y"
choose_with "$menu" Escape
check_desktop_clock_hints "the window manager"
# xdotool reads the window manager's _NET_SUPPORTED first, and on a busy
# machine that read now and then comes back without it: ask again.
await "xdotool asking for workspace 1" asks_for_workspace 1
check_eventually "the workspace switched" sh -c "xprop -root _NET_CURRENT_DESKTOP | grep -q '= 1\$'"
check "switching workspace does not hide it" test -n "$(xdotool search --onlyvisible --name '^Zorbel$')"
stop_clock

# One coordinate system for the load and the save at every scale: a start and
# "Konec" without a move stores what was read; a drag comes back after a restart.
for scale in 1 1.5 2 dpi192; do
    if [ "$scale" = dpi192 ]; then
        echo 'Xft.dpi: 192' | xrdb -merge
        unset QT_SCALE_FACTOR
    else
        export QT_SCALE_FACTOR=$scale
    fi
    write_ini Left=25 Top=30
    start_clock
    konec
    check "scale $scale: an unmoved clock stores what it read" test "$(ini_value Left),$(ini_value Top)" = "25,30"
    start_clock
    # From 256 (Left=25 of 1024): only the drag's last step takes the clock
    # that far right.
    drag_clock_by 300 401
    check_eventually "scale $scale: the drag moved the clock" clock_right_of 500
    wait_still "$CLOCK_WIN"
    dragged=$(position "$CLOCK_WIN")
    konec
    start_clock
    restarted=$(position "$CLOCK_WIN")
    # A fractional scale rounds each position to whole pixels both ways.
    check "scale $scale: a drag survives a restart ($dragged -> $restarted)" \
        within_a_pixel $restarted $dragged
    stop_clock
done
unset QT_SCALE_FACTOR

out=$(env -u DISPLAY "$work/zorbel" 2>&1) && code=0 || code=$?
check "without DISPLAY the program says so and fails ($code: $out)" \
    sh -c "[ $code = 1 ] && [ \"\$(printf '%s\n' '$out' | wc -l)\" = 1 ]"
out=$(env -u DISPLAY WAYLAND_DISPLAY=wayland-0 "$work/zorbel" 2>&1) && code=0 || code=$?
check "under Wayland without Xwayland too, in one line ($code: $out)" \
    sh -c "[ $code = 1 ] && [ \"\$(printf '%s\n' '$out' | wc -l)\" = 1 ] && printf '%s' '$out' | grep -q Xwayland"
out=$(DISPLAY=:4321 "$work/zorbel" 2>&1) && code=0 || code=$?
check "an unreachable display is named ($code: $out)" \
    sh -c "[ $code = 1 ] && printf '%s' '$out' | grep -q '\":4321\"'"
