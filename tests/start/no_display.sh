#!/bin/bash
# The real program started where no X display can be opened: with DISPLAY
# unset, and with a display where no server listens (also when the X
# platform is asked for by name, and for "/ih"). Each time it says so in one
# line on standard error and ends with status 1 (no abort, no core dump).
# Usage: no_display.sh path/to/kvarnet
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A display number with no server behind it: no socket of that number.
dead=700
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# check NAME EXPECTED-LINE COMMAND...
check() {
    local name=$1 expected=$2
    shift 2
    (cd "$work" && "$@" >"$work/out" 2>"$work/err" </dev/null)
    local status=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [ "$status" != 1 ] || [ "$lines" != 1 ] || [ "$(cat "$work/err")" != "$expected" ]; then
        echo "FAIL: $name: status $status, standard error:"
        cat "$work/err"
        failures=$((failures + 1))
    fi
}

unset QT_QPA_PLATFORM
check "DISPLAY unset" "kvarnet: cannot open an X display: DISPLAY is not set" env -u DISPLAY "$program"
check "DISPLAY empty" "kvarnet: cannot open an X display: DISPLAY is not set" env DISPLAY= "$program"
check "dead display" "kvarnet: cannot open the X display \":$dead\"" env DISPLAY=":$dead" "$program"
check "dead display, X asked for" "kvarnet: cannot open the X display \":$dead\"" \
    env DISPLAY=":$dead" QT_QPA_PLATFORM=xcb "$program"
check "dead display named on the command line" "kvarnet: cannot open the X display \":$dead\"" \
    env -u DISPLAY "$program" -display ":$dead"
check "/ih without display" "kvarnet: cannot open an X display: DISPLAY is not set" env -u DISPLAY "$program" /ih

[ "$failures" = 0 ] || exit 1
echo "PASS"
