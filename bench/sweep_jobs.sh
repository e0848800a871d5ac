#!/usr/bin/env bash
# Throughput of vestrel-batch on a sweep with one thread and with two:
#   bench/sweep_jobs.sh [path/to/vestrel-batch]
# Plays the same sweep (4 grid points x 20 runs, half of them running all
# 500 rounds) with --jobs 1 and --jobs 2, prints the wall time and runs per
# second of each, and checks that both wrote the same summary.
set -euo pipefail
batch="${1:-build/batch/vestrel-batch}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
sweep=(--preset 6:4,4:4:1:1 --distance nb,4 --update sync --runs 20 --seed 1 --quiet)
for jobs in 1 2; do
  start=$(date +%s.%N)
  "$batch" "${sweep[@]}" --jobs "$jobs" --summary "$dir/s$jobs.csv" >/dev/null
  end=$(date +%s.%N)
  awk -v j="$jobs" -v s="$start" -v e="$end" -v n=80 \
    'BEGIN { printf "--jobs %s: %.2f s, %.1f runs/s\n", j, e - s, n / (e - s) }'
done
cmp -s "$dir/s1.csv" "$dir/s2.csv" && echo "summaries identical"
