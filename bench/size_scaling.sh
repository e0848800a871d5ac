#!/usr/bin/env bash
# Time per update and peak memory of fresh rounds as the lattice grows, in
# one run:
#   bench/size_scaling.sh [path/to/vestrel-batch]
# Plays the first two rounds (--rounds 2) of default runs from random starts
# (seed 1) on one thread, as whole vestrel-batch processes: 400 runs at
# 50 x 50, 25 at 200 x 200 and one at 1000 x 1000 (2,000,000 updates
# each), one at 2000 x 2000 and one at 4096 x 4096 (all a run has). Prints
# the wall time per update (process start included; the best of three
# processes below 4096) and the peak resident memory of the process, whole
# and per agent. The largest lattice takes about half a minute and
# 0.6 GiB.
set -euo pipefail
batch="${1:-build/batch/vestrel-batch}"
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '%-12s %6s %10s %10s %12s %12s\n' lattice runs updates "peak MiB" bytes/agent "ns/update"
for size in 50:400 200:25 1000:1 2000:1 4096:1; do
  side="${size%%:*}" runs="${size##*:}"
  # The best of three processes below 4096 on a side: a shared machine's
  # bursts of other work can double a short process's time.
  seconds="" kib=0
  for _ in $(seq "$([ "$side" -lt 4096 ] && echo 3 || echo 1)"); do
    /usr/bin/time -f '%M %e' -o "$dir/time" \
      "$batch" --size "$side" --runs "$runs" --rounds 2 --seed 1 --jobs 1 --quiet --summary "$dir/s.csv" >/dev/null
    read -r k s <"$dir/time"
    kib=$((k > kib ? k : kib))
    seconds=$(awk -v a="$seconds" -v b="$s" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  rounds=$(awk -F, 'NR > 1 { sum += $3 } END { print sum }' "$dir/s.csv")
  awk -v side="$side" -v runs="$runs" -v rounds="$rounds" -v kib="$kib" -v s="$seconds" 'BEGIN {
    updates = rounds * side * side
    printf "%-12s %6d %10d %10.1f %12.1f %12.1f\n", side " x " side, runs, updates, kib / 1024,
           kib * 1024 / (side * side), s * 1e9 / updates }'
done
