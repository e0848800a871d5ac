#!/usr/bin/env bash
# Synchronous rounds on one thread and on two, side by side in one run:
#   bench/sync_threads.sh [path/to/model_bench] [repetitions]
# Times the first two rounds from fresh random default starts of a 1000 x
# 1000 lattice, synchronous, with the model's own run loop (model_bench's
# SyncFreshRound): the two thread counts interleaved at random, five
# repetitions of a few rounds each by default. Prints the median and the
# best repetition's time per round of each and their ratios. Both play the
# same rounds: the results do not depend on the threads.
set -euo pipefail
bench="${1:-build/bench/model_bench}"
repetitions="${2:-5}"
"$bench" --benchmark_filter='^SyncFreshRound/' --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>/dev/null |
  /usr/bin/python3 -c '
import csv, statistics, sys

times = {}  # threads: ms per round of each repetition
for row in csv.DictReader(line for line in sys.stdin if "," in line):
    name = row["name"]
    if name.endswith(("_mean", "_median", "_stddev", "_cv")):
        continue
    assert row["time_unit"] == "ms", row
    threads = int(name.split("threads:")[1].split("/")[0])
    times.setdefault(threads, []).append(float(row["real_time"]))
print("%-8s %14s %14s" % ("threads", "median ms", "best ms"))
for threads, t in sorted(times.items()):
    print("%-8d %14.1f %14.1f" % (threads, statistics.median(t), min(t)))
one, two = times[1], times[2]
print("2 threads against 1: %.2fx (medians), %.2fx (best)" % (statistics.median(one) / statistics.median(two), min(one) / min(two)))
'
