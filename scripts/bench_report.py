#!/usr/bin/env python3
"""Prints the report of scripts/bench.sh from what it measured.

Usage: bench_report.py WORK_DIR
WORK_DIR holds bench.json (Google Benchmark, aggregates of repetitions),
startup.tsv (one line per start of a program) and drift.txt (one drift in
percent per run of measure_timer_drift.sh). Every figure is a median; a floor
is a baseline measured in the same run that the figure cannot beat.
"""

import json
import os
import statistics
import sys

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
# The keys of a benchmark's JSON entry that are no user counter.
NOT_COUNTERS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "label"}


def fmt_time(seconds):
    if seconds is None:
        return "n/a"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def fmt_mb(kilobytes):
    return "n/a" if kilobytes is None else f"{kilobytes / 1024:.1f} MB"


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


class Benchmarks:
    """Medians (wall-clock and CPU) of the repetitions of each benchmark."""

    def __init__(self, path):
        self.wall, self.cpu, self.cv, self.errors = {}, {}, {}, {}
        self.counters = {}  # name -> {counter: median}
        self.repetitions = 0
        self.context = {}
        if not os.path.exists(path):
            return
        with open(path) as f:
            data = json.load(f)
        self.context = data.get("context", {})
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"])
            if b.get("error_occurred"):
                self.errors[name] = b.get("error_message", "error")
                continue
            scale = UNIT_SECONDS[b.get("time_unit", "ns")]
            kind = b.get("aggregate_name")
            if kind == "median":
                self.wall[name] = b["real_time"] * scale
                self.cpu[name] = b["cpu_time"] * scale
                self.repetitions = max(self.repetitions, b.get("repetitions", 0))
                self.counters[name] = {k: v for k, v in b.items() if k not in NOT_COUNTERS}
            elif kind == "cv":
                self.cv[name] = b["real_time"]
            elif kind is None and name not in self.wall:  # a single repetition
                self.wall[name] = b["real_time"] * scale
                self.cpu[name] = b["cpu_time"] * scale
                self.counters[name] = {k: v for k, v in b.items() if k not in NOT_COUNTERS}

    def get(self, name):
        return self.wall.get(name)

    def counter(self, name, counter):
        return self.counters.get(name, {}).get(counter)


def read_startup(path):
    """{program: [ {event: ms, ..., 'maxrss_kb': kb} per run ]}"""
    runs = {}
    if not os.path.exists(path):
        return runs
    with open(path) as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            program, values = fields[0], {}
            for field in fields[1:]:
                key, _, value = field.partition("=")
                values[key] = float(value) if value not in ("", "-") else None
            runs.setdefault(program, []).append(values)
    return runs


def since(run, start, end):
    if run.get(start) is None or run.get(end) is None:
        return None
    return (run[end] - run[start]) / 1000.0  # ms -> s


def main():
    work = sys.argv[1]
    bench = Benchmarks(os.path.join(work, "bench.json"))
    startup = read_startup(os.path.join(work, "startup.tsv"))
    drift_path = os.path.join(work, "drift.txt")
    drifts = []
    if os.path.exists(drift_path):
        with open(drift_path) as f:
            drifts = [float(x) for x in f.read().split()]

    rows = []  # name, measured, floor, ratio, target, verdict
    failed = False

    def row(name, value, floor, target, limit=None, fmt=fmt_time, ratio_limit=None, missing="n/a"):
        """limit: the figure must be <= limit; ratio_limit: figure/floor <= ratio_limit."""
        nonlocal failed
        ratio = value / floor if value is not None and floor else None
        if value is None:
            verdict = "FAILED"
            failed = True
        elif limit is not None:
            verdict = "OK" if value <= limit else "OVER"
        elif ratio_limit is not None:
            verdict = "OK" if ratio is not None and ratio <= ratio_limit else "OVER"
        else:
            verdict = "-"
        rows.append([name, fmt(value) if value is not None else missing,
                     fmt(floor) if floor is not None else "-",
                     f"{ratio:.2f}x" if ratio is not None else "-", target, verdict])

    def bench_row(name, bench_name, floor_name, target, limit=None):
        value = bench.get(bench_name)
        missing = "n/a: " + bench.errors[bench_name] if bench_name in bench.errors else "n/a"
        row(name, value, bench.get(floor_name) if floor_name else None, target, limit, missing=missing)

    # --- benchmarks (kv_bench) ---------------------------------------------------------
    click = "BM_ClickWithNothingLinked"
    bench_row("answer chain, 100 blocks", "BM_AnswerChain/100", click, "<= 20 us", 20e-6)
    bench_row("answer chain, 10,000 blocks", "BM_AnswerChain/10000", click, "- (report)")
    bench_row("answer chain, 100,000 blocks", "BM_AnswerChain/100000", click, "<= 1 ms", 1e-3)
    bench_row("load 100,000-block test + first question", "BM_LoadLargeTestAndShowItsFirstQuestion/100000",
              "BM_CopyAndFindLineEnds/100000", "<= 150 ms", 150e-3)
    bench_row("decode 10 MB UTF-8 test file", "BM_DecodeUtf8TestFile", "BM_CopyUtf8TestFile", "- (report)")
    crs = "BM_LoadHundredMillionEmptyLines/iterations:1"
    bench_row("load 100 MB of CR bytes (100 M empty lines)", crs, "BM_ReadHundredMegabyteFile/iterations:1",
              "- (report)")
    row("  its memory a line beyond the text", bench.counter(crs, "bytes_per_line"), None, "<= 8 bytes", 8,
        fmt=lambda b: f"{b:.2f} bytes")
    row("  its peak RSS growth", bench.counter(crs, "peak_MB"), 100e6 / 2**20,
        "- (report; floor: the text, 95.4 MB)", fmt=lambda mb: f"{mb:.0f} MB")
    bench_row("dial step (blocks around the needle)", "BM_GaugeStep/QtPainter", "BM_NeedleAndHubOnly",
              "<= 20 ms (1/10 of the 200 ms period)", 20e-3)
    bench_row("dial created (static layer + value 0)", "BM_GaugeCreate", None, "- (report)")
    bench_row("sweep: 180 frames built (Qt regions)", "BM_ClockSweepFrames", "BM_SweepWedgeRegions",
              "<= 45 ms (1/4 of a 180 ms reveal)", 45e-3)
    bench_row("sweep: one frame setShape+processEvents", "BM_SweepFrameOnMainWindow", "BM_SweepFrameOnBareWindow",
              "- (report)")

    # --- the real program and the empty window under Xvfb --------------------------------
    program = startup.get("kvarnet", [])
    empty = startup.get("empty", [])
    built = median(since(r, "reveal-start", "reveal-frames-built") for r in program)
    row("program: 180 frames built, in the reveal", built, None, "<= 45 ms (1/4 of a 180 ms reveal)", 45e-3)
    before = [r for r in program if r.get("reveal-frames-built") is not None and r.get("first-frame") is not None]
    in_order = sum(1 for r in before if r["reveal-frames-built"] < r["first-frame"])
    rows.append(["program: frames built before the first shown", f"{in_order} of {len(program)} runs", "-", "-",
                 "every run", "OK" if program and in_order == len(program) else "OVER"])
    shown = median(since(r, "reveal-frames-built", "reveal-end") for r in program)
    row("program: reveal, 180 frames shown", shown, 0.180, "- (report; floor: 180 x 1 ms pauses)")
    first_program = median(since(r, "exec", "first-frame") for r in program)
    first_empty = median(since(r, "exec", "first-frame") for r in empty)
    row("start-up to first frame (vs empty window)", first_program, first_empty, "<= 1.3x", ratio_limit=1.3)
    row("start-up to end of reveal (vs empty window)", median(since(r, "exec", "reveal-end") for r in program),
        first_empty, "- (report; includes the reveal)")
    row("peak RSS (vs empty window)", median(r.get("maxrss_kb") for r in program),
        median(r.get("maxrss_kb") for r in empty), "<= 1.3x", ratio_limit=1.3, fmt=fmt_mb)
    # The second yardstick: what any text costs a Qt program here.
    text = startup.get("text", [])
    row("start-up to first frame (vs window with one text line)", first_program,
        median(since(r, "exec", "first-frame") for r in text), "- (report)")
    row("peak RSS (vs window with one text line)", median(r.get("maxrss_kb") for r in program),
        median(r.get("maxrss_kb") for r in text), "- (report)", fmt=fmt_mb)

    # --- the test clock --------------------------------------------------------------------
    drift = median(drifts)
    if drift is None:
        rows.append(["timer drift, 40 ticks of 500 ms", "n/a", "-", "-", "< 0.5 %", "FAILED"])
        failed = True
    else:
        rows.append(["timer drift, 40 ticks of 500 ms", f"{drift:+.3f} %", "-", "-", "< 0.5 %",
                     "OK" if abs(drift) < 0.5 else "OVER"])

    header = ["figure", "measured", "floor", "ratio", "target", "verdict"]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = "  ".join("{:<%d}" % w for w in widths)
    print(line.format(*header))
    print(line.format(*("-" * w for w in widths)))
    for r in rows:
        print(line.format(*r))

    # --- what the figures are made of -----------------------------------------------------
    print()
    print("Floors: answer chain - the same click with nothing linked to the button; load - the file's bytes")
    print("copied and searched once for line ends; decode - the copy of the bytes; 100 MB of CR bytes - the")
    print("file read into memory and no more (its memory: peak resident growth while the list loads it, less")
    print("the file's bytes, per line); dial step - needle and hub")
    print("alone drawn over the step's blocks and averaged down, the static picture copied (the step with the")
    print("face under the needle for free); frames - the 180 wedges made into bare QRegions, nothing subtracted;")
    print("frame shown - the same frames on a bare window of the same size and frame (no menu, no controls);")
    print("reveal - its 180 pauses of 1 ms; start-up and memory - the empty Qt window, started the same way;")
    print("the window with one text line - the empty window with one label in the program's face and size.")
    print()
    print(f"Benchmarks (kv_bench): wall-clock median of {bench.repetitions} repetitions, randomly interleaved;")
    print("the wall clock is what counts (it includes the X server's part; Xvfb without a window manager);")
    print("CPU medians beside it:")
    for name in sorted(set(bench.wall) | set(bench.errors)):
        if name in bench.errors:
            print(f"  {name:<50} not run: {bench.errors[name]}")
            continue
        cv = bench.cv.get(name)
        cv_text = f"  cv {100 * cv:.0f} %" if cv is not None else ""
        print(f"  {name:<50} wall {fmt_time(bench.wall[name]):>9}  cpu {fmt_time(bench.cpu[name]):>9}{cv_text}")
    if bench.context.get("library_build_type") == "debug":
        print("  (the distribution's Google Benchmark library is a debug build; that touches only its own loop)")

    print()
    print(f"Start-up: {len(program)} starts of each program, interleaved, medians; times from the exec stamp")
    print("(kv_stamp_exec: CLOCK_MONOTONIC just before execv) to the program's own trace (KVARNET_TRACE_STARTUP=1,")
    print("same code in both): 'first frame' = the first expose of a window handled, its picture handed to")
    print("the X server. The 1.3x target is judged on the first frame: that is what an empty window has too;")
    print("the program's reveal (180 frames with 1 ms pauses) comes on top of it and is reported apart.")
    print("Peak RSS: GNU time's maximum resident set size, the program ended 0.5 s after it was fully up.")
    phases = [
        ("exec -> QApplication made", "exec", "application"),
        ("QApplication -> scheme built", "application", "scheme-built"),
        ("scheme built -> reveal starts (catalogue)", "scheme-built", "reveal-start"),
        ("reveal starts -> frames built", "reveal-start", "reveal-frames-built"),
        ("frames built -> first frame", "reveal-frames-built", "first-frame"),
        ("first frame -> end of reveal", "first-frame", "reveal-end"),
        ("QApplication -> first frame", "application", "first-frame"),
    ]
    for title, runs in (("program", program), ("empty window", empty)):
        parts = []
        for label, a, b in phases:
            value = median(since(r, a, b) for r in runs)
            if value is not None:
                parts.append(f"    {label:<58} {fmt_time(value)}")
        if parts:
            print(f"  {title}:")
            print("\n".join(parts))
    if drifts:
        print()
        print("Timer drift: scripts/measure_timer_drift.sh, runs: " + ", ".join(f"{d:+.3f} %" for d in drifts))
    load = bench.context.get("load_avg")
    if load:
        print()
        print("Load average when the benchmarks began: " + " ".join(f"{x:.2f}" for x in load) +
              f" on {bench.context.get('num_cpus', '?')} cores")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
