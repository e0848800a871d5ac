#!/usr/bin/env bash
# Fresh asynchronous rounds on 1, 2 and 15 threads, this build against another:
#   bench/async_threads.sh NEW_MODEL_BENCH OLD_MODEL_BENCH [repetitions] [sides]
# Plays model_bench's AsyncFreshRound (the first round of a fresh random
# default start, timed by the run loop's hook) at each side (default "1000
# 4096") and thread count, each run a process of its own pinned with taskset
# to as many cores as it has threads, the two builds alternated, three
# repetitions by default. Prints the cores, the instruction set and the load
# before and after, and the median and best time per round of each; the old
# build plays its asynchronous rounds on one thread whatever it is given.
set -euo pipefail
new="$1"
old="$2"
repetitions="${3:-3}"
sides="${4:-1000 4096}"
cores=$(nproc)
isa=$(grep -m1 -o -w -E 'avx512f|avx2' /proc/cpuinfo | sort -r | head -1)
echo "cores: $cores, instruction set: ${isa:-neither avx2 nor avx512f}, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((r = 0; r < repetitions; ++r)); do
  for side in $sides; do
    for threads in 1 2 15; do
      ((threads <= cores)) || continue
      for build in new old; do
        bench="$new"
        [[ $build == old ]] && bench="$old"
        ms=$(taskset -c "0-$((threads - 1))" "$bench" \
          --benchmark_filter="^AsyncFreshRound/side:$side/threads:$threads/" --benchmark_format=csv 2>/dev/null |
          awk -F, '/^"AsyncFreshRound/ { print $3 }')
        echo "$side $threads $build $ms" >>"$results"
      done
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$results" <<'EOF'
import statistics, sys

times = {}
for line in open(sys.argv[1]):
    side, threads, build, ms = line.split()
    times.setdefault((int(side), int(threads), build), []).append(float(ms))
print("%-12s %8s %12s %12s %12s %12s %9s" % ("lattice", "threads", "new median", "new best", "old median",
                                              "old best", "old/new"))
for side, threads in sorted({(s, t) for s, t, _ in times}):
    new, old = times[(side, threads, "new")], times[(side, threads, "old")]
    print("%-12s %8d %10.0fms %10.0fms %10.0fms %10.0fms %8.2fx" % (
        f"{side} x {side}", threads, statistics.median(new), min(new), statistics.median(old), min(old),
        statistics.median(old) / statistics.median(new)))
EOF
