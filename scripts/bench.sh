#!/usr/bin/env bash
# Builds a release with the benchmarks (in build-bench/), runs every benchmark
# and measurement of Kvarnet and prints one report: each figure beside its
# target and its floor, a baseline measured in the same run that the figure
# cannot beat, with their ratio. Figures are medians of repeated runs.
#
#   1. kv_bench (Google Benchmark), repetitions randomly interleaved, under
#      Xvfb so that window shapes are measured on a real X server (it writes
#      a 100 MB file of CR bytes to /tmp while it runs, for the memory a
#      test of 100 million empty lines takes);
#   2. the start-up time and peak memory of the program beside an empty Qt
#      window (kv_empty_window), started the same way (Xvfb with openbox, a
#      D-Bus session), interleaved; the program's reveal from its own trace;
#   3. the drift of the test clock (scripts/measure_timer_drift.sh).
#
# Usage: scripts/bench.sh
# Environment: KV_BENCH_REPETITIONS (kv_bench, default 7), KV_BENCH_STARTS
# (starts of each program, default 9), KV_BENCH_DRIFT_RUNS (default 3).
# Exit status: 0 when everything ran, whatever the verdicts (this is a report,
# not a test); 1 when something could not be built, run or measured.
# The raw results stay in build-bench/bench-results/.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${KV_BENCH_REPETITIONS:-7}
starts=${KV_BENCH_STARTS:-9}
drift_runs=${KV_BENCH_DRIFT_RUNS:-3}
settle=0.5  # seconds a started program is left running before it is ended

say() { echo "bench: $*" >&2; }
die() {
    say "$*"
    exit 1
}

"$root/scripts/install-deps.sh" >&2 || die "could not install what the benchmarks need"

# --- build ------------------------------------------------------------------------
build="$root/build-bench"
say "building a release in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKVARNET_TESTS=OFF -DKVARNET_BENCHMARKS=ON >/dev/null ||
    die "cmake failed"
cmake --build "$build" --target kvarnet kv_bench kv_empty_window kv_text_window kv_stamp_exec -j2 >"$build/bench-build.log" 2>&1 ||
    {
        tail -30 "$build/bench-build.log" >&2
        die "the build failed"
    }

results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

# --- the X server -------------------------------------------------------------------
# -noreset: the server must not reset when a probe disconnects.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display_known() { [ -s "$work/display" ]; }
wait_for 30 display_known || die "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
server_up() { xdpyinfo >/dev/null 2>&1; }
wait_for 30 server_up || die "Xvfb did not start"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

status=0

# --- 1. kv_bench ------------------------------------------------------------------------
say "running kv_bench ($repetitions repetitions of each benchmark, interleaved)"
if ! "$build/kv_bench" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_out="$results/bench.json" --benchmark_out_format=json >"$results/kv_bench.txt" 2>&1; then
    tail -20 "$results/kv_bench.txt" >&2
    say "kv_bench failed"
    status=1
fi

# --- 2. start-up and peak memory -------------------------------------------------------------
# Now with a window manager, as on a desktop. (kv_bench ran without one: a
# window manager reshapes its frame after every shape of the window, behind
# the benchmark's back, and would lag further behind with every repetition.)
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for 30 wm_up || die "openbox did not start"

# The programs lie in one folder with the sample tests (the program lists
# them at start): Kvarnet, the empty window and, as a second yardstick, the
# empty window with one line of text. They are started alike: a D-Bus session of their own, GNU
# time for the peak memory, and kv_stamp_exec, which prints the monotonic
# time and then becomes the program. KVARNET_TRACE_STARTUP=1 makes each print
# when its first frame went to the X server (the program also its reveal).
app="$work/app"
mkdir "$app"
cp "$build/kvarnet" "$build/kv_empty_window" "$build/kv_text_window" "$app/"
cp "$root"/samples/*.ini "$app/"
session=()
command -v dbus-run-session >/dev/null && session=(dbus-run-session --)
traced() { grep -q "^startup $2 " "$1" 2>/dev/null; }

# Starts program $1 (kvarnet, empty or text), waits until it has traced event $2,
# lets it run $settle s, ends it and appends one line to startup.tsv.
start_once() {
    local name=$1 until_event=$2 binary
    case $name in
    kvarnet) binary=./kvarnet ;;
    empty) binary=./kv_empty_window ;;
    *) binary=./kv_text_window ;;
    esac
    local log="$work/$name.trace" rss="$work/$name.rss"
    rm -f "$log" "$rss"
    (cd "$app" && KVARNET_TRACE_STARTUP=1 exec "${session[@]}" /usr/bin/time -f "maxrss %M" -o "$rss" \
        "$build/kv_stamp_exec" "$binary") >/dev/null 2>"$log" &
    local launcher=$!
    local ok=0
    wait_for 30 traced "$log" "$until_event" && ok=1
    sleep "$settle"
    local pid
    pid=$(awk '$1 == "startup" && $2 == "exec" { print $4; exit }' "$log")
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    # The D-Bus session ends with the program.
    wait_for 10 bash -c "! kill -0 $launcher 2>/dev/null" || kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    cat "$log" >>"$results/startup-traces.log"
    if ((!ok)) || [ ! -s "$rss" ]; then
        say "$name did not start (trace in $results/startup-traces.log)"
        return 1
    fi
    awk -v name="$name" '
        $1 == "startup" { t[$2] = $3 }
        $1 == "maxrss" { rss = $2 }
        END {
            line = name
            n = split("exec application scheme-built reveal-start reveal-frames-built first-frame reveal-end", events, " ")
            for (i = 1; i <= n; ++i) line = line " " events[i] "=" ((events[i] in t) ? t[events[i]] : "-")
            print line " maxrss_kb=" (rss == "" ? "-" : rss)
        }' "$log" "$rss" >>"$results/startup.tsv"
}

say "starting the program, the empty window and the window with text $starts times each"
start_program() { [ "$1" = kvarnet ] && start_once kvarnet reveal-end || start_once "$1" first-frame; }
# One start of each first, not counted: the files come into the page cache.
started=1
start_program kvarnet && start_program empty && start_program text && : >"$results/startup.tsv" || started=0
# Each round in another order.
orders=("kvarnet empty text" "empty text kvarnet" "text kvarnet empty")
for ((i = 0; i < starts && started; ++i)); do
    for name in ${orders[i % 3]}; do
        start_program "$name" || { started=0; break; }
    done
done
((started)) || status=1

# --- 3. the test clock -------------------------------------------------------------------------
say "measuring the test clock's drift ($drift_runs runs of 40 ticks)"
: >"$results/drift.txt"
for ((i = 0; i < drift_runs; ++i)); do
    "$root/scripts/measure_timer_drift.sh" "$build/kvarnet" 40 >"$work/drift.out" 2>&1
    rc=$?
    cat "$work/drift.out" >>"$results/drift.log"
    if ((rc == 2)); then
        say "the drift could not be measured (see $results/drift.log)"
        status=1
        continue
    fi
    awk '$1 == "drift" { for (i = 1; i <= NF; ++i) if ($i == "=") { v = $(i + 1); sub(/^\+/, "", v); print v } }' \
        "$work/drift.out" >>"$results/drift.txt"
done

# --- the report -----------------------------------------------------------------------------------
echo
echo "Kvarnet benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD 2>/dev/null), $(nproc) cores"
echo
python3 "$root/scripts/bench_report.py" "$results" || status=1
exit "$status"
