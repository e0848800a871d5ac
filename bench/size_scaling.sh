#!/usr/bin/env bash
# Peak memory and time per cell update of whole vestrel-batch processes as
# the lattice grows:
#   bench/size_scaling.sh [path/to/vestrel-batch]
# Plays default runs of at most 20 rounds from seed 1 on one thread: 40 runs
# at 50 x 50, 4 at 200 x 200, 1 at 1000 x 1000, and divides the wall time by
# the cell updates the summary says were played (process start included).
set -euo pipefail
batch="${1:-build/batch/vestrel-batch}"
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '%-12s %8s %10s %14s %16s\n' lattice rounds "peak MiB" "bytes/agent" "ns/cell update"
for size in 50:40 200:4 1000:1; do
  side="${size%%:*}" runs="${size##*:}"
  /usr/bin/time -f '%M %e' -o "$dir/time" \
    "$batch" --size "$side" --runs "$runs" --rounds 20 --seed 1 --jobs 1 --quiet --summary "$dir/s.csv" >/dev/null
  read -r kib seconds <"$dir/time"
  rounds=$(awk -F, 'NR > 1 { sum += $3 } END { print sum }' "$dir/s.csv")
  awk -v side="$side" -v rounds="$rounds" -v kib="$kib" -v s="$seconds" 'BEGIN {
    printf "%-12s %8d %10.1f %14.1f %16.1f\n", side " x " side, rounds, kib / 1024, kib * 1024 / (side * side),
           s * 1e9 / (rounds * side * side) }'
done
