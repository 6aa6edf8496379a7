#!/bin/bash
# A sound output that never takes its samples: ALSA's default device of a test
# home writes into a named pipe that nobody reads, so opening it waits for a
# reader for ever. The program (Xvfb, openbox) takes a whole test, climbs the
# dial with its tones silently, shows the verdict, and ends with status 0 on
# Alt+F4. Nothing waits for a fixed time: each step polls for its end state
# with a generous bound.
# Usage: test_stalled_sound.sh path/to/kvarnet
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x

program=$1
source "$(dirname "$0")/lib.sh"
skip_without_xvfb
require_tools xdotool import openbox xwininfo xdpyinfo xprop dbus-run-session

work=$(mktemp -d)
on_fail() {
    show_screen_and_logs stalled-sound
}
start_x_server
start_window_manager
make_runtime_dir

export HOME=$work/home
mkdir "$HOME"
mkfifo "$work/sink.fifo"
cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$work/sink.fifo" }
ASOUND

# Answer A is the right one; the button "А" is pressed 24 times, so the
# score, and the length of the climb, is whatever the shuffles make it.
mkdir "$work/app"
cp "$program" "$work/app/kvarnet"
for i in $(seq 30); do
    printf '[%d]\r\nQ=Question %d\r\nA=Right\r\nB=Wrong\r\nC=Wrong\r\nD=Wrong\r\n' $i $i
done >"$work/app/test.ini"

verdict="Результаты исследования"
ended() { [ -s "$work/status" ]; }

# The program's own id is written down, so that a program that hangs is
# ended with the test.
(cd "$work/app" && dbus-run-session -- sh -c 'echo $$ >"$1"; exec ./kvarnet' sh "$work/pid" \
    >"$work/program.log" 2>&1; echo $? >"$work/status") &
pids+=($!)
pid_known() { [ -s "$work/pid" ]; }
wait_for 60 pid_known || fail "the program did not start"
pids+=($(cat "$work/pid"))
wait_for 60 has_window "$title" || fail "no window titled '$title'"
window=$(find_window "$title")
wait_for 60 revealed || fail "the window was not revealed"

# The keyboard chooses the test: a click opens the list, Down goes to its
# only entry, Return chooses it.
question=$(area 15 5 700 120)
question_changed() { [ "$(area 15 5 700 120)" != "$question" ]; }
xdotool windowactivate --sync "$window"
closed=$(area 5 505 290 21)
list_open() { [ "$(area 5 505 290 21)" != "$closed" ]; }
click_at 150 515
wait_for 30 list_open || fail "the test list did not open"
xdotool key Down Return
wait_for 30 question_changed || fail "choosing the test showed no question"

# 24 answers with the button "А"; each one shows the next question.
for i in $(seq 24); do
    question=$(area 15 5 700 120)
    click_at 22 202
    [ $i = 24 ] || wait_for 30 question_changed || fail "answer $i showed no next question"
done

# The climb sounds its first tone at once; the device never opens.
wait_for 60 has_window "$verdict" || fail "no verdict box: the climb stalled"
box=$(find_window "$verdict")
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_for 30 gone "$verdict" || fail "the verdict box did not close"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 60 ended || fail "the program did not end after Alt+F4"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
echo "PASS"
