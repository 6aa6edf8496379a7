#!/bin/bash
# The real program (Xvfb, openbox, its own D-Bus session with the
# accessibility bus) copied into a folder whose name Windows-1251 cannot
# write, "José café-é": it lists the tests beside it and loads each, among
# them "😀.ini" and "😁.ini", each its own test, and a UTF-8 test whose
# answers differ only in "≥", "≤" and "≈". The user's tests folder
# ($XDG_DATA_HOME/kvarnet/tests) stands beside the program's: its test is
# listed and loads, and where a name stands in both folders the user's file
# is listed once and loads. The list is sorted by name, letter case aside.
# Started once more with no such folder, the program lists its own tests and
# does not create the folder. Each run ends with a close request and status 0.
# Usage: test_any_folder.sh path/to/kvarnet
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x

program=$1
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
skip_without_xvfb
require_tools xdotool openbox xdpyinfo xprop dbus-run-session dbus-send
$python -c "import pyatspi" 2>/dev/null || { echo "missing: pyatspi for $python (python3-pyatspi)"; exit 1; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "missing: at-spi2-core"; exit 1; }

work=$(mktemp -d)
on_fail() {
    [ -f "${out:-$work}/main.log" ] && { echo "--- program output"; tail -20 "${out:-$work}/main.log"; }
}
start_x_server
start_window_manager
make_runtime_dir

# --- the folders ------------------------------------------------------------------
block() { printf '[1]\r\nQ=%s\r\nA=%s\r\nB=%s\r\nC=%s\r\nD=%s\r\n' "$@"; }
app="$work/José café-é"
mkdir "$app"
cp "$program" "$app/kvarnet"
block "Grinning test" right b c d >"$app/😀.ini"
block "Beaming test" right b c d >"$app/😁.ini"
block "Давление ≥ 5 кПа?" "≥ 5 кПа" "≤ 5 кПа" "≈ 5 кПа" "> 5 кПа" >"$app/Газ.ini"
block "Test b" right b c d >"$app/b.ini"
block "Test A" right b c d >"$app/A.ini"
block "The program's shared test" right b c d >"$app/shared.ini"
data=$work/data
mkdir -p "$data/kvarnet/tests"
block "The user's own test" right b c d >"$data/kvarnet/tests/Мой тест.ini"
block "The user's shared test" right b c d >"$data/kvarnet/tests/SHARED.ini"

# --- the program, in a D-Bus session of its own ---------------------------------------
write_program_session "$work/session.sh"

# start_program RUN: starts the program with the environment as it stands;
# what the run reports lands in $work/RUN.
start_program() {
    out=$work/$1
    mkdir "$out"
    (dbus-run-session -- bash "$work/session.sh" "$app" "$out" 2>"$out/dbus.log") &
    pids+=($!)
    bus_known() { [ -s "$out/bus" ] || [ -s "$out/main.status" ]; }
    wait_for 30 bus_known || fail "the D-Bus session did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(cat "$out/bus")
    wait_for 60 has_window "$title" || fail "no window titled '$title'"
    window=$(find_window "$title")
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}
probe() { $python "$e2e_dir/list_probe.py" "$@"; }
alive() { [ ! -s "$out/main.status" ] && kill -0 "$(cat "$out/main.pid")" 2>/dev/null; }
close_program() {
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    ended() { [ -s "$out/main.status" ]; }
    wait_for 60 ended || fail "the program did not end after the close request"
    [ "$(cat "$out/main.status")" = 0 ] || fail "exit status $(cat "$out/main.status")"
    # Its window is gone before the next run looks for one.
    wait_for 30 gone "$title" || fail "the window stayed after the program ended"
}
expect_items() {
    local items
    items=$(probe items) || fail "the test list could not be read: $items"
    [ "$items" = "$1" ] || fail "the test list holds
$items
instead of
$1"
}

# --- with the user's tests folder -------------------------------------------------------
export HOME=$work/home XDG_DATA_HOME=$data
mkdir "$HOME"
start_program with-user-folder
expect_items "$(printf '%s\n' A b SHARED Газ 'Мой тест' 😀 😁)"
probe focus || fail "the test list took no focus"
n=0
for shown in "Test A" "Test b" "The user's shared test" "Давление ≥ 5 кПа?" "The user's own test" "Grinning test" \
    "Beaming test"; do
    probe choose $n || fail "choosing entry $n"
    alive || fail "the program ended after choosing entry $n"
    probe label "$shown" || fail "choosing entry $n does not show '$shown'"
    if [ "$shown" = "Давление ≥ 5 кПа?" ]; then
        # Each answer shows its own sign.
        for answer in "≥ 5 кПа" "≤ 5 кПа" "≈ 5 кПа" "> 5 кПа"; do
            probe label "$answer" || fail "no answer label shows '$answer'"
        done
    fi
    n=$((n + 1))
done
close_program

# --- without it: nothing is created -------------------------------------------------------
unset XDG_DATA_HOME
start_program without-user-folder
expect_items "$(printf '%s\n' A b shared Газ 😀 😁)"
close_program
[ ! -e "$HOME/.local" ] || fail "the program created $(find "$HOME/.local" | head -5)"
echo "PASS"
