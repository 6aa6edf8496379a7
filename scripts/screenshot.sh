#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture of the window in the README: builds a
# release as run.sh does, lays the program out with the sample tests beside
# it, starts it in an X server of its own (Xvfb with openbox), chooses the
# first sample test with the keyboard, answers a question, waits a while so
# that the time bar shows, answers another and takes the window's picture.
# Usage: scripts/screenshot.sh [OUTPUT.png]   (needs Xvfb, openbox, xdotool, ImageMagick)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$root/docs/screenshot.png}")
# Seconds between the first and the second answer: the time bar is about
# this many 240ths of its width.
wait_seconds=${KV_SCREENSHOT_WAIT:-60}

source "$root/tests/e2e/lib.sh"
require_tools Xvfb openbox xdotool xwininfo xdpyinfo xprop import convert

build="$root/build-release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKVARNET_TESTS=OFF -DKVARNET_BENCHMARKS=OFF >/dev/null ||
    fail "cmake could not configure $build"
cmake --build "$build" --target kvarnet -j"$(nproc)" >/dev/null || fail "the build failed"

work=$(mktemp -d)
mkdir "$work/app" "$work/data"
cp "$build/kvarnet" "$work/app/"
cp "$root"/samples/*.ini "$work/app/"
# An empty folder of the user's own tests, so that only the samples are listed.
export XDG_DATA_HOME=$work/data

start_x_server
start_window_manager
make_runtime_dir
session=()
command -v dbus-run-session >/dev/null && session=(dbus-run-session --)
(cd "$work/app" && exec "${session[@]}" ./kvarnet >"$work/app.log" 2>&1) &
pids+=($!)
on_fail() { cat "$work/app.log"; }

wait_for 60 has_window "$title" || fail "no window titled '$title'"
window=$(find_window "$title")
origin() {
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
}
# Points of the client area below the 19-pixel menu bar.
area() { origin; import -window root -crop "$1x$2+$((x + $3))+$((y + 19 + $4))" -depth 8 rgb:- 2>/dev/null | sha256sum; }
revealed() { origin; [ "$(pixel $((x + 300)) $((y + 19 + 340)))" = "#FFFFFF" ]; }
wait_for 60 revealed || fail "the window was not revealed"
xdotool windowactivate --sync "$window"

question_area() { area 700 120 15 5; }
list_area() { area 290 21 5 505; }
shown=$(question_area)
question_changed() { [ "$(question_area)" != "$shown" ]; }
closed=$(list_area)
list_open() { [ "$(list_area)" != "$closed" ]; }

# A click opens the test list; Down goes to its first entry, Return chooses it.
origin
xdotool mousemove $((x + 150)) $((y + 19 + 515)) click 1
wait_for 30 list_open || fail "the test list did not open"
xdotool key Down Return
wait_for 30 question_changed || fail "choosing the first sample test showed no question"
xdotool mousemove $((x + 480)) $((y + 19 + 520))  # the pointer off the controls

answer() {
    shown=$(question_area)
    xdotool key --clearmodifiers "$1"
    wait_for 30 question_changed || fail "the answer $1 showed no new question"
}
answer 1  # the clock starts
sleep "$wait_seconds"
answer 3
sleep 1

# The window with its frame as the window manager draws it.
frame=$(xwininfo -id "$window" -children | awk '/Parent window id/ {print $4}')
[ -n "$frame" ] && [ "$frame" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ] || frame=$window
mkdir -p "$(dirname "$output")"
import -window "$frame" -depth 8 "$work/shot.png" || fail "import could not take the picture"
# Without time stamps, so that a picture made again differs only where the window does.
convert "$work/shot.png" -strip -define png:exclude-chunks=date,time "$output" || fail "could not write $output"
echo "wrote $output ($(identify -format '%wx%h' "$output"))"
