#!/bin/bash
# The keyboard in the real program (Xvfb, openbox): a letter typed into the
# focused test list picks a test there and answers nothing; a digit answers;
# a control greyed while it has the focus keeps it, so that Space reaches
# neither the site button nor anything else (after the first answer locks
# the list, and after the last answer greys the answer button that had the
# focus); Shift+Tab goes on from the greyed list's place. While the verdict
# box is open the help window can still be closed. Only the click aimed at
# the site button opens the web site: a stand-in xdg-open first on PATH
# records each address it is given.
# Usage: test_keys.sh path/to/kvarnet
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x

program=$1
source "$(dirname "$0")/lib.sh"
skip_without_xvfb
require_tools xdotool import openbox xwininfo xdpyinfo xprop wmctrl dbus-run-session

work=$(mktemp -d)
on_fail() {
    show_screen_and_logs keys
    echo "--- opened:"; cat "$work/opened" 2>/dev/null
}
start_x_server
start_window_manager
make_runtime_dir

mkdir "$work/app" "$work/bin"
cp "$program" "$work/app/kvarnet"
# Two tests; only one starts with the letter Г.
for name in Газ Вода; do
    for i in $(seq 30); do
        printf '[%d]\r\nQ=%s %d\r\nA=Right\r\nB=Wrong b\r\nC=Wrong c\r\nD=Wrong d\r\n' $i "$name" $i
    done >"$work/app/$name.ini"
done
cat >"$work/bin/xdg-open" <<EOS
#!/bin/sh
echo "\$*" >>"$work/opened"
EOS
chmod +x "$work/bin/xdg-open"

# The time bar lies over its whole width until the clock starts.
clock_stopped() { [ "$(client_pixel 700 150)" = "#C0DCC0" ]; }
clock_running() { [ "$(client_pixel 700 150)" = "#FFFFFF" ]; }
opened_count() { [ -s "$work/opened" ] && wc -l <"$work/opened" || echo 0; }

(cd "$work/app" && PATH=$work/bin:$PATH dbus-run-session -- ./kvarnet >"$work/main.log" 2>&1) &
pids+=($!)
wait_for 60 has_window "$title" || fail "no window titled '$title'"
window=$(find_window "$title")
wait_for 60 revealed || fail "the window was not revealed"

# The help window, open from the start and out of the way.
origin
xdotool mousemove $((x + 40)) $((y + 9)) click 1
wait_for 30 has_window "Помощь" || fail "the help window did not open"
help=$(find_window "Помощь")
xdotool windowmove "$help" 600 450
xdotool windowactivate --sync "$window"

# Open the test list with a click and close it with Escape: the list has the
# focus. Г picks the test "Газ"; the clock does not start.
question=$(area 15 5 700 120)
closed=$(area 5 505 290 21)
list_open() { [ "$(area 5 505 290 21)" != "$closed" ]; }
click_at 150 515
wait_for 30 list_open || fail "the test list did not open"
# Escape closes the list; Г is typed once it has closed, as a user sees it.
dropped=$(area 5 505 290 21)
list_closed() { [ "$(area 5 505 290 21)" != "$dropped" ]; }
xdotool key Escape
wait_for 30 list_closed || fail "Escape did not close the test list"
xdotool key Cyrillic_ghe
question_changed() { [ "$(area 15 5 700 120)" != "$question" ]; }
wait_for 30 question_changed || fail "Г in the focused list chose no test"
clock_stopped || fail "Г in the focused list answered"

# 1 answers: the clock starts and the list, greyed, keeps the focus. Space
# and Enter then do nothing.
xdotool key 1
wait_for 30 clock_running || fail "1 did not answer"
xdotool key space Return

# Shift+Tab goes from the list's place to the answer button before it, Г;
# Space answers with it 23 times, the last answer ends the test and greys it.
xdotool key shift+Tab
for i in $(seq 23); do
    xdotool key space
    sleep 0.1
done
verdict="Результаты исследования"
wait_for 90 has_window "$verdict" || fail "no verdict after 24 answers"
box=$(find_window "$verdict")

# The verdict box blocks the main window only: the help window still closes.
wmctrl -i -c "$help"
wait_for 30 gone "Помощь" || fail "the help window could not be closed while the verdict box was open"
has_window "$verdict" || fail "the verdict box went with the help window"
xdotool windowactivate --sync "$box" key Return
wait_for 30 gone "$verdict" || fail "the verdict box did not close"

# The greyed answer button keeps the focus: Space does nothing.
xdotool windowactivate --sync "$window"
xdotool key space
# Only a press aimed at the site button opens the site; it is the first.
click_at 445 515
site_opened() { [ "$(opened_count)" -ge 1 ]; }
wait_for 30 site_opened || fail "a click on the site button opened nothing"
[ "$(opened_count)" = 1 ] || fail "the site was opened $(opened_count) times"

echo "PASS"
