#!/bin/sh
# The options that keep the clock out of the mouse's way. Letting the mouse
# through, a click on a digit reaches the window beneath, whatever the clock's
# face (opaque, cut to its digits, or blended by a compositor); without it the
# clock takes the click. A locked clock stays put under a drag, while its menu
# and keys still work. Neither option is written until it is changed.
. "$(dirname "$0")/lib.sh"

# A window beneath the clock that reports the clicks it gets.
xev -geometry 700x500+0+0 -name beneath -event button >"$work/beneath.log" 2>&1 &
BENEATH_PID=$!
trap 'kill $BENEATH_PID ${COMPOSITOR_PID:-} 2>/dev/null; stop_clock; rm -rf "$work"' EXIT
await "the window beneath" shown_window '^beneath$' >/dev/null
clicks_beneath() { grep -c ButtonPress "$work/beneath.log" || true; }

# Prints a point inside a stroke of the (black) digits: "X Y".
on_a_digit() { digit_point "$(screenshot)" 000000 "$CLOCK_WIN"; }
clicked_beneath_since() { [ "$(clicks_beneath)" -gt "$1" ]; } # clicked_beneath_since COUNT

# Clicks a digit; true when the window beneath got the click.
click_digit_reaches_beneath() {
    set -- "$(clicks_beneath)" "$(await "a point on a digit" on_a_digit)"
    [ -n "$2" ] || exit 1 # await has said why
    click_at $2 1
    # The click reaches one window or the other at once; the clock showing its
    # menu or moving would be the other's answer, so wait for the log to settle.
    wait_until 2 clicked_beneath_since "$1"
}

for face in opaque cut-out composited; do
    case $face in
    opaque) look=transparent=0 ;;
    *) look=transparent=1 ;;
    esac
    if [ "$face" = composited ]; then
        xcompmgr -c >/dev/null 2>&1 &
        COMPOSITOR_PID=$!
        await "a compositor" compositing
    fi
    write_ini "$look" "propoustet mys=0" Left=2 Top=2
    start_clock
    check "$face: without the option the clock takes a click on a digit" not click_digit_reaches_beneath
    stop_clock

    write_ini "$look" "propoustet mys=1" Left=2 Top=2
    start_clock
    check "$face: letting the mouse through, a click on a digit reaches the window beneath" click_digit_reaches_beneath
    stop_clock
done
kill "$COMPOSITOR_PID"; COMPOSITOR_PID=""

write_ini "zamknout polohu=1" Left=30 Top=30
start_clock
set -- $(geometry "$CLOCK_WIN")
drag_clock_by 100 80
# Nothing to wait for when the clock is right: the drag's moves have all been
# taken by the server, and a clock that followed them would stand elsewhere by now.
sleep 1.1
check "locked, a left drag moves nothing" clock_at "$1" "$2"
click_at $(point_in "$CLOCK_WIN" 5 5) 1
xdotool key Page_Up Page_Up
check_eventually "locked, Page Up still makes the clock larger" clock_wider_than "$3"
konec
check "and the save keeps the option" test "$(ini_value 'zamknout polohu')" = 1
check "and leaves the other one out" test -z "$(ini_value 'propoustet mys')"

write_ini Left=30 Top=30
start_clock
konec
check "a save by a user who never set the options writes none of them" \
    sh -c "! grep -q 'propoustet mys\|zamknout polohu\|skryt nad celou obrazovkou\|obrys cislic' '$INI'"

# The way back to a clock that takes no clicks: "zorbel --settings" opens the
# settings of the clock this user runs on this file, and starts one with them
# when none runs.
write_ini "propoustet mys=1" Left=30 Top=30
start_clock
"$work/zorbel" --settings 2>>"$work/stderr" &
asker=$!
check_eventually "--settings opens the running clock's settings dialog" one_titled '^Nastavení$'
check_eventually "and ends at once" process_gone "$asker"
wait "$asker"
check "with code 0" test "$?" = 0
check "no second clock was started" one_titled '^Zorbel$'
stop_clock
await "the dialog gone with its clock" none_titled '^Nastavení$'
start_clock "$work/zorbel" --settings
check_eventually "with no clock running, --settings starts one with its dialog open" one_titled '^Nastavení$'
stop_clock

# A second start on the same settings file hands over to the running clock as
# --settings does; a copy elsewhere has a file of its own and is another clock.
start_clock
"$work/zorbel" 2>>"$work/stderr" &
second=$!
check_eventually "a second start opens the running clock's settings dialog" one_titled '^Nastavení$'
check_eventually "and ends at once" process_gone "$second"
wait "$second"
check "with code 0" test "$?" = 0
check "no second clock was started" one_titled '^Zorbel$'
mkdir "$work/elsewhere"
cp "$work/zorbel" "$work/elsewhere/zorbel"
"$work/elsewhere/zorbel" 2>>"$work/stderr" &
other=$!
two_clocks() { [ "$(xdotool search --onlyvisible --name '^Zorbel$' 2>/dev/null | wc -l)" = 2 ]; }
check_eventually "a copy with a settings file of its own starts a clock of its own" two_clocks
kill "$other"
wait "$other" || true
stop_clock
await "the dialog gone with its clock" none_titled '^Nastavení$'

# Under a tray host (wmdocker, an XEmbed tray), a clock that lets the mouse
# through carries its menu in the tray; one that takes the mouse has no icon.
wmdocker >/dev/null 2>&1 &
TRAY_PID=$!
trap 'kill $BENEATH_PID $TRAY_PID ${COMPOSITOR_PID:-} 2>/dev/null; stop_clock; rm -rf "$work"' EXIT
TRAY=$(shown_window '^Docker$') || fail "the tray host did not start"
clock_in_tray() { xwininfo -children -id "$TRAY" | grep -q '"Zorbel"'; }
write_ini "propoustet mys=0"
start_clock
sleep 1 # nothing to wait for when the clock is right: no icon comes
check "taking the mouse, the clock has no tray icon" sh -c "! xwininfo -children -id $TRAY | grep -q '\"Zorbel\"'"
stop_clock
write_ini "propoustet mys=1"
start_clock
check_eventually "letting the mouse through, the clock's icon is in the tray" clock_in_tray
icon=$(xwininfo -children -id "$TRAY" | awk '/"Zorbel"/ { print $1; exit }')
before=$(xdotool search --onlyvisible --class zorbel)
click_at $(middle_of "$icon") 3
check_eventually "a right click on the icon opens the clock's menu" new_window_of zorbel "$before"
choose_with "$(new_window_of zorbel "$before")" Up Return # "Konec", the last item
wait_for_exit
check "and its \"Konec\" ends the clock with code 0" test "$CLOCK_EXIT" = 0
