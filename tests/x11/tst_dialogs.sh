#!/bin/sh
# The settings dialog and the about box, opened from the clock's menu.
. "$(dirname "$0")/lib.sh"

narrower_than_seventy_percent() { [ $(($(width "$CLOCK_WIN") * 10)) -lt $(($1 * 7)) ]; }

# In a corner, clear of the dialogs, which open in the middle and stay above it.
write_ini Left=2 Top=2
start_clock
wide=$(width "$CLOCK_WIN")

open_menu_item Down Return # "Nastavení..."
dialog=$(shown_window '^Nastaven' || true)
check "\"Nastavení...\" opens the settings dialog" test -n "$dialog"
# The format box has the focus; "2:34" is two below the stored "2:34:56". Alt+O is OK.
type_into "$dialog" Down Down alt+o
# The next tick shows it; a loaded machine (a sanitizer build beside other
# tests) may take a little longer than the second.
check_eventually "at the next tick the clock shows hours and minutes only" narrower_than_seventy_percent "$wide"
check "the dialog wrote the live seconds key" grep -aq "$(printf 'Vte\370iny=0')" "$INI"
check "the dialog closed" none_titled '^Nastaven'

# The window manager offers to close it (the Motif hints' functions hold
# close, 0x20), and closing it that way is "Storno": the choice is dropped.
open_menu_item Down Return
dialog=$(shown_window '^Nastaven' || true)
functions=$(xprop -id "$dialog" _MOTIF_WM_HINTS | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p')
check "the settings dialog has a close button" test $((functions & 0x20)) -ne 0
type_into "$dialog" Up Up # "2:34:56", which would store seconds again
xdotool key alt+F4
check_eventually "closing it hides it" none_titled '^Nastaven'
check "and keeps the chosen format from reaching the file" grep -aq "$(printf 'Vte\370iny=0')" "$INI"
check "the clock kept running" kill -0 "$CLOCK_PID"

# Escape is "Storno"; Enter in the format box is OK.
open_menu_item Down Return
dialog=$(shown_window '^Nastaven' || true)
type_into "$dialog" Up Up Escape
check_eventually "Escape closes the settings dialog" none_titled '^Nastaven'
check "as Storno: the chosen format does not reach the file" grep -aq "$(printf 'Vte\370iny=0')" "$INI"
open_menu_item Down Return
dialog=$(shown_window '^Nastaven' || true)
type_into "$dialog" Up Up Return
check_eventually "Enter in the format box closes the settings dialog" none_titled '^Nastaven'
check "as OK: the chosen format reaches the file" grep -aq "$(printf 'Vte\370iny=1')" "$INI"

open_menu_item Up Up Return # "O aplikaci..."
check_eventually "\"O aplikaci...\" opens the about box" one_titled '^O aplikaci$'
open_menu_item Up Up Return
# Nothing shows when the menu item does what it should: a second box, were one
# made, would be on the screen by then.
sleep 0.5
check "a second \"O aplikaci...\" leaves one box" one_titled '^O aplikaci$'
check "the clock kept running" kill -0 "$CLOCK_PID"
