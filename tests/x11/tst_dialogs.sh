#!/bin/sh
# The settings dialog and the about box, opened from the clock's menu.
. "$(dirname "$0")/lib.sh"

visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

# In a corner, clear of the dialogs, which open in the middle and stay above it.
write_ini Left=2 Top=2
start_clock
geometry "$CLOCK_WIN"
wide=$W

open_menu_item Down Return # "Nastavení..."
dialog=$(xdotool search --onlyvisible --name '^Nastaven' | head -n1 || true)
check "\"Nastavení...\" opens the settings dialog" test -n "$dialog"
# The format box has the focus; "2:34" is two below the stored "2:34:56". Alt+O is OK.
type_into "$dialog" Down Down alt+o
# The next tick shows it; a loaded machine (a sanitizer build beside other
# tests) may take a little longer than the second.
for _ in $(seq 50); do
    geometry "$CLOCK_WIN"
    [ $((W * 10)) -lt $((wide * 7)) ] && break
    sleep 0.05
done
check "at the next tick the clock shows hours and minutes only" test $((W * 10)) -lt $((wide * 7))
check "the dialog wrote the live seconds key" grep -aq "$(printf 'Vte\370iny=0')" "$INI"
check "the dialog closed" test "$(visible_named '^Nastaven')" = 0

# The window manager offers to close it (the Motif hints' functions hold
# close, 0x20), and closing it that way is "Storno": the choice is dropped.
open_menu_item Down Return
dialog=$(xdotool search --onlyvisible --name '^Nastaven' | head -n1 || true)
functions=$(xprop -id "$dialog" _MOTIF_WM_HINTS | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p')
check "the settings dialog has a close button" test $((functions & 0x20)) -ne 0
type_into "$dialog" Up Up # "2:34:56", which would store seconds again
xdotool key alt+F4
sleep 1.3
check "closing it hides it" test "$(visible_named '^Nastaven')" = 0
check "and keeps the chosen format from reaching the file" grep -aq "$(printf 'Vte\370iny=0')" "$INI"
check "the clock kept running" kill -0 "$CLOCK_PID"

open_menu_item Up Up Return # "O aplikaci..."
check "\"O aplikaci...\" opens the about box" test "$(visible_named '^O aplikaci$')" = 1
open_menu_item Up Up Return
check "a second \"O aplikaci...\" leaves one box" test "$(visible_named '^O aplikaci$')" = 1
check "the clock kept running" kill -0 "$CLOCK_PID"
