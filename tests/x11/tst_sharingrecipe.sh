#!/bin/sh
# The README's recipe for one copy shared by a group, run as the README gives
# it, with real users: a member can neither replace nor add what another member
# runs, a library left in the folder the clock is started from is not loaded,
# and both members' saves land in the shared file, which keeps its owner, group
# and mode.
. "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: creating users and groups needs root"; exit 77; }
command -v useradd >/dev/null || { echo "SKIP: no useradd here"; exit 77; }

# Names of this run only, so runs in parallel do not meet.
tag=zr$$
group=${tag}g alice=${tag}a bob=${tag}b
remove_accounts() {
    for user in "$alice" "$bob"; do userdel "$user" 2>/dev/null || true; done
    groupdel "$group" 2>/dev/null || true
}
trap 'stop_clock; remove_accounts; rm -rf "$work"' EXIT

# useradd and groupadd refuse while another one holds the account files' lock.
account() { wait_until "$WAIT_SECONDS" "$@" 2>/dev/null || fail "could not run: $*"; }

chmod 755 "$work"
for user in "$alice" "$bob"; do
    account useradd -M -d "$work/home-$user" -s /usr/sbin/nologin "$user"
    mkdir -m 700 "$work/home-$user"
    chown "$user:$user" "$work/home-$user"
    xhost "+si:localuser:$user" >/dev/null
done

# The recipe's commands, as the README has them, with this run's names and
# folders in place of the example's.
readme="$TESTS_X11/../../README.md"
recipe=$(awk '/^### Sharing one copy among users/ { inside = 1 }
              inside && /^    sudo / { print substr($0, 5) }
              inside && /^What a save does/ { exit }' "$readme")
[ "$(printf '%s\n' "$recipe" | grep -c .)" = 4 ] || fail "the README's sharing recipe is not the four commands this test knows"
srv="$work/srv/zorbel"
mkdir -p "$work/srv"
printf '%s\n' "$recipe" | sed -e 's/^sudo //' -e 's/&& sudo /\&\& /' -e "s/clockusers/$group/g" \
    -e "s/ alice / $alice /" -e "s|/srv/zorbel|$srv|g" -e "s|build/app/zorbel|$ZORBEL|" >"$work/recipe.sh"
account sh -eu "$work/recipe.sh"
account usermod -aG "$group" "$bob" # "and the others"
INI="$srv/zorbel.INI"

as() { # as USER COMMAND...: runs a command as that user, in their groups
    user=$1; shift
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -u XDG_CONFIG_HOME HOME="$work/home-$user" XDG_RUNTIME_DIR="$work/home-$user" "$@"
}

# What Bob, a member, may not do to what Alice runs.
as_bob() { setpriv --reuid="$bob" --regid="$bob" --init-groups "$@" 2>/dev/null; }
refused() { ! "$@"; }
check "a member cannot rename the program" refused as_bob mv "$srv/zorbel" "$srv/zorbel.old"
check "nor put a program of his in the folder" refused as_bob sh -c "printf '#!/bin/sh\n' >'$srv/zorbel.new'"
check "nor put a link at the settings file" refused as_bob ln -sf /etc/passwd "$srv/zorbel.INI"
check "nor change the program" refused as_bob sh -c ": >>'$srv/zorbel'"
check "but he may write the settings file" as_bob test -w "$INI"

# A stand-in for one of the clock's libraries, in a folder Bob may write, from
# which Alice starts the clock: it would leave a mark if it were loaded.
planted="$work/planted"
mkdir -m 1777 "$planted"
if command -v cc >/dev/null; then
    printf '#include <stdio.h>\n__attribute__((constructor)) static void mark(void)\n{ fclose(fopen("%s/loaded", "w")); }\n' \
        "$planted" >"$work/planted.c"
    cc -shared -fPIC -o "$planted/libxcb-shape.so.0" "$work/planted.c"
    cp "$planted/libxcb-shape.so.0" "$planted/libQt6Widgets.so.6"
else
    echo "note: no C compiler, so no stand-in library is planted"
fi

SECTION=$alice
start_clock sh -c "cd '$planted' && exec setpriv --reuid=$alice --regid=$alice --init-groups env -u XDG_CONFIG_HOME HOME='$work/home-$alice' XDG_RUNTIME_DIR='$work/home-$alice' '$srv/zorbel'"
check "Alice's clock starts from the folder Bob may write" test -n "$CLOCK_WIN"
konec
check "\"Konec\" ends it with code 0" test "$CLOCK_EXIT" = 0
check "no library from the folder it was started in was loaded" test ! -e "$planted/loaded"
check "Alice's settings are in the shared file" test -n "$(ini_value Left)"

SECTION=$bob
start_clock as "$bob" "$srv/zorbel"
konec
check "Bob's clock ends with code 0" test "$CLOCK_EXIT" = 0
check "Bob's settings are in the shared file" test -n "$(ini_value Left)"
SECTION=$alice
check "beside Alice's" test -n "$(ini_value Left)"
check "which keeps its owner, group and mode" test "$(stat -c %U:%G:%a "$INI")" = "root:$group:664"
check "and the folder holds only what the administrator put there" test "$(ls -A "$srv" | tr '\n' ' ')" = "zorbel zorbel.INI "
