#!/usr/bin/env bash
# Peak memory of one long cycling run, with its summary alone and with the
# per-round CSV too, for one build or several side by side:
#   bench/long_run_memory.sh [ROUNDS] [path/to/vestrel-batch ...]
# Plays a synchronous nearest-neighbour run on 12 x 12 without self
# influence (seed 13533569779756780299) that flips between two lattices
# from round 31 until its limit, ROUNDS (3,000,000 by default). Prints each
# build's peak resident memory and wall time, and a digest of the summary
# without its version column, which every build must share.
set -euo pipefail
rounds="${1:-3000000}"
shift || true
[ $# -gt 0 ] || set -- build/batch/vestrel-batch
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
run=(--seed 13533569779756780299 --distance nb --sync --self off --size 12 --rounds "$rounds")
# The summary without its version column, which names the build.
summary_digest() {
  awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "version") v = i }
           { line = ""; for (i = 1; i <= NF; ++i) if (i != v) line = line $i ","; print line }' "$1" | md5sum | cut -c1-12
}
printf '%-40s %-10s %10s %8s %14s\n' build outputs "peak MiB" seconds summary
for batch in "$@"; do
  for outputs in summary csv; do
    files=(--summary "$dir/s.csv")
    [ "$outputs" = csv ] && files+=(--csv "$dir/r.csv")
    /usr/bin/time -f '%M %e' -o "$dir/time" "$batch" "${run[@]}" "${files[@]}" >/dev/null
    read -r kib seconds <"$dir/time"
    awk -v b="$batch" -v o="$outputs" -v k="$kib" -v s="$seconds" -v d="$(summary_digest "$dir/s.csv")" \
      'BEGIN { printf "%-40s %-10s %10.1f %8.1f %14s\n", b, o, k / 1024, s, d }'
    rm -f "$dir/s.csv" "$dir/r.csv"
  done
done
