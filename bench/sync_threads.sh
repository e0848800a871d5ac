#!/usr/bin/env bash
# Synchronous rounds on one thread and on two, side by side in one run:
#   bench/sync_threads.sh [path/to/model_bench] [repetitions]
# Times the first two rounds from fresh random default starts of 100 x 100,
# 200 x 200 and 1000 x 1000 lattices, synchronous, with the model's own run
# loop (model_bench's SyncFreshRound): the thread counts interleaved at
# random, five repetitions of a few rounds each by default. Prints the
# median and the best repetition's time per round of each and the ratios of
# two threads to one. Both play the same rounds: the results do not depend
# on the threads.
set -euo pipefail
bench="${1:-build/bench/model_bench}"
repetitions="${2:-5}"
"$bench" --benchmark_filter='^SyncFreshRound/' --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>/dev/null |
  /usr/bin/python3 -c '
import csv, statistics, sys

times = {}  # (side, threads): ms per round of each repetition
for row in csv.DictReader(line for line in sys.stdin if "," in line):
    name = row["name"]
    if name.endswith(("_mean", "_median", "_stddev", "_cv")):
        continue
    assert row["time_unit"] == "ms", row
    args = dict(part.split(":") for part in name.split("/")[1:3])
    times.setdefault((int(args["side"]), int(args["threads"])), []).append(float(row["real_time"]))
print("%-12s %8s %12s %12s" % ("lattice", "threads", "median ms", "best ms"))
for (side, threads), t in sorted(times.items()):
    print("%-12s %8d %12.2f %12.2f" % (f"{side} x {side}", threads, statistics.median(t), min(t)))
for side in sorted({side for side, _ in times}):
    one, two = times[(side, 1)], times[(side, 2)]
    print("%d x %d, 2 threads against 1: %.2fx (medians), %.2fx (best)"
          % (side, side, statistics.median(one) / statistics.median(two), min(one) / min(two)))
'
