#!/bin/sh
# A copy installed where its users may not write: each user's settings go to a
# file of their own, which starts from the administrator's file beside the
# executable and leaves it as it is; "Konec" never traps the user.
. "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: setting up a folder that another user may not write needs root"; exit 77; }
xhost +si:localuser:nobody >/dev/null

# The installed copy: a folder only root may change, with a preset for everyone.
chmod 755 "$work"
bin="$work/prefix/bin"
mkdir -p "$bin"
cp "$work/zorbel" "$bin/zorbel"
printf '; preset for every user\r\n[eva]\r\nvelikost=60\r\nLeft=5\r\n' >"$work/others"
printf '[nobody]\r\nvelikost=80\r\nLeft=25\r\nTop=12.5\r\nItalic=true\r\n' >"$work/nobodys"
cat "$work/others" "$work/nobodys" >"$bin/zorbel.INI"
chmod 644 "$bin/zorbel.INI"
cp -p "$bin/zorbel.INI" "$work/preset"

# A user with nothing but a home folder of their own.
home="$work/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
chown -R nobody:nogroup "$home"
as_nobody() { # as_nobody [NAME=VALUE...]: starts the installed clock as nobody
    start_clock setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$home/run" "$@" "$bin/zorbel"
}
INI="$home/.config/zorbel/zorbel.INI"
SECTION=nobody

# The preset's place on the 1024 x 768 screen, and 300, 400 from there.
preset_at="$(percent_to_px 25 1024) $(percent_to_px 12.5 768)"
set -- $preset_at
dragged="$(($1 + 300)) $(($2 + 400))"
as_nobody
check "the preset's position applies" test "$(position "$CLOCK_WIN")" = "$preset_at"
check "no file of the user's own is made at start" test ! -e "$home/.config"

drag_clock_by 300 400
await "the clock dragged to $dragged" clock_at $dragged
konec
check "\"Konec\" ends the program with code 0, no message waiting" test "$CLOCK_EXIT" = 0
check "the user's own file was made, theirs" test "$(stat -c %U "$INI" 2>/dev/null)" = nobody
check "it keeps the preset's other sections byte for byte" cmp -s -n "$(wc -c <"$work/others")" "$work/others" "$INI"
check "and the preset's keys of this user" test "$(ini_value velikost),$(ini_value Italic)" = "80,true"
check "with the saved ones" test "$(ini_value Bold),$(ini_value vteriny),$(ini_value Left)" = "false,1,$(px_to_percent "${dragged% *}" 1024)"
check "the preset is unchanged" cmp -s "$bin/zorbel.INI" "$work/preset"

as_nobody
check "the next start reads the user's own file" test "$(position "$CLOCK_WIN")" = "$dragged"
stop_clock

# Nowhere of the user's own can be made: "Konec" says so once, then ends.
mkdir -m 555 "$work/locked"
chown nobody "$work/locked"
as_nobody XDG_CONFIG_HOME="$work/locked/config"
check "the preset applies here too" test "$(position "$CLOCK_WIN")" = "$preset_at"
pick_konec
boxes=$(await_message_box)
check "the refused save shows one message" test "$(echo "$boxes" | grep -c .)" = 1
type_into "$boxes" Return
wait_for_exit
check "once it is answered the program ends with code 0" test "$CLOCK_EXIT" = 0
check "nothing was made in the locked folder" test -z "$(ls -A "$work/locked")"
check "the preset is still unchanged" cmp -s "$bin/zorbel.INI" "$work/preset"
