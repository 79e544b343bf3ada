#!/bin/sh
# One copy shared from a folder every user may write (1777): what another user
# put beside it neither runs nor stops the clock, and a link they put at the
# settings file's name neither writes nor reads the victim's files.
. "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: playing two users needs root"; exit 77; }
xhost +si:localuser:nobody >/dev/null

chmod 755 "$work"
shared="$work/shared"
mkdir -m 1777 "$shared"
cp "$work/zorbel" "$shared/zorbel"

# The victim: nobody, with a home of their own and a file worth stealing.
home="$work/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
printf 'echo hello\n' >"$home/.bashrc"
cp -p "$home/.bashrc" "$work/bashrc-before"
chown -R nobody:nogroup "$home"

# The attacker, user 61001: a qt.conf that would send Qt to no plugins at all,
# plugin folders beside the executable, and the settings file's name as a link
# to the victim's .bashrc.
printf '[Paths]\nPrefix=/nonexistent\nPlugins=/nonexistent\n' >"$shared/qt.conf"
for kind in platforms imageformats styles platformthemes; do
    mkdir "$shared/$kind"
    printf 'not a plugin' >"$shared/$kind/libplanted.so"
done
ln -s "$home/.bashrc" "$shared/zorbel.INI"
chown -h -R 61001:61001 "$shared/qt.conf" "$shared/zorbel.INI" "$shared"/platforms "$shared"/imageformats \
    "$shared"/styles "$shared"/platformthemes

start_clock setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_DEBUG_PLUGINS=1 "$shared/zorbel"
check "the clock starts whatever qt.conf lies beside it" test -n "$CLOCK_WIN"
check "Qt looked for plugins in the system's folders" grep -q 'checking directory path "/' "$work/stderr"
check "and never beside the executable" sh -c "! grep -q 'checking directory path \"$shared' '$work/stderr'"

konec
check "\"Konec\" ends the clock with code 0" test "$CLOCK_EXIT" = 0
check "the victim's .bashrc is unchanged" cmp -s "$home/.bashrc" "$work/bashrc-before"
check "the link is still the attacker's link" test "$(stat -c %u "$shared/zorbel.INI")" = 61001
own="$home/.config/zorbel/zorbel.INI"
check "the settings went to the victim's own file" grep -q '^\[nobody\]' "$own"
check "which holds nothing of the .bashrc" sh -c "! grep -q hello '$own'"
check "and is the victim's alone" test "$(stat -c %U:%a "$own")" = nobody:600
