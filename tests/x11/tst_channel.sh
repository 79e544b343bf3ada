#!/bin/sh
# Another user's squat where "zorbel --settings" would meet the clock, for a
# user with no runtime folder of their own (su, runuser, no logind): whatever
# lies there, the clock starts, "--settings" brings up its settings dialog (in
# that clock, or in one it starts), and SIGTERM still ends the clock and saves.
. "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: playing another user needs root"; exit 77; }
: "${SQUATTER:?set SQUATTER to the built channel_squatter}"
other=62707:62707
chmod 755 "$work"
# The clock's temporary folder, sticky and open to all as /tmp, but the test's own.
base="$work/tmp"
fresh_temporary_folder() { rm -rf "$base"; mkdir -m 1777 "$base"; }
fresh_temporary_folder
"$SQUATTER" "$other" reach "$base" ||
    { echo "SKIP: user $other cannot reach $base: run the test from a temporary folder every user may enter"; exit 77; }
clock_in_base() { start_clock env -u XDG_RUNTIME_DIR TMPDIR="$base" "$work/zorbel" "$@"; }

SQUATTERS=""
trap 'for s in $SQUATTERS; do kill "$s" 2>/dev/null; done; stop_clock; rm -rf "$work"' EXIT
# Runs channel_squatter as the other user until it says it is in place.
squat() {
    : >"$work/squatter"
    "$SQUATTER" "$other" "$@" >"$work/squatter" &
    SQUATTERS="$SQUATTERS $!"
    await "the other user's $1 in place" grep -q ready "$work/squatter"
}
end_squatters() {
    for s in $SQUATTERS; do kill "$s" 2>/dev/null || true; wait "$s" 2>/dev/null || true; done
    SQUATTERS=""
}

# The first name the clock's socket takes in the temporary folder, as the
# other user would work it out (Qt makes a folder of its own there too).
clock_in_base
socket=$(find "$base" -type s)
stop_clock
check "the clock made its channel in the temporary folder" test -n "$socket"
name=${socket#"$base/"} name=${name%%/*}

for kind in hold listen fifo file link folder; do
    fresh_temporary_folder
    at="$base/$name"
    case $kind in
    hold) squat hold "$at" 600 ;;
    link) squat listen "$base/their-socket" && squat link "$at" "$base/their-socket" ;;
    folder) squat folder "$at" 777 ;;
    *) squat "$kind" "$at" ;;
    esac

    clock_in_base
    victim=$CLOCK_PID
    env -u XDG_RUNTIME_DIR TMPDIR="$base" "$work/zorbel" --settings 2>"$work/asker-stderr" &
    asker=$!
    check_eventually "$kind: --settings brings up a settings dialog" one_titled '^Nastavení$'
    if process_gone "$asker"; then
        wait "$asker" && status=0 || status=$?
        check "$kind: it reached the running clock and ended with code 0" test "$status" = 0
    else
        check "$kind: it started a clock of its own" test "$(xdotool search --onlyvisible --name '^Zorbel$' | wc -l)" = 2
        check "$kind: which says once why it has no channel" \
            test "$(grep -c 'cannot reach this clock' "$work/asker-stderr")" = 1
        CLOCK_PID=$asker
        kill -TERM "$CLOCK_PID"
        wait_for_exit
        check "$kind: that clock ends on SIGTERM with code 0" test "$CLOCK_EXIT" = 0
    fi

    rm -f "$INI"
    CLOCK_PID=$victim
    kill -TERM "$CLOCK_PID"
    wait_for_exit
    check "$kind: the clock ends on SIGTERM with code 0" test "$CLOCK_EXIT" = 0
    check "$kind: and saves" test -n "$(ini_value velikost)"
    end_squatters
done
