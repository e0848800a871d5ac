#!/usr/bin/env bash
# Throughput of vestrel-batch on sweeps with one thread and with two:
#   bench/sweep_jobs.sh [path/to/vestrel-batch]
# Two sweeps, each played with --jobs 1 and --jobs 2 in turn, three times:
#   long:  4 grid points x 20 runs, synchronous, half of them running all 500 rounds;
#   short: 200 default runs (about 8 rounds each, a few milliseconds a run).
# Prints the median wall time and runs per second of each, the ratio of
# --jobs 2 to --jobs 1, and checks that both wrote the same summary.
set -euo pipefail
batch="${1:-build/batch/vestrel-batch}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
long=(--preset 6:4,4:4:1:1 --distance nb,4 --update sync --runs 20 --seed 1 --quiet)
short=(--runs 200 --seed 1 --quiet)
seconds() {  # the wall time of one vestrel-batch call
  local start end
  start=$(date +%s.%N)
  "$batch" "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
for name in long short; do
  declare -n sweep="$name"
  runs=$([ "$name" = long ] && echo 80 || echo 200)
  for try in 1 2 3; do
    for jobs in 1 2; do
      seconds "${sweep[@]}" --jobs "$jobs" --summary "$dir/$name$jobs.csv" >>"$dir/$name$jobs.times"
    done
  done
  cmp -s "$dir/${name}1.csv" "$dir/${name}2.csv" || { echo "$name: --jobs 1 and 2 wrote different summaries" >&2; exit 1; }
  one=$(sort -g "$dir/${name}1.times" | sed -n 2p) two=$(sort -g "$dir/${name}2.times" | sed -n 2p)
  awk -v n="$name" -v r="$runs" -v a="$one" -v b="$two" 'BEGIN {
    printf "%-5s --jobs 1: %.2f s, %.1f runs/s; --jobs 2: %.2f s, %.1f runs/s; %.2fx\n", n, a, r / a, b, r / b, a / b }'
done
echo "summaries identical"
