#!/bin/sh
# Root started with a user's environment kept (sudo -E, su -m): the libraries the
# clock loads leave nothing of root's in the user's home, and root talks to no
# session bus of the user's. SESSION_BUS=none names no bus, so D-Bus starts one
# (dbus-launch, of dbus-x11) and keeps a file about it under HOME; SESSION_BUS=users
# names the user's bus, which root must not call.
. "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: playing root with a user's environment needs root"; exit 77; }
case ${SESSION_BUS:?set SESSION_BUS to none or users} in
none)
    [ -x /usr/bin/dbus-launch ] ||
        { echo "SKIP: dbus-launch (Debian's dbus-x11) is not installed, so no bus is started"; exit 77; } ;;
users) ;;
*) fail "SESSION_BUS=$SESSION_BUS: none or users" ;;
esac

# A fresh user, as useradd makes one, with a runtime folder of their own.
user=zenv_user
listener=""
stop_listener() {
    [ -n "$listener" ] || return 0
    kill "$listener" 2>/dev/null || true
    wait "$listener" 2>/dev/null || true
    listener=""
}
remove_user() { userdel -r "$user" >/dev/null 2>&1 || true; }
trap 'stop_clock; stop_listener; remove_user; rm -rf "$work"' EXIT
remove_user
useradd -m "$user" || fail "useradd could not make $user"
home=$(getent passwd "$user" | cut -d: -f6)
# setpriv execs the command, so a process started in the background is its own.
as_user="setpriv --reuid=$user --regid=$user --clear-groups"
$as_user mkdir -m 700 "$home/run"
set -- HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run"

if [ "$SESSION_BUS" = users ]; then
    # The user's bus: a socket of theirs that notes the user of each caller.
    bus="$home/run/bus" callers="$home/run/callers"
    $as_user /usr/bin/python3 -c '
import socket, struct, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
while True:
    caller, _ = server.accept()
    pid, uid, gid = struct.unpack("3i", caller.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))
    with open(sys.argv[2], "a") as log:
        log.write("%d\n" % uid)
    caller.close()' "$bus" "$callers" &
    listener=$!
    await "the user's bus listening" test -S "$bus"
    start_clock env "$@" DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" "$work/zorbel"
else
    touch "$work/started"
    start_clock env -u DBUS_SESSION_BUS_ADDRESS "$@" "$work/zorbel"
fi
konec
check "\"Konec\" ends the clock with code 0" test "$CLOCK_EXIT" = 0

roots=$(find "$home" -uid 0)
check "nothing of root's is left in the user's home: ${roots:-none}" test -z "$roots"
if [ "$SESSION_BUS" = users ]; then
    stop_listener
    check "root never called the user's bus (callers: $(cat "$callers" 2>/dev/null))" test ! -s "$callers"
else
    # D-Bus did start a bus, and keeps its file in root's own home.
    root_home=$(getent passwd root | cut -d: -f6)
    check "the bus D-Bus started is noted in root's own home" sh -c \
        "find '$root_home/.dbus/session-bus' -name '*-${DISPLAY#:}' -newer '$work/started' | grep -q ."
fi
