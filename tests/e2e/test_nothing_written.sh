#!/bin/bash
# A whole session of the real program (Xvfb, openbox, a D-Bus session of its
# own) writes nothing: start, choose a test, answer it to its end with the
# key 1, close the verdict with Return, try again, open the help through the
# menu, close. The
# program's folder is afterwards the same byte for byte, and the fresh home,
# XDG folders and TMPDIR it was given hold nothing but fontconfig's cache of
# the system fonts. Every call that could create, change or remove a file is
# traced (strace) and must aim at that cache or at a device.
# Usage: test_nothing_written.sh path/to/kvarnet
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x

program=$1
source "$(dirname "$0")/lib.sh"
skip_without_xvfb
require_tools xdotool import openbox xwininfo xdpyinfo xprop dbus-run-session strace sha256sum

work=$(mktemp -d)
on_fail() {
    import -window root "$work/fail.png" 2>/dev/null && cp "$work/fail.png" /tmp/kvarnet-nothing-written-fail.png
    [ -f "$work/main.log" ] && { echo "--- program output"; tail -20 "$work/main.log"; }
}
start_x_server
start_window_manager

# Fresh, empty places for everything a desktop program may write.
env=$work/env
mkdir -p "$env/home" "$env/config" "$env/cache" "$env/data" "$env/state" "$env/tmp"
mkdir -m 700 "$env/runtime"
export HOME=$env/home XDG_CONFIG_HOME=$env/config XDG_CACHE_HOME=$env/cache XDG_DATA_HOME=$env/data \
    XDG_STATE_HOME=$env/state XDG_RUNTIME_DIR=$env/runtime TMPDIR=$env/tmp

# The program's folder: the program and one test of 30 blocks.
app=$work/app
mkdir "$app"
cp "$program" "$app/kvarnet"
for i in $(seq 30); do
    printf '[%d]\r\nQ=Question %d\r\nA=Right %d\r\nB=Wrong %db\r\nC=Wrong %dc\r\nD=Wrong %dd\r\n' $i $i $i $i $i $i
done >"$app/gas.ini"
# Everything about each entry but its access time.
state() { (cd "$1" && find . -printf '%p %y %s %m %u %g %T@ %l\n' | sort && find . -type f -exec sha256sum {} + | sort); }
state "$app" >"$work/app.before"

# --- the session -------------------------------------------------------------------------
# One trace file per thread (-ff): a call that two threads interleave would
# otherwise be split into an "unfinished" line without its result.
(cd "$app" && dbus-run-session -- strace -ff -qq -o "$work/trace" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,utimensat \
    ./kvarnet >"$work/main.log" 2>&1
    echo $? >"$work/main.status") &
pids+=($!)

ended() { [ -s "$work/main.status" ]; }
wait_for 60 has_window "$title" || fail "no window titled '$title'"
window=$(find_window "$title")
origin() {
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
}
# A point of the client area (below the 19-pixel menu bar), on the screen.
click_at() {
    origin
    xdotool mousemove $((x + $1)) $((y + 19 + $2)) click 1
}
revealed() {
    origin
    [ "$(pixel $((x + 300)) $((y + 19 + 340)))" = "#FFFFFF" ]
}
wait_for 60 revealed || fail "the window was not revealed"
question_area() { origin; import -window root -crop "700x120+$((x + 15))+$((y + 19 + 5))" -depth 8 rgb:- 2>/dev/null | sha256sum; }
before=$(question_area)
changed() { [ "$(question_area)" != "$before" ]; }

# Choose the test with the keyboard: a click opens the list, Down goes to
# its only entry, Return chooses it.
xdotool windowactivate --sync "$window"
list_area() { origin; import -window root -crop "290x21+$((x + 5))+$((y + 19 + 505))" -depth 8 rgb:- 2>/dev/null | sha256sum; }
closed=$(list_area)
list_open() { [ "$(list_area)" != "$closed" ]; }
click_at 150 515
wait_for 30 list_open || fail "the test list did not open"
xdotool key Down Return
wait_for 30 changed || fail "choosing the test showed no question"

# Answer with the key 1 until the test ends (24 answers); the dial climbs
# (at most 24 s) and the verdict box comes up.
verdict="Результаты исследования"
for i in $(seq 24); do
    xdotool key --clearmodifiers 1
    sleep 0.1
done
wait_for 90 has_window "$verdict" || fail "no verdict box"
box=$(find_window "$verdict")
xdotool windowactivate --sync "$box" key Return
wait_for 30 gone "$verdict" || fail "Return did not close the verdict box"
# Try again, then the help through the menu bar's first item.
xdotool windowactivate --sync "$window"
click_at 605 451
origin
xdotool mousemove $((x + 40)) $((y + 9)) click 1
wait_for 30 has_window "Помощь" || fail "the help window did not open"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 60 ended || fail "the program did not end after the close request"
[ "$(cat "$work/main.status")" = 0 ] || fail "exit status $(cat "$work/main.status")"

# --- what was written ------------------------------------------------------------------
state "$app" >"$work/app.after"
diff "$work/app.before" "$work/app.after" >"$work/app.diff" || { cat "$work/app.diff"; fail "the program's folder changed"; }

# Fontconfig keeps a cache of the system fonts for each user (here under
# XDG_CACHE_HOME/fontconfig) when the system's own cache is missing or
# stale. That is the library's, not the program's: it is the one exception.
fontcache=$XDG_CACHE_HOME/fontconfig
# The D-Bus session's daemon (started by the test, not by the program) makes
# the empty folders runtime/dbus-1/services for services of its own.
left=$(cd "$env" && find . -mindepth 1 ! -path ./cache/fontconfig ! -path './cache/fontconfig/*' \
    ! -path ./home ! -path ./config ! -path ./cache ! -path ./data ! -path ./state ! -path ./tmp ! -path ./runtime \
    ! \( -type d -empty -path ./runtime/dbus-1/services \) ! \( -type d -path ./runtime/dbus-1 \))
[ -z "$left" ] || fail "files were left in the home, XDG or temporary folders:
$left"
if [ -d "$fontcache" ]; then
    others=$(find "$fontcache" -mindepth 1 ! -name '*.cache-*' ! -name 'CACHEDIR.TAG')
    [ -z "$others" ] || fail "more than fontconfig's cache under $fontcache: $others"
    echo "note: fontconfig wrote $(find "$fontcache" -name '*.cache-*' | wc -l) cache files under XDG_CACHE_HOME/fontconfig"
fi

for trace in "$work"/trace.*; do sed "s/^/${trace##*.} /" "$trace"; done >"$work/strace.log"
grep -q "\"$app/gas.ini\", O_RDONLY" "$work/strace.log" || fail "the test was never read: the trace misses the session"
# Every call that creates, changes or removes a file, or opens one for
# writing, by the program or anything it started.
writes=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|utimensat)\(' "$work/strace.log" |
    grep -v ' = -1 ' | grep -o '"[^"]*"' | tr -d '"' | sort -u)
unexpected=$(echo "$writes" | grep -v -E "^(/dev/|$fontcache(/|\$)|$|/proc/self/)")
[ -z "$unexpected" ] || fail "the program wrote to
$unexpected"
echo "writes traced (all allowed): $(echo "$writes" | grep -c .) paths"
echo "PASS"
