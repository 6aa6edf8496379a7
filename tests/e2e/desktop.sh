# Shared by the end-to-end tests that read the program through the
# accessibility bus; sourced, with $work set to the test's scratch folder.
# An X server (Xvfb) with openbox and a Russian keyboard layout; then, inside
# a D-Bus session of its own, the accessibility bus of at-spi2-core, the
# program and accessibility_probe.py. Every missing piece fails with its
# reason: nothing is skipped.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
python=/usr/bin/python3  # Debian's, which has pyatspi

check_desktop_tools() {
    local tool
    for tool in Xvfb openbox xdotool xdpyinfo xprop setxkbmap dbus-run-session dbus-send; do
        command -v $tool >/dev/null || fail "missing tool: $tool (scripts/install-deps.sh installs it)"
    done
    [ -x $python ] || fail "missing $python"
    $python -c "import pyatspi" 2>/dev/null || fail "pyatspi is missing for $python (apt-get install python3-pyatspi)"
    [ -x /usr/libexec/at-spi-bus-launcher ] || fail "missing the accessibility bus launcher (apt-get install at-spi2-core)"
}

start_desktop() {
    check_desktop_tools
    start_x_server
    start_window_manager
    # The Russian layout: its letter keys give Cyrillic keysyms, the digits stay digits.
    setxkbmap -layout ru || fail "setxkbmap could not set the Russian layout"
    make_runtime_dir
    # The user's own tests folder of the machine stays out of the test list.
    export XDG_DATA_HOME=$work/data
}

# run_probed PROGRAM [PROBE ARGUMENTS...]: runs PROGRAM (started from $work)
# with the accessibility bus and then the probe; the probe's status is the result.
run_probed() {
    local status
    dbus-run-session -- bash "$e2e_dir/accessible_session.sh" "$work" "$1" "$python" "$e2e_dir/accessibility_probe.py" \
        "${@:2}" 2> >(grep -v "Failed to set fd limit" >&2)
    status=$?
    [ $status = 0 ] || { echo "--- program output"; cat "$work/app.log"; }
    return $status
}
