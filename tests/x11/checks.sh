# What every test script shares, on an X server or not: reporting checks and
# failures, and waiting for a condition rather than for a fixed time (a machine
# busy with builds is slow by any fixed amount). POSIX sh; sourced.

# How long a wait may take before the test fails, in whole seconds: ample for a
# loaded machine, short enough that a hang shows.
: "${WAIT_SECONDS:=30}"

fail() { echo "FAIL: $*" >&2; exit 1; }
contains() { case "$1" in *"$2"*) return 0 ;; esac; return 1; }
check() { # check DESCRIPTION COMMAND...
    what=$1; shift
    "$@" || fail "$what"
    echo "ok - $what"
}

# Runs COMMAND every 0.1 s until it succeeds, for at most SECONDS (whole ones):
# true when it did. It runs in this shell, so what it sets stays set.
wait_until() { # wait_until SECONDS COMMAND...
    _deadline=$(($(date +%s) + $1)); shift
    until "$@"; do
        [ "$(date +%s)" -le "$_deadline" ] || return 1
        sleep 0.1 # the polling interval: often enough, and light on a busy machine
    done
}

# Waits for what a step brings about; fails, naming it, when it does not come.
await() { # await WHAT COMMAND...
    _awaited=$1; shift
    wait_until "$WAIT_SECONDS" "$@" || fail "$_awaited: still not so after $WAIT_SECONDS s"
}

# A check of something that takes a moment to come about: it passes as soon as
# it holds, and fails when it does not within the wait.
check_eventually() { # check_eventually DESCRIPTION COMMAND...
    await "$@"
    echo "ok - $1"
}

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
