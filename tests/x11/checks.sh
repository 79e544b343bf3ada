# What every test script shares, on an X server, on Wayland or neither:
# reporting checks and failures, waiting for a condition rather than for a
# fixed time (a machine busy with builds is slow by any fixed amount), the
# clock's settings file and process, and the pixels of screenshots. POSIX sh;
# sourced. A helper prints what it finds; the few that must keep state in this
# shell say which variable they set (CLOCK_PID, CLOCK_WIN, CLOCK_EXIT).

# How long a wait may take before the test fails, in whole seconds: ample for a
# loaded machine, short enough that a hang shows.
: "${WAIT_SECONDS:=30}"

# A failure says what the clock was doing: still running or ended, and what it
# printed (a crash under the sanitizers tells its story there).
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${CLOCK_PID:-}" ]; then
        if process_gone "$CLOCK_PID"; then echo "  the clock had ended" >&2; else echo "  the clock was running" >&2; fi
    fi
    if [ -s "${work:-/nonexistent}/stderr" ]; then
        echo "  its messages:" >&2
        tail -n 40 "$work/stderr" | sed 's/^/  | /' >&2
    fi
    exit 1
}
contains() { case "$1" in *"$2"*) return 0 ;; esac; return 1; }
not() { ! "$@"; } # for check and the waits, which take a command, not a "!"
# A check's command answers by its status: what it prints is dropped.
check() { # check DESCRIPTION COMMAND...
    _what=$1; shift
    "$@" >/dev/null || fail "$_what"
    echo "ok - $_what"
}

# Runs COMMAND every 0.1 s until it succeeds, for at most SECONDS (whole ones):
# true when it did. The tries run in a subshell, so a wait sets nothing here and
# waits may nest; a command that answers prints its answer once it succeeds, so
# x=$(wait_until 5 titled ...) holds the last try's answer alone.
wait_until() ( # wait_until SECONDS COMMAND...
    deadline=$(($(date +%s) + $1)); shift
    until "$@"; do
        [ "$(date +%s)" -le "$deadline" ] || return 1
        sleep 0.1 # the polling interval: often enough, and light on a busy machine
    done
)

# Waits for what a step brings about; fails, naming it, when it does not come.
await() { # await WHAT COMMAND...
    _awaited=$1; shift
    wait_until "$WAIT_SECONDS" "$@" || fail "$_awaited: still not so after $WAIT_SECONDS s"
}

# A check of something that takes a moment to come about: it passes as soon as
# it holds, and fails when it does not within the wait.
check_eventually() { # check_eventually DESCRIPTION COMMAND...
    await "$@" >/dev/null
    echo "ok - $1"
}

# What the window tests ask of a screenshot (a binary PPM), answered by
# pixels.py beside this file (which says what each question prints); the
# caller names this folder in TESTS_X11.
pixels() { python3 "${TESTS_X11:?name the folder of checks.sh in TESTS_X11}/pixels.py" "$@"; }

# True when a process has ended: gone, or a zombie that its parent (this shell,
# when the test started it) has not waited for yet.
process_gone() {
    kill -0 "$1" 2>/dev/null || return 0
    [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = Z ]
}

# The folder name of this machine's libraries under /usr/lib (x86_64-linux-gnu
# on amd64), from whichever of Debian's tools is installed.
multiarch() {
    dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch 2>/dev/null ||
        fail "neither dpkg-architecture (dpkg-dev) nor gcc names the multiarch folder"
}

# The clock's settings file and process, whichever display it is on. The
# caller sets INI, SECTION, CLOCK_PID and work.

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

# Prints the place stored in the section $SECTION: "LEFT TOP".
stored_place() { echo "$(ini_value Left) $(ini_value Top)"; }
# A stored place is a share in percent of the screen's width or height. Prints
# the pixel a share comes to, as the clock computes it (truncated), and the
# share a pixel is stored as: percent_to_px PERCENT EXTENT, px_to_percent PX EXTENT.
percent_to_px() { awk -v p="$1" -v e="$2" 'BEGIN { printf "%d", e * p / 100 }'; }
px_to_percent() { awk -v x="$1" -v e="$2" 'BEGIN { printf "%.10g", x * 100 / e }'; }

# Asks the clock to end; one that does not within the wait (a failing test may
# leave it waiting for an answer) is killed.
stop_clock() {
    [ -n "$CLOCK_PID" ] || return 0
    kill "$CLOCK_PID" 2>/dev/null || true
    wait_until "$WAIT_SECONDS" process_gone "$CLOCK_PID" || kill -9 "$CLOCK_PID" 2>/dev/null || true
    wait "$CLOCK_PID" 2>/dev/null || true
    CLOCK_PID=""
}

# Waits for the clock to end and sets CLOCK_EXIT to its exit code ("running" if
# it did not end); a clock that failed has its messages shown. Not for $(...):
# only this shell can wait for it.
wait_for_exit() {
    if ! wait_until "$WAIT_SECONDS" process_gone "$CLOCK_PID"; then CLOCK_EXIT=running; return; fi
    CLOCK_EXIT=0
    wait "$CLOCK_PID" || CLOCK_EXIT=$?
    CLOCK_PID=""
    [ "$CLOCK_EXIT" = 0 ] || cat "$work/stderr" >&2
}
