#!/usr/bin/env bash
# How long the runner takes to stop after SIGINT, sent at several moments of
# a large lattice's rounds (the start and the kernel's tables, the shuffle,
# the updates, the end):
#   bench/stop_latency.sh [path/to/vestrel-batch] [side]
# Plays --size SIDE (4096 by default) on one thread and prints, for each
# delay before the signal, the seconds from the signal to the process's end
# and its exit status (130 is a stop). The docs promise a second or so.
set -euo pipefail
batch="${1:-build/batch/vestrel-batch}"
side="${2:-4096}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '%-10s %12s %8s\n' "signal at" "stop in s" status
for delay in 0.15 0.3 1.0 2.0 3.0 4.5 6.0 8.0; do
  "$batch" --size "$side" --rounds 5 --seed 3 --threads 1 --quiet --summary "$dir/s.csv" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  sent=$(date +%s.%N)
  kill -INT "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  ended=$(date +%s.%N)
  awk -v d="$delay" -v a="$sent" -v b="$ended" -v s="$status" 'BEGIN { printf "%-10s %12.3f %8d\n", d " s", b - a, s }'
done
