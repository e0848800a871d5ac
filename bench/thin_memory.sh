#!/usr/bin/env bash
# Peak memory of one fresh round on lattices of 16,777,216 agents (or near)
# in every shape, thin ones included, on both edges:
#   bench/thin_memory.sh [path/to/vestrel-batch]
# Plays --rounds 1 (seed 1, one thread) of each shape as a whole
# vestrel-batch process and prints the peak resident memory of the process,
# whole and per agent. The docs promise about 38 bytes an agent at
# 4096 x 4096, and no more for any other shape. Takes a few minutes.
set -euo pipefail
batch="${1:-build/batch/vestrel-batch}"
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '%-14s %-8s %6s %10s %12s\n' lattice edge rings "peak MiB" bytes/agent
for shape in 4096x4096:on:24 4096x4096:off:24 16777216x1:on:24 1x16777216:on:24 2x8388608:on:24 \
  65536x256:on:24 65536x256:off:24 16384x32:on:3 16384x32:off:3 256x65536:off:24; do
  IFS=: read -r size edge rings <<<"$shape"
  /usr/bin/time -f '%M' -o "$dir/time" "$batch" --size "$size" --edge "$edge" --rings "$rings" --rounds 1 \
    --seed 1 --threads 1 --quiet --summary "$dir/s.csv" >/dev/null
  read -r kib <"$dir/time"
  awk -v size="$size" -v edge="$edge" -v rings="$rings" -v kib="$kib" 'BEGIN {
    split(size, side, "x")
    printf "%-14s %-8s %6d %10.1f %12.1f\n", size, edge == "on" ? "bounded" : "torus", rings, kib / 1024,
           kib * 1024 / (side[1] * side[2]) }'
done
