#!/usr/bin/env bash
# Synchronous rounds on one thread, two and every core, side by side in one
# run, and against scipy's FFT round on as many threads:
#   bench/sync_threads.sh [path/to/model_bench] [repetitions] [sides]
# Times the first two rounds from fresh random default starts of each side
# (by default 1000 and 4096), synchronous, with the model's own run loop
# (model_bench's SyncFreshRound): the thread counts interleaved at random,
# five repetitions of a few rounds each by default. Prints the machine's
# cores, the draw path and the load, then the median and the best
# repetition's time per round of each, the ratios to one thread, and, with
# python3-scipy installed, bench/scipy_sync_round.py's round of the same side
# on the same threads. The results do not depend on the threads.
set -euo pipefail
bench="${1:-build/bench/model_bench}"
repetitions="${2:-5}"
sides="${3:-1000 4096}"
here="$(cd "$(dirname "$0")" && pwd)"
filter="^SyncFreshRound/side:($(echo "$sides" | tr ' ' '|'))/"
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>"${TMPDIR:-/tmp}/sync_threads.$$" |
  /usr/bin/python3 -c '
import csv, os, statistics, subprocess, sys

context, scipy_round = sys.argv[1], sys.argv[2]
with open(context) as f:
    lines = [line.strip() for line in f if line.startswith(("draw path", "hardware threads"))]
os.unlink(context)
print(f"cores {os.cpu_count()}, " + ", ".join(lines) + ", load " + " ".join("%.2f" % x for x in os.getloadavg()))
times = {}  # (side, threads): ms per round of each repetition
for row in csv.DictReader(line for line in sys.stdin if "," in line):
    name = row["name"]
    if name.endswith(("_mean", "_median", "_stddev", "_cv")):
        continue
    assert row["time_unit"] == "ms", row
    args = dict(part.split(":") for part in name.split("/")[1:3])
    times.setdefault((int(args["side"]), int(args["threads"])), []).append(float(row["real_time"]))
try:
    import scipy  # noqa: F401
    with_scipy = True
except ImportError:
    with_scipy = False
print("%-12s %8s %11s %9s %9s %14s %12s" % ("lattice", "threads", "median ms", "best ms", "vs 1", "scipy median", "scipy/this"))
for (side, threads), t in sorted(times.items()):
    one = statistics.median(times[(side, 1)])
    line = "%-12s %8d %11.2f %9.2f %8.2fx" % (f"{side} x {side}", threads, statistics.median(t), min(t), one / statistics.median(t))
    if with_scipy:
        scipy_ms = float(subprocess.run([sys.executable, scipy_round, str(side), str(threads)], check=True,
                                        capture_output=True, text=True).stdout.split()[0])
        line += " %14.2f %11.2fx" % (scipy_ms, scipy_ms / statistics.median(t))
    print(line)
' "${TMPDIR:-/tmp}/sync_threads.$$" "$here/scipy_sync_round.py"
