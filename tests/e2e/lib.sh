# Shared by the end-to-end tests; sourced right after `set -u`. A test sets
# $work to its scratch folder (`work=$(mktemp -d)`) and adds the id of every
# process it starts in the background to pids; at the exit they are ended and
# the folder removed (KV_E2E_KEEP=1 keeps it). A test may define on_fail to
# tell more when it fails.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
title="Кварнет   V 1.7"
pids=()

cleanup() {
    for pid in "${pids[@]}"; do
        pkill -P "$pid" 2>/dev/null
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    [ -n "${work:-}" ] || return 0
    [ -n "${KV_E2E_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    declare -F on_fail >/dev/null && on_fail
    exit 1
}

# What a failing test usually tells: the screen, kept as
# /tmp/kvarnet-$1-fail.png, and the last lines of each log in $work.
show_screen_and_logs() {
    import -window root "$work/fail.png" 2>/dev/null && cp "$work/fail.png" "/tmp/kvarnet-$1-fail.png"
    for log in "$work"/*.log; do echo "--- $log"; tail -5 "$log"; done
}

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

# Without Xvfb the test is skipped; any other missing tool fails it.
skip_without_xvfb() {
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed"
        exit 0
    fi
}
require_tools() {
    local tool
    for tool; do
        command -v $tool >/dev/null || { echo "missing tool: $tool"; exit 1; }
    done
}

# An X server (Xvfb) that picks a free display itself and writes its number to
# a file; -noreset: it must not reset when its last client (a probe such as
# xdpyinfo) leaves while the window manager is connecting. Exports DISPLAY.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    display_known() { [ -s "$work/display" ]; }
    wait_for 30 display_known || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    export DISPLAY=:$(head -1 "$work/display")
    server_up() { xdpyinfo >/dev/null 2>&1; }
    wait_for 30 server_up || fail "Xvfb did not start"
    unset QT_QPA_PLATFORM
    bind_cyrillic_letters
}

# The letters А, Б, В, Г on keys of their own. Otherwise xdotool binds a
# letter the keyboard map lacks to a spare key for one press and takes it back
# at once, and a busy program may read that press after the map has changed
# back: the letter is lost.
bind_cyrillic_letters() {
    local spare letter
    command -v xmodmap >/dev/null || return 0
    spare=($(xmodmap -pke | awk '$1 == "keycode" && $2 > 8 && NF == 3 {print $2}' | tail -4))
    local letters=(a be ve ghe)
    ((${#spare[@]} == 4)) || return 0
    for i in 0 1 2 3; do
        letter=${letters[$i]}
        xmodmap -e "keycode ${spare[$i]} = Cyrillic_$letter Cyrillic_${letter^^}"
    done
}

# openbox as window manager: it turns Alt+F4 into a close request and carries
# out activations, as a desktop does. It may fail to open a display that has
# just come up: it gets three tries.
start_window_manager() {
    wm_ready() {
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW
    }
    local try
    for try in 1 2 3; do
        openbox >>"$work/openbox.log" 2>&1 &
        pids+=($!)
        wait_for 10 wm_ready && break
    done
    wm_ready || { cat "$work/openbox.log" "$work/xvfb.log"; fail "openbox did not start"; }
}

# A runtime folder of the test's own.
make_runtime_dir() {
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_window() { [ -n "$(find_window "$1")" ]; }
gone() { ! has_window "$1"; }
# The colour of one screen pixel, as ImageMagick names it.
pixel() { import -window root -depth 8 -crop "1x1+$1+$2" txt:- 2>/dev/null | tail -1 | awk '{print $3}'; }

# The program's main window ($window, set by the test) on the screen: the
# top-left corner of its content in x and y; the client area starts below
# the 19-pixel menu bar.
origin() {
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
}
# Clicks, reads a pixel of, or hashes a rectangle (X Y W H) of the client area.
click_at() { origin; xdotool mousemove $((x + $1)) $((y + 19 + $2)) click 1; }
client_pixel() { origin; pixel $((x + $1)) $((y + 19 + $2)); }
area() { origin; import -window root -crop "$3x$4+$((x + $1))+$((y + 19 + $2))" -depth 8 rgb:- 2>/dev/null | sha256sum; }
# The reveal has uncovered the answer area (white under the labels).
revealed() { [ "$(client_pixel 300 340)" = "#FFFFFF" ]; }

# Writes to FILE the script a test runs in a D-Bus session of its own
# (bash FILE APP OUT): the accessibility bus first (the program looks for it
# at its start), then APP/kvarnet; the bus, the program's id, output and exit
# status land in the folder OUT.
write_program_session() {
    cat >"$1" <<'SESSION'
app=$1 out=$2
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    { echo 1 >"$out/main.status"; exit 1; }
echo "$DBUS_SESSION_BUS_ADDRESS" >"$out/bus"
cd "$app" || exit 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ./kvarnet >"$out/main.log" 2>&1 &
echo $! >"$out/main.pid"
wait $!
echo $? >"$out/main.status"
SESSION
}
