#!/bin/bash
# The real program (Xvfb, openbox, its own D-Bus session with the
# accessibility bus) in a folder full of things that are no good tests: a
# FIFO, a folder, an empty file, binary bytes, 200 MB of real lines, 200 MB
# of NULs, 64 GB (sparse) named like a test and named ".ini" (the file the
# program loads at its start, before any test is chosen), a file it may not
# read, names that are no UTF-8 or hold \ : * ?, a dangling symbolic link
# and a loop of two. The program comes up showing "NULL" in the answers (a
# file too large to hold counts as unreadable). The test list holds exactly the
# entries the catalogue rules give (a name ending in .ini in any letter case,
# not beginning with a dot, no folder); each of them is chosen in turn with
# the keyboard, and after each the program is alive and answers. At last a
# close request ends it with status 0.
# The program runs as the unprivileged user nobody where the test runs as
# root, so that a file without read permission is really unreadable.
# How long choosing the 200 MB test keeps the window busy is printed, never
# asserted. Usage: test_hostile_files.sh path/to/kvarnet
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x

program=$1
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
skip_without_xvfb
require_tools xdotool openbox xdpyinfo xprop dbus-run-session dbus-send setpriv mkfifo truncate
$python -c "import pyatspi" 2>/dev/null || { echo "missing: pyatspi for $python (python3-pyatspi)"; exit 1; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "missing: at-spi2-core"; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
on_fail() {
    [ -f "${out:-$work}/main.log" ] && { echo "--- program output"; tail -20 "${out:-$work}/main.log"; }
}
start_x_server
start_window_manager

# Who runs the program and the probe.
as_user=()
if [ "$(id -u)" = 0 ]; then
    if id nobody >/dev/null 2>&1; then
        as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    else
        echo "NOTE: no user 'nobody': the program runs as root, which reads the file without read permission"
    fi
fi
# The runtime folder, a home, and a folder for what the session reports, the user's own.
mkdir -m 700 "$work/runtime" "$work/home" "$work/out"
[ ${#as_user[@]} -gt 0 ] && chown nobody: "$work/runtime" "$work/home" "$work/out"
out=$work/out
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home

# --- the folder ---------------------------------------------------------------------
app=$work/app
mkdir "$app"
cp "$program" "$app/kvarnet"
block() { printf '%s\r\nQ=%s\r\nA=right\r\nB=wrong b\r\nC=wrong c\r\nD=wrong d\r\n' "$1" "$2"; }
block 1 "The good test" >"$app/good.ini"
mkfifo "$app/x.ini"
mkdir "$app/d.ini"
: >"$app/empty.ini"
head -c 300000 "$program" >"$app/binary.ini"
# 200 MB of whole blocks of real lines; each of yes's lines is one block.
long=$(printf 'a%.0s' $(seq 120))
yes "[b]"$'\r'"Q=The big test $long"$'\r'"A=right $long"$'\r'"B=wrong $long"$'\r'"C=wrong $long"$'\r'"D=wrong $long"$'\r' |
    head -c 200M >"$app/big.ini"
# 200 MB of NULs, sparse: a line that begins with a NUL ends the text.
truncate -s 200M "$app/zeros.ini"
# Far more than the program holds, sparse (no disk): it reads none of it.
truncate -s 64G "$app/huge.ini"
truncate -s 64G "$app/.ini"
block 1 "Locked" >"$app/locked.ini"
chmod 000 "$app/locked.ini"
block 1 "Not UTF-8" >"$app/"$'\xff\xfe'".ini"
# 0x98 is no character of Windows-1251 either: the list shows U+FFFD for it.
block 1 "Named 98" >"$app/"$'\x98'".ini"
for name in 'a\b' 'c:d' 'e*f' 'g?h'; do block 1 "Named $name" >"$app/$name.ini"; done
block 1 "Upper" >"$app/UPPER.INI"
block 1 "Hidden" >"$app/.hidden.ini"
echo "notes" >"$app/notes.txt"
ln -s missing-target.ini "$app/dangling.ini"
ln -s loop2.ini "$app/loop1.ini"
ln -s loop1.ini "$app/loop2.ini"
ln -s /dev/zero "$app/zero.ini"  # a device: reading it would never end
expected=$(printf '%s\n' good x empty binary big zeros huge locked 'яю' $'\xef\xbf\xbd' 'a\b' 'c:d' 'e*f' 'g?h' UPPER dangling loop1 \
    loop2 zero | sort)

# --- the program, in a D-Bus session of its own with the accessibility bus -----------
write_program_session "$work/session.sh"
("${as_user[@]}" dbus-run-session -- bash "$work/session.sh" "$app" "$out" 2>"$work/dbus.log") &
pids+=($!)
bus_known() { [ -s "$out/bus" ] || [ -s "$out/main.status" ]; }
wait_for 30 bus_known || fail "the D-Bus session did not start"
export DBUS_SESSION_BUS_ADDRESS=$(cat "$out/bus")
probe() { "${as_user[@]}" $python "$e2e_dir/list_probe.py" "$@"; }
alive() { [ ! -s "$out/main.status" ] && kill -0 "$(cat "$out/main.pid")" 2>/dev/null; }

wait_for 60 has_window "$title" || fail "no window titled '$title'"
window=$(find_window "$title")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# The 64 GB ".ini" loaded at the start is unreadable: the answers show NULL.
probe label NULL || fail "the start with a 64 GB .ini does not show NULL in the answers"

# --- the list -------------------------------------------------------------------------
items=$(probe items) || fail "the test list could not be read: $items"
[ "$(echo "$items" | sort)" = "$expected" ] ||
    fail "the test list holds
$items
instead of
$expected"

# --- each entry chosen with the keyboard ----------------------------------------------
probe focus || fail "the test list took no focus"
n=0
while IFS= read -r name; do
    if [ "$name" = big ]; then
        took=$(probe time-choice $n "The big test $long") || fail "choosing big: $took"
        echo "choosing the 200 MB test: $took; memory at its peak $(awk '/VmHWM/ {print $2, $3}' "/proc/$(cat "$out/main.pid")/status")"
    else
        probe choose $n || fail "choosing entry $n ($name)"
    fi
    alive || fail "the program ended after choosing $name"
    [ "$name" = huge ] && echo "choosing the 64 GB test: memory at its peak so far $(awk '/VmHWM/ {print $2, $3}' "/proc/$(cat "$out/main.pid")/status")"
    case $name in
        good | UPPER | 'яю' | $'\xef\xbf\xbd' | 'a\b' | 'c:d' | 'e*f' | 'g?h')
            # A whole block: its question is on display.
            case $name in
                good) shown="The good test" ;;
                UPPER) shown=Upper ;;
                'яю') shown="Not UTF-8" ;;
                $'\xef\xbf\xbd') shown="Named 98" ;;
                *) shown="Named $name" ;;
            esac
            probe label "$shown" || fail "choosing $name does not show its question"
            ;;
    esac
    n=$((n + 1))
done <<<"$items"

# --- a close request ends the program ---------------------------------------------------
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
ended() { [ -s "$out/main.status" ]; }
wait_for 60 ended || fail "the program did not end after the close request"
[ "$(cat "$out/main.status")" = 0 ] || fail "exit status $(cat "$out/main.status")"
echo "PASS"
