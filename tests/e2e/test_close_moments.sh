#!/bin/bash
# Closing the real program (Xvfb, openbox) at bad moments: during the reveal,
# during the closing sweep, with both information windows open, during the
# dial's climb, and while the verdict box is open. Each time the program ends
# by itself with status 0 (with the box open, once the box is closed too). Nothing waits for a fixed time: each step polls for
# its end state with a generous bound.
# Usage: test_close_moments.sh path/to/kvarnet
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x

program=$1
source "$(dirname "$0")/lib.sh"
skip_without_xvfb
require_tools xdotool import openbox xwininfo xdpyinfo xprop wmctrl dbus-run-session

work=$(mktemp -d)
on_fail() {
    show_screen_and_logs close
}
start_x_server
start_window_manager
make_runtime_dir

# Every answer of this test is right: a whole test scores 120 and the dial
# climbs for 24 seconds.
mkdir "$work/app"
cp "$program" "$work/app/kvarnet"
for i in $(seq 30); do
    printf '[%d]\r\nQ=Question %d\r\nA=Right\r\nB=Right\r\nC=Right\r\nD=Right\r\n' $i $i
done >"$work/app/right.ini"

verdict="Результаты исследования"
ended() { [ -s "$work/$run.status" ]; }

# Starts the program as RUN; returns once its main window exists.
start() {
    run=$1
    (cd "$work/app" && dbus-run-session -- ./kvarnet >"$work/$run.log" 2>&1; echo $? >"$work/$run.status") &
    pids+=($!)
    wait_for 60 has_window "$title" || fail "$run: no window titled '$title'"
    window=$(find_window "$title")
}

# Starts the program, chooses the test and gives all 24 answers: the climb begins.
start_and_answer() {
    start "$1"
    wait_for 60 revealed || fail "$run: the window was not revealed"
    local question dial
    question=$(area 15 5 700 120)
    question_changed() { [ "$(area 15 5 700 120)" != "$question" ]; }
    # The keyboard chooses: a click opens the list, Down goes to its only
    # entry, Return chooses it.
    xdotool windowactivate --sync "$window"
    local closed
    closed=$(area 5 505 290 21)
    list_open() { [ "$(area 5 505 290 21)" != "$closed" ]; }
    click_at 150 515
    wait_for 30 list_open || fail "$run: the test list did not open"
    xdotool key Down Return
    wait_for 30 question_changed || fail "$run: choosing the test showed no question"
    dial=$(area 485 172 240 240)
    dial_moved() { [ "$(area 485 172 240 240)" != "$dial" ]; }
    for i in $(seq 24); do
        click_at 22 202
        sleep 0.1
    done
    wait_for 30 dial_moved || fail "$run: the dial does not climb"
}

expect_end() {
    wait_for 60 ended || fail "$run: the program did not end after the close request"
    [ "$(cat "$work/$run.status")" = 0 ] || fail "$run: exit status $(cat "$work/$run.status")"
}

# --- during the reveal: a close request as soon as the window is there ------------------------
start reveal
wmctrl -i -c "$window"
expect_end

# --- during the closing sweep: a second close request ---------------------------------------------
start sweep
wait_for 60 revealed || fail "sweep: the window was not revealed"
wmctrl -i -c "$window"
wmctrl -i -c "$window"
expect_end

# --- with both information windows open ----------------------------------------------------------
start info
wait_for 60 revealed || fail "info: the window was not revealed"
origin
xdotool mousemove $((x + 40)) $((y + 9)) click 1
wait_for 30 has_window "Помощь" || fail "info: the help window did not open"
# It opens over the menu bar: out of the way with it.
xdotool windowmove "$(find_window "Помощь")" 600 450
xdotool windowactivate --sync "$window"
origin
xdotool mousemove $((x + 170)) $((y + 9)) click 1
two_info_windows() { [ "$(xdotool search --onlyvisible --name "^Помощь\$" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for 30 two_info_windows || fail "info: the licence window did not open"
wmctrl -i -c "$window"
expect_end

# --- during the climb: Alt+F4 ----------------------------------------------------------------
start_and_answer climb
has_window "$verdict" && fail "climb: the verdict came before the close request"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
expect_end

# --- with the verdict box open: a close request for the main window -------------------------------
# The box is modal to the main window, which takes no input while it is
# open: Qt hands a blocked window no close request from the window system
# (as Windows gives a disabled owner none). Whether the program ends at once
# or goes on, it must end cleanly: Alt+F4 then goes to the active window, the
# box, and closes it as OK would; a second Alt+F4 closes the main window.
start_and_answer box
wait_for 60 has_window "$verdict" || fail "box: no verdict box"
box=$(find_window "$verdict")
wmctrl -i -c "$window"
if ! ended; then
    xdotool windowactivate --sync "$box" key --clearmodifiers alt+F4 2>/dev/null
    box_or_program_gone() { ended || gone "$verdict"; }
    wait_for 30 box_or_program_gone || fail "box: Alt+F4 did not close the verdict box"
fi
if ! ended; then
    echo "note: the close request for the main window was not carried out while the verdict box was open"
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
fi
expect_end

echo "PASS"
